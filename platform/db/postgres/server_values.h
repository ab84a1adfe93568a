#pragma once
// Values between the system and the server, as the embedded driver has them.
//
// Parameters go as text. A text goes with the type "unknown", so that the
// server takes the type of the place where it stands (a number key compared
// with '123'); an empty text or blob is NULL (Oracle's '' is NULL). A number
// (or a NULL that the caller says is a number) goes as `numeric`, in its
// shortest plain decimal text (123, 1.5: never 123.0 nor 1e5): one parameter
// written into a number and a text column, or tested and returned by
// DECODE(:p, NULL, 0, :p), has one type wherever it stands, and a text column
// compared with it finds qk's text-number operators (the text read as a
// number, as Oracle does). A date goes as a timestamp 'YYYY-MM-DD HH24:MI:SS'
// (rounded to the second, as an Oracle DATE keeps it), so that :d + 1 finds
// the day arithmetic; a blob as bytes of type bytea.
//
// Results come back as the embedded driver reads them: every number as a
// float, a timestamp or date as a DateTime, '' as NULL, text as text, bytea
// as a Blob (an empty one as NULL).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"

namespace qk::db::postgres {

using Oid = unsigned int;
// The server's type numbers that the driver needs (they never change).
inline constexpr Oid kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23,
                     kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701, kUnknown = 0, kBpchar = 1042,
                     kVarchar = 1043, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184,
                     kNumeric = 1700;

// One bound parameter: text (format 0) or bytes (format 1); nullopt is NULL.
struct BoundValue {
    Oid type = kUnknown;
    std::optional<std::string> data;
    int format = 0;
};

// Raises qk::EDatabaseError for what the server cannot keep (a text holding
// the character 0) and qk::EConvertError for a date outside 0001…9999.
BoundValue BindValue(const Variant& value, bool isDateTime, bool isNumber = false);

// "2024-03-15 18:00:00" for a day count, rounded to the second.
std::string TimestampText(TDateTime d);
// Number text without exponent: 123, -1.5, 0.000001.
std::string NumberText(double d);

// A value as the server sends it in text form.
Variant ReadValue(const char* text, int length, Oid type);

// The Oracle type that a column of `type` (with the server's type modifier)
// would have been declared with, for columns that carry no comment:
// NUMBER(p,s), VARCHAR2(n), DATE, BLOB…; empty for text and for unknown types.
std::string OracleTypeOf(Oid type, int typmod);

} // namespace qk::db::postgres
