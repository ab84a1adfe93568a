#pragma once
// Regional settings used for every number and date the system formats or
// parses. Defaults are Brazilian Portuguese; the Linux locale is never read.
#include <array>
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
    int CurrencyFormat = 2;    // "R$ 1"  (0 "R$1", 1 "1R$", 2 "R$ 1", 3 "1 R$")
    int NegCurrFormat = 9;     // "-R$ 1" (Delphi's sixteen negative layouts)
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    // Two-digit years read by StrToDate fall within this many years before the current one
    // and the rest of the century after it (Delphi's TwoDigitYearCenturyWindow).
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> ShortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                                "jul", "ago", "set", "out", "nov", "dez"};
    std::array<std::string, 12> LongMonthNames{"janeiro", "fevereiro", "março",    "abril",
                                               "maio",    "junho",     "julho",    "agosto",
                                               "setembro", "outubro",  "novembro", "dezembro"};
    // Index 0 = Sunday, as DayOfWeek - 1.
    std::array<std::string, 7> ShortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::array<std::string, 7> LongDayNames{"domingo",      "segunda-feira", "terça-feira",
                                            "quarta-feira", "quinta-feira",  "sexta-feira",
                                            "sábado"};

    static TFormatSettings PtBR() { return TFormatSettings{}; }
};

// The process-wide settings (Delphi's global FormatSettings); pt-BR at start.
TFormatSettings& FormatSettings();

} // namespace qk
