/*
 * Checks the text helpers of the layouts on plain values, without a database: number masks, CNPJ
 * and CPF punctuation, and amounts in words. The cases are tables of input and expected text. The
 * one state they share is the process's format settings, which a single test changes and puts
 * back.
 */
#include <gtest/gtest.h>

#include "invoice_print/formatos.h"
#include "platform/core/format.h"

using namespace qk::invoice_print;

TEST(Mascara, BrazilianSeparatorsAndTheLayoutsMasks) {
    struct Caso { const char* mascara; double valor; const char* esperado; };
    // A 0 in the mask forces a digit and a # does not, so 12 under "00#.###" gives 012. Without a
    // comma in the mask the thousands stay unseparated. 7.25 becomes 7,3: a half rounds up.
    const Caso casos[] = {
        {"###,###,##0.00", 1234.5, "1.234,50"},
        {"###,###,##0.00", 0, "0,00"},
        {"###,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,##0.00", 0.5, "0,50"},
        {"00#.###", 500, "500"},
        {"00#.###", 12, "012"},
        {"00#.###", 1.5, "001,5"},
        {"00#.###", 123456.789, "123456,789"},
        {"#0.0", 12, "12,0"},
        {"#0.0", 7.25, "7,3"},
        {"000000", 4521, "004521"},
        {"000000", 1234567, "1234567"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Mascara(c.mascara, c.valor), c.esperado) << c.mascara << " " << c.valor;
}

TEST(Mascara, IgnoresTheProcessSettings) {
    qk::TFormatSettings& fs = qk::FormatSettings();
    // This has to be a copy, since fs refers to the process-wide settings; later tests would
    // otherwise run with the changed separators.
    const qk::TFormatSettings antes = fs;
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ',';
    EXPECT_EQ(Mascara("###,###,##0.00", 1234.5), "1.234,50");
    fs = antes;
}

TEST(PontuaCnpjCpf, CnpjCpfAndMissingPositions) {
    struct Caso { const char* valor; const char* esperado; };
    // Up to 11 digits take the CPF pattern and the longer values the CNPJ one. Separators stay
    // even where digits are missing, so an empty value still gives "..-".
    const Caso casos[] = {
        {"22333444000105", "22.333.444/0001-05"},
        {"12345678909", "123.456.789-09"},
        {"", "..-"},
        {"1234", "123.4.-"},
        {"123456789012", "12.345.678/9012-"},
    };
    for (const Caso& c : casos) EXPECT_EQ(PontuaCnpjCpf(c.valor), c.esperado) << c.valor;
}

TEST(ValorExtenso, ReaisAndCentavosInWords) {
    struct Caso { double valor; const char* esperado; };
    // Zero and 1e12 both give an empty text. "de" comes before "reais" when nothing follows the
    // millions or billions.
    const Caso casos[] = {
        {0, ""},
        {1e12, ""},
        {1, "um real"},
        {2, "dois reais"},
        {0.5, "cinquenta centavos"},
        {1.01, "um real e um centavo"},
        {100, "cem reais"},
        {115, "cento e quinze reais"},
        {1000, "um mil reais"},
        {1001, "um mil e um reais"},
        {1100, "um mil e cem reais"},
        {3716.74, "três mil, setecentos e dezesseis reais e setenta e quatro centavos"},
        {1000000, "um milhão de reais"},
        {1200000, "um milhão e duzentos mil reais"},
        {1234567.89, "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e oitenta e nove "
                     "centavos"},
        {2000000000, "dois bilhões de reais"},
        {2000000001, "dois bilhões e um reais"},
        {150000000, "cento e cinquenta milhões de reais"},
    };
    for (const Caso& c : casos) EXPECT_EQ(ValorExtenso(c.valor), c.esperado) << c.valor;
}
