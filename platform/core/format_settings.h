#pragma once
// Regional settings used for every number and date the system formats or
// parses. Defaults are Brazilian Portuguese; the Linux locale is never read.
#include <string>

namespace qk {

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    std::string ShortTimeFormat = "hh:mm";
    std::string LongTimeFormat = "hh:mm:ss";
    std::string CurrencyString = "R$";
    int CurrencyDecimals = 2;

    static TFormatSettings PtBR() { return TFormatSettings{}; }
};

// The process-wide settings (Delphi's global FormatSettings); pt-BR at start.
TFormatSettings& FormatSettings();

} // namespace qk
