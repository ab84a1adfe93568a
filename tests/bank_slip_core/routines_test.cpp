// Shared routines of the bank-slip engine: text fitting, check digits, the
// due-date factor, edit masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank_slip/core/rotinas.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"

using namespace qk::bank_slip;

namespace {

struct AjusteCase {
    const char* texto;
    int largura;
    bool direita;
    char preenche;
    const char* esperado;
};

class AjustarTextoTest : public ::testing::TestWithParam<AjusteCase> {};

TEST_P(AjustarTextoTest, FitsText) {
    const AjusteCase& c = GetParam();
    EXPECT_EQ(AjustarTexto(c.texto, c.largura, c.direita, c.preenche), c.esperado)
        << "texto=\"" << c.texto << "\" largura=" << c.largura;
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, AjustarTextoTest,
    ::testing::Values(
        AjusteCase{"1", 3, false, '0', "001"},
        AjusteCase{" 341 ", 3, false, '0', "341"},
        AjusteCase{"1234", 3, false, '0', "234"},            // the last three characters stay
        AjusteCase{"", 4, false, '0', "0000"},
        AjusteCase{"", 3, true, ' ', "   "},
        AjusteCase{"abc", 3, false, '0', "ABC"},
        AjusteCase{"ABCDEFGH", 5, true, ' ', "ABCDE"},      // fill on the right keeps the first ones
        AjusteCase{"João", 6, true, ' ', "JOAO  "},         // accented small letter -> plain capital
        AjusteCase{"ação", 4, false, '0', "ACAO"},
        AjusteCase{"ÀÁÂÃÄ ÇÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ", 30, true, ' ', "AAAAA CEEEE IIII N OOOOO UUUU "},
        AjusteCase{"a?b", 3, true, ' ', "A B"},             // "?" becomes a blank
        AjusteCase{"R$ 1,00-x/y", 11, true, ' ', "R$ 1,00-X/Y"},   // ASCII punctuation stays
        AjusteCase{"Å€", 2, true, ' ', "  "},               // other characters become blanks
        AjusteCase{"x", 3, true, '*', "X  "},               // a fill that is no digit/letter is a blank
        AjusteCase{"ab", 4, false, 'x', "XXAB"},            // the fill is upper-cased too
        AjusteCase{"\t 12\r\n", 4, false, '0', "0012"},     // control characters are trimmed
        AjusteCase{"12", 0, false, '0', ""},
        AjusteCase{"12", -3, true, ' ', ""},                // a negative width is no width
        AjusteCase{"0012", 3, false, '0', "012"},           // digits alone: the last three stay
        AjusteCase{"12345", 3, true, '0', "123"},           // ... or the first three
        AjusteCase{"7", 4, true, 'a', "7AAA"},              // ... and the fill is upper-cased
        AjusteCase{"1 2", 4, false, '0', "01 2"},           // a blank inside is no digit: kept
        AjusteCase{"1\x7f" "2", 3, true, ' ', "1 2"},         // DEL inside becomes a blank
        AjusteCase{"nf-1001/a", 9, true, ' ', "NF-1001/A"},
        AjusteCase{"\xff" "1", 3, false, '0', "0 1"}));     // a byte that is no UTF-8 becomes a blank

// AjustarTexto takes shortcuts for digits and for ASCII text; the layouts depend on every byte
// it writes, so for every input it must give what fitting character by character gives.
TEST(AjustarTexto, AtalhosDaoOsMesmosBytesQueOAjustePorCaractere) {
    std::vector<std::string> textos = {
        // The values the bank rules fit: agencies, accounts, codes, own numbers, amounts.
        "", "0", "1", "19", "341", "0123", "45678", "000123456", "7654321", "1234567890", "14000000000000123",
        "123456789012", "12345678000195", "1000000001", "89801000", "SC", "DM", "109", "001", "21",
        // Blanks and control characters around and inside.
        " 341 ", "   ", "\t 12\r\n", "1 2", " 0000123 ", "12\n", "\x01" "12", "1\x7f" "2",
        // Lower case, punctuation, "?".
        "abc", "nf-1001/a", "R$ 1,00-x/y", "a?b", "{~}", "@[`", "Rua das Flores, 123 - apto. 4",
        // Accented and other characters, bytes that are no UTF-8.
        "João", "ação", "Açougue São João", "FRIGORÍFICO EXEMPLO LTDA", "ÀÁÂÃÄ ÇÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ",
        "àáâãäçèéêëìíîïñòóôõöùúûüýÿ", "Å€", "日本", "\xff" "1", "\xc3", "1\xc3", "\xe2\x82",
        // Longer than any field.
        "12345678901234567890123456789012345678901234567890", std::string(300, '9'), std::string(70, 'x')};
    for (int c = 0; c < 128; ++c) textos.push_back(std::string(1, char(c)));   // every ASCII character
    for (int c = 128; c < 256; ++c) textos.push_back(std::string(1, char(c)));  // and every lone high byte
    for (const std::string& t : textos)
        for (int largura : {-1, 0, 1, 2, 3, 4, 7, 8, 10, 14, 25, 40, 60})
            for (bool direita : {false, true})
                for (char enche : {'0', ' ', 'x', 'Z', '*', '?', '\0'}) {
                    SCOPED_TRACE("texto=\"" + t + "\" largura=" + std::to_string(largura));
                    ASSERT_EQ(AjustarTexto(t, largura, direita, enche),
                              detalhe::AjustarTextoPorCaractere(t, largura, direita, enche));
                }
}

TEST(DigitosVerificadores, Modulo10) {
    // 001905009, weights 2,1,2,1... from the right:
    // 9*2=18->1+8=9, 0, 0, 5*1=5, 0, 9*1=9, 1*2=2, 0, 0 -> 25; 10 - 25 mod 10 = 5.
    EXPECT_EQ(CalcularDVModulo10("001905009"), "5");
    // 4014481606: 6*2=12->3, 0, 6*2=12->3, 1, 8*2=16->7, 4, 4*2=8, 1, 0, 4 -> 31; 10 - 1 = 9.
    EXPECT_EQ(CalcularDVModulo10("4014481606"), "9");
    // 19: 9*2=18->9, 1*1=1 -> 10; 10 - 0 = 10 -> 0.
    EXPECT_EQ(CalcularDVModulo10("19"), "0");
    // Empty: sum 0 -> 10 -> 0.
    EXPECT_EQ(CalcularDVModulo10(""), "0");
    EXPECT_THROW(CalcularDVModulo10("12a4"), qk::EConvertError);
}

TEST(DigitosVerificadores, Modulo11) {
    // 341 base 9: 1*2 + 4*3 + 3*4 = 26; 26 mod 11 = 4; 11 - 4 = 7.
    EXPECT_EQ(CalcularDVModulo11("341", 9, false), "7");
    // 5: 5*2 = 10; r = 10 -> raw "10"; otherwise 11 - 10 = 1.
    EXPECT_EQ(CalcularDVModulo11("5", 9, true), "10");
    EXPECT_EQ(CalcularDVModulo11("5", 9, false), "1");
    // 6: 12 mod 11 = 1 -> raw "1"; 11 - 1 = 10 > 9 -> 0.
    EXPECT_EQ(CalcularDVModulo11("6", 9, true), "1");
    EXPECT_EQ(CalcularDVModulo11("6", 9, false), "0");
    // 0: r = 0 -> 11 > 9 -> 0.
    EXPECT_EQ(CalcularDVModulo11("0", 9, false), "0");
    // 1000000000 (ten digits): the 1 is the tenth from the right.
    // base 9 weights 2..9,2,3 -> weight 3 -> r = 3 -> 8; base 7 weights 2..7,2,3,4,5 -> 5 -> 6.
    EXPECT_EQ(CalcularDVModulo11("1000000000", 9, false), "8");
    EXPECT_EQ(CalcularDVModulo11("1000000000", 7, false), "6");
    EXPECT_THROW(CalcularDVModulo11("3-1", 9, false), qk::EConvertError);
}

TEST(DigitosVerificadores, Modulo11Base9) {
    // Bank codes: 001 -> 1*2 = 2 -> 9; 237 -> 7*2+3*3+2*4 = 31, r 9 -> 2; 104 -> 4*2+0+1*4 = 12, r 1 -> 0.
    EXPECT_EQ(CalcularDVModulo11Base9("001"), "9");
    EXPECT_EQ(CalcularDVModulo11Base9("237"), "2");
    EXPECT_EQ(CalcularDVModulo11Base9("104"), "0");
    EXPECT_EQ(CalcularDVModulo11Base9("341"), "7");
}

TEST(DigitosVerificadores, Modulo10Pesos) {
    // Weights "019731973197319731973" from the left.
    // 123: 1*0 + 2*1 + 3*9 = 29 -> 9.
    EXPECT_EQ(CalcularDVModulo10Pesos("123"), "9");
    // 99999: 9*(0+1+9+7+3) = 180 -> 0.
    EXPECT_EQ(CalcularDVModulo10Pesos("99999"), "0");
    // 21 ones: 0+1+9+7+3 + 1+9+7+3 *4 = 20 + 80 = 100 -> 0; 111111 -> 0+1+9+7+3+1 = 21 -> 1.
    EXPECT_EQ(CalcularDVModulo10Pesos(std::string(21, '1')), "0");
    EXPECT_EQ(CalcularDVModulo10Pesos("111111"), "1");
    EXPECT_THROW(CalcularDVModulo10Pesos(std::string(22, '1')), qk::EConvertError);
    EXPECT_THROW(CalcularDVModulo10Pesos("1x"), qk::EConvertError);
}

TEST(DigitosVerificadores, Modulo11Variante) {
    // 341 base 9: r = 4 -> 11 - 4 = 7.
    EXPECT_EQ(CalcularDVModulo11Variante("341", 9, false), "7");
    // r = 0 gives 1, r = 1 gives 0.
    EXPECT_EQ(CalcularDVModulo11Variante("0", 9, false), "1");
    EXPECT_EQ(CalcularDVModulo11Variante("6", 9, false), "0");
    // 5: r = 10 -> raw "10"; otherwise 11 - 10 = 1.
    EXPECT_EQ(CalcularDVModulo11Variante("5", 9, true), "10");
    EXPECT_EQ(CalcularDVModulo11Variante("5", 9, false), "1");
}

TEST(FatorVencimento, Tabela) {
    EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(1997, 10, 7)), "0");
    EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(2000, 7, 3)), "1000");     // 1000 days after 1997-10-07
    EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(2007, 12, 31)), "3737");
    EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(2025, 2, 21)), "9999");
    EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(2025, 2, 22)), "1000");
    EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(2025, 2, 23)), "1001");
    // The time of day is cut off.
    EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(2025, 2, 22) + 0.75), "1000");
    EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(2025, 2, 21) + 0.99), "9999");
    // No due date: the standard's factor zero (fitted to 0000 by the bar code).
    EXPECT_EQ(ObterFatorVencimento(0), "0");
}

// From 2025-02-22 the factor runs 1000..9999 and then starts again at 1000, every 9000 days.
// 2025-02-22 -> 2049-02-22: 24 years of 365 days plus the leap days of 2028, 2032, 2036, 2040,
// 2044 and 2048 = 8766 days; 2049-02-22 -> 2049-10-13: 28 + 31 + 30 + 31 + 30 + 31 + 31 + 30 - 9
// = 233 days; 8766 + 233 = 8999 days, factor 1000 + 8999 = 9999. The next day starts again at 1000.
TEST(FatorVencimento, ReiniciaEm2049) {
    struct Caso {
        int ano, mes, dia;
        const char* fator;
    };
    const Caso casos[] = {
        {2049, 10, 12, "9998"},
        {2049, 10, 13, "9999"},
        {2049, 10, 14, "1000"},
        {2049, 10, 15, "1001"},
        {2049, 12, 31, "1078"},   // 17 days left in October + 30 + 31 = 78 days after 2049-10-14
        // And once more 9000 days later: 2049-10-14 -> 2073-10-14 is 24 * 365 + 6 leap days
        // (2052 .. 2072) = 8766 days; 233 more days (31 + 30 + 31 + 31 + 28 + 31 + 30 + 31 - 10)
        // reach 2074-06-04, factor 9999; 2074-06-05 is 1000 again.
        {2074, 6, 4, "9999"},
        {2074, 6, 5, "1000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ObterFatorVencimento(qk::EncodeDate(c.ano, c.mes, c.dia)), c.fator)
            << c.dia << "/" << c.mes << "/" << c.ano;
}

TEST(Mascara, Exemplos) {
    EXPECT_EQ(AplicarMascara("!##\\.###\\.###\\/####\\-##;0; ", "12345678000195"), "12.345.678/0001-95");
    EXPECT_EQ(AplicarMascara("!###\\.###\\.###\\.###\\-##;0; ", "12345678901"), "   .123.456.789-01");
    EXPECT_EQ(AplicarMascara("#####\\-##;0; ", "01310100"), "01310-100");
    // The standard CPF mask.
    EXPECT_EQ(AplicarMascara("!###\\.###\\.###\\-##;0; ", "12345678901"), "123.456.789-01");
    // Left-aligned: missing characters get the blank, surplus ones stay at the end.
    EXPECT_EQ(AplicarMascara("#####\\-##;0; ", "0131"), "0131 -  ");
    EXPECT_EQ(AplicarMascara("##\\-##;0; ", "123456"), "12-3456");
    // Right-aligned surplus stays in front.
    EXPECT_EQ(AplicarMascara("!##\\-##;0; ", "123456"), "1234-56");
    // Unescaped "/" and ":" are the settings' separators.
    qk::TFormatSettings fs;
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    EXPECT_EQ(AplicarMascara("##/##:##;0; ", "123456", fs), "12-34.56");
}

TEST(RemoverZeros, Tabela) {
    EXPECT_EQ(RemoverZerosEsquerda("000123"), "123");
    EXPECT_EQ(RemoverZerosEsquerda("0"), "");
    EXPECT_EQ(RemoverZerosEsquerda("00-5"), "-5");
    EXPECT_EQ(RemoverZerosEsquerda("0a1"), "1");
    EXPECT_EQ(RemoverZerosEsquerda("abc"), "");
    EXPECT_EQ(RemoverZerosEsquerda("102"), "102");
}

TEST(Valores, CentavosEFormato) {
    // 1,005 rounds half up to 1,01 -> 101 cents.
    EXPECT_EQ(FormatarCentavos(qk::Currency::FromRaw(10050), 10), "0000000101");
    EXPECT_EQ(FormatarCentavos(qk::Currency::FromCents(123456), 13), "0000000123456");
    EXPECT_EQ(FormatarValor(qk::Currency::FromCents(123456789)), "1.234.567,89");
    EXPECT_EQ(FormatarValor(qk::Currency::FromCents(5)), "0,05");
    EXPECT_EQ(FormatarValor(qk::Currency::FromCents(-100000)), "-1.000,00");
}

} // namespace
