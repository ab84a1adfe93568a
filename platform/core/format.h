#pragma once
// Delphi-style formatting and conversion routines. All take the regional
// settings explicitly or use the process-wide ones; none reads the C locale.
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/core/datetime.h"
#include "platform/core/format_settings.h"
#include "platform/core/money.h"

namespace qk {

// FormatFloat with Delphi masks: "0", "#", ".", ",", "E+", literal text, quoted
// text and the ";" sections, e.g. ",0.00", "##,###,##0.00", "##0.00 %", "Total:,0".
// Only "0" and "#" are digit placeholders (in "09" the "9" is plain text). The value
// is read as its 15-significant-digit decimal form and rounded half away from zero;
// the minus sign goes right before the first digit ("R$ -1.234,50"); a value that
// rounds to zero shows no sign. An empty mask gives FloatToStr.
std::string FormatFloat(std::string_view mask, double value);
std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs);

// The same masks applied to the exact decimal value of a Currency (Delphi's FormatCurr).
std::string FormatCurr(std::string_view mask, Currency value, const TFormatSettings& fs = FormatSettings());
std::string CurrToStr(Currency value, const TFormatSettings& fs = FormatSettings());

// Delphi's FloatToStrF. ffFixed/ffNumber: `digits` decimals (ffNumber with thousands
// separators), at most `precision` significant digits; ffCurrency: ffNumber with the
// settings' currency string ("R$ 1.234,50", "-R$ 1.234,50"); ffExponent: "1,2345E+003"
// with at least `digits` exponent digits; ffGeneral: as FloatToStr with `precision` digits.
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs = FormatSettings());

// FloatToStr: shortest general form, 15 significant digits, the settings' decimal separator.
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& fs);
double StrToFloat(std::string_view s);                                  // throws EConvertError
double StrToFloat(std::string_view s, const TFormatSettings& fs);
bool TryStrToFloat(std::string_view s, double& out, const TFormatSettings& fs = FormatSettings());
std::string IntToStr(int64_t v);
int64_t StrToInt(std::string_view s);                                   // throws EConvertError
bool TryStrToInt(std::string_view s, int64_t& out);
int64_t StrToIntDef(std::string_view s, int64_t def);

// FormatDateTime with Delphi masks ("dd/mm/yyyy", "hh:nn:ss", "yyyymmdd", "ddmmyy", …).
std::string FormatDateTime(std::string_view mask, TDateTime value);
std::string FormatDateTime(std::string_view mask, TDateTime value, const TFormatSettings& fs);
std::string DateToStr(TDateTime d, const TFormatSettings& fs = FormatSettings());
std::string DateTimeToStr(TDateTime d, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs = FormatSettings());   // throws EConvertError
bool TryStrToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs = FormatSettings());
std::string TimeToStr(TDateTime d, const TFormatSettings& fs = FormatSettings());
// Date, optionally followed by a time ("dd/mm/yyyy hh:nn[:ss[,zzz]]"), or a time alone.
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs = FormatSettings()); // throws EConvertError
bool TryStrToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs = FormatSettings());

// Delphi Trim family: removes characters <= ' ' (control characters and blanks).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Delphi UpperCase/LowerCase: only 'a'..'z' / 'A'..'Z' change; accented letters stay.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool SameText(std::string_view a, std::string_view b);                 // a-z-only case-insensitive

// Unicode-aware upper/lower case of UTF-8 text (Latin-1 range and beyond), for
// the places that want it (the database server's UPPER/LOWER, AnsiUpperCase).
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
bool AnsiSameText(std::string_view a, std::string_view b);

// Number of characters (code points) in UTF-8 text, and character-based copy.
size_t Utf8Length(std::string_view s);
std::string Utf8Copy(std::string_view s, size_t index1, size_t count);  // Delphi Copy: 1-based
// The bytes that Utf8Copy copies, without copying them.
std::string_view Utf8Slice(std::string_view s, size_t index1, size_t count);

std::string StringOfChar(char c, int count);

} // namespace qk
