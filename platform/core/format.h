#pragma once
// Delphi-style formatting and conversion routines. All take the regional
// settings explicitly or use the process-wide ones; none reads the C locale.
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/core/datetime.h"
#include "platform/core/format_settings.h"

namespace qk {

// FormatFloat with Delphi masks: "0", "#", ".", ",", "E+", literal text, quoted
// text and the ";" sections, e.g. ",0.00", "##,###,##0.00", "##0.00 %", "Total:,0".
std::string FormatFloat(std::string_view mask, double value);
std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs);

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

// Number of characters (code points) in UTF-8 text, and character-based copy.
size_t Utf8Length(std::string_view s);
std::string Utf8Copy(std::string_view s, size_t index1, size_t count);  // Delphi Copy: 1-based

std::string StringOfChar(char c, int count);

} // namespace qk
