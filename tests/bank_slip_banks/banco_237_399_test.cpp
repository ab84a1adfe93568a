// Banks 237 (Bradesco) and 399 (HSBC): slip rules with their correspondent-bank
// and registration branches; neither exchanges files.
#include <gtest/gtest.h>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "platform/core/clock.h"
#include "tests/bank_slip_banks/cnab_teste.h"

namespace qk::bank_slip::banks {

int DataJulianoHsbc(TDateTime DT);

namespace {

using namespace testing;

std::unique_ptr<BankRule> Regra(const std::string& codigo) {
    RegistrarBancos();
    auto r = CreateBankRule("TBolBanco" + codigo);
    if (!r) throw std::runtime_error("regra não registrada: " + codigo);
    return r;
}

// Fixes the clock that the correspondent 422 reads, and restores it.
class RelogioFixo {
public:
    explicit RelogioFixo(TDateTime agora) : relogio_(agora) { qk::SetClock(&relogio_); }
    ~RelogioFixo() { qk::SetClock(nullptr); }

private:
    qk::FixedClock relogio_;
};

// Bradesco title: agency 1234-5, account 0012345, portfolio 09.
TBolTitulo TituloBradesco(const std::string& nossoNumero, const std::string& correspondente = "") {
    TBolTitulo t;
    TBolContaBancaria& c = t.Cedente.Editar().ContaBancaria.Editar();
    c.Banco.SetCodigo("237");
    c.CodigoAgencia = "1234";
    c.DigitoAgencia = "5";
    c.NumeroConta = "12345";
    c.DigitoConta = "6";
    c.BancoCorrespondente = correspondente;
    t.Cedente.Editar().CodigoCedente = "123";
    t.Cedente.Editar().DigitoCodigoCedente = "4";
    t.Carteira = "9";
    t.NossoNumero = nossoNumero;
    t.DataVencimento = Dia(2027, 1, 15);
    t.ValorDocumento = Reais(123456);
    return t;
}

// ---------------------------------------------------------------------------
// Bradesco
// ---------------------------------------------------------------------------

TEST(Banco237Boleto, Nome) { EXPECT_EQ(Regra("237")->GetNomeBanco(), "BRADESCO S.A."); }

TEST(Banco237Boleto, DigitoPorResto) {
    // Portfolio "09" + own number z 11, modulo 11 with weights 2..7 from the right, raw remainder.
    // The own number's last digit d has weight 2 and the "9" of the portfolio weight 7 (63):
    //   d = 7: 14 + 63 = 77, 77 mod 11 = 0  -> "0"
    //   d = 2:  4 + 63 = 67, 67 mod 11 = 1  -> "P"
    //   d = 8: 16 + 63 = 79, 79 mod 11 = 2  -> 11 - 2 = "9"
    //   d = 3:  6 + 63 = 69, 69 mod 11 = 3  -> "8"
    //   d = 1:  2 + 63 = 65, 65 mod 11 = 10 -> "1"
    struct Caso {
        const char* nossoNumero;
        const char* digito;
    };
    const Caso casos[] = {{"7", "0"}, {"2", "P"}, {"8", "9"}, {"3", "8"}, {"1", "1"}};
    for (const Caso& c : casos) {
        TBolTitulo t = TituloBradesco(c.nossoNumero);
        EXPECT_EQ(Regra("237")->CalcularDigitoNossoNumero(t), c.digito) << c.nossoNumero;
    }
}

TEST(Banco237Boleto, Correspondente320UsaAAgenciaCorrespondenteSoNoDigito) {
    TBolTitulo t = TituloBradesco("123", "320");
    t.Cedente.Editar().ContaBancaria.Editar().CodigoAgenciaCorrespondente = "45";
    // "09" + "45" + "000000123": from the right 3*2 + 2*3 + 1*4 + 5*5 + 4*6 + 9*7 = 128,
    // 128 mod 11 = 7 -> 11 - 7 = 4.
    EXPECT_EQ(Regra("237")->CalcularDigitoNossoNumero(t), "4");
    // The free field is the general one.
    EXPECT_EQ(Regra("237")->GetCampoLivreCodigoBarra(t), "1234" "09" "00000000123" "0012345" "0");
    std::string ag, nn, cart, esp, uso = "antes";
    Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(nn, "09/00000000123-4");
}

TEST(Banco237Boleto, SemCorrespondenteCampoLivreECodigoDeBarras) {
    TBolTitulo t = TituloBradesco("2");
    // Agency 1234 | portfolio 09 | own number z 11 | account z 7 | "0".
    EXPECT_EQ(Regra("237")->GetCampoLivreCodigoBarra(t), "1234090000000000200123450");
    // "2379" "1692" "0000123456" + free field: modulo 11 base 9 sum 510, 510 mod 11 = 4 -> 7.
    const TBolCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, "23797169200001234561234090000000000200123450");
    EXPECT_EQ(cb.LinhaDigitavel(), "23791.23405 90000.000001 02001.234505 7 16920000123456");
}

TEST(Banco237Boleto, Correspondentes229E707LevamOCodigoDoCedente) {
    for (const char* corr : {"229", "707"}) {
        TBolTitulo t = TituloBradesco("2", corr);
        t.Cedente.Editar().CodigoCedente = "7654321";
        EXPECT_EQ(Regra("237")->GetCampoLivreCodigoBarra(t), "1234" "09" "00000000002" "7654321" "0") << corr;
        // Check digit and printed own number follow the general case.
        EXPECT_EQ(Regra("237")->CalcularDigitoNossoNumero(t), "P");
        std::string ag, nn, cart, esp, uso = "uso";
        Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
        EXPECT_EQ(nn, "09/00000000002-P");
    }
}

TEST(Banco237Boleto, Correspondente422DependeDoAnoDoRelogio) {
    TBolTitulo t = TituloBradesco("12345678", "422");
    // Own number digit (variant, base 9) of "12345678": 8*2 + 7*3 + 6*4 + 5*5 + 4*6 + 3*7 + 2*8
    // + 1*9 = 156, 156 mod 11 = 2 -> 11 - 2 = 9.
    {
        RelogioFixo relogio(Dia(2026, 12, 17) + 0.5);
        // "09" "26" "12345678" "9": from the right 9*2 + 8*3 + 7*4 + 6*5 + 5*6 + 4*7 + 3*2 + 2*3 + 1*4
        // + 6*5 + 2*6 + 9*7 + 0*2 = 279, 279 mod 11 = 4 -> 11 - 4 = 7.
        EXPECT_EQ(Regra("237")->CalcularDigitoNossoNumero(t), "7");
        EXPECT_EQ(Regra("237")->GetCampoLivreCodigoBarra(t), "1234" "09" "26" "12345678" "9" "0012345" "0");
        const TBolCobCodBar cb = t.CodigoBarra();
        // Modulo 11 base 9 of the 43 digits: sum 734, 734 mod 11 = 8 -> 3.
        EXPECT_EQ(cb.Codigo, "23793169200001234561234092612345678900123450");
        EXPECT_EQ(cb.LinhaDigitavel(), "23791.23405 92612.345675 89001.234502 3 16920000123456");
        std::string ag, nn, cart, esp, uso;
        Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
        EXPECT_EQ(ag, "1234-5/0000123-4");
        EXPECT_EQ(nn, "09/26123456789-7");
        EXPECT_EQ(cart, "09");
        EXPECT_EQ(esp, "DM");
        EXPECT_EQ(uso, "CIP130");
        t.Cedente.Editar().ContaBancaria.Editar().UsoBanco = " 9999 ";
        Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
        EXPECT_EQ(uso, "9999");
    }
    {
        RelogioFixo relogio(Dia(2027, 3, 1));
        // Year 27: the sum grows by (7 - 6) * 5 = 5 -> 284, 284 mod 11 = 9 -> 11 - 9 = 2.
        EXPECT_EQ(Regra("237")->CalcularDigitoNossoNumero(t), "2");
        EXPECT_EQ(Regra("237")->GetCampoLivreCodigoBarra(t), "1234" "09" "27" "12345678" "9" "0012345" "0");
    }
}

TEST(Banco237Boleto, OutroCorrespondenteSegueOCasoGeral) {
    TBolTitulo t = TituloBradesco("8", "001");
    t.Cedente.Editar().ContaBancaria.Editar().NossoNumeroRegraPadrao = 1;   // only without a correspondent
    EXPECT_EQ(Regra("237")->CalcularDigitoNossoNumero(t), "9");   // 79 mod 11 = 2 -> 9
    EXPECT_EQ(Regra("237")->GetCampoLivreCodigoBarra(t), "1234" "09" "00000000008" "0012345" "0");
    std::string ag, nn, cart, esp, uso = "x";
    Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(nn, "09/00000000008-9");
    EXPECT_EQ(cart, "09");
    EXPECT_EQ(uso, "");   // UsoBanco as stored
}

TEST(Banco237Boleto, RegraPadraoDoNossoNumero) {
    TBolTitulo t = TituloBradesco("12345678901");
    t.Cedente.Editar().ContaBancaria.Editar().NossoNumeroRegraPadrao = 1;
    // "09" + "12345678901": 1*2 + 0*3 + 9*4 + 8*5 + 7*6 + 6*7 + 5*2 + 4*3 + 3*4 + 2*5 + 1*6 + 9*7
    // = 275, 275 mod 11 = 0 -> "0".
    std::string ag, nn, cart, esp, uso = "do boleto";
    Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(nn, "009/1234/5678901-0");
    EXPECT_EQ(cart, "009");
    EXPECT_EQ(esp, "DM");
    EXPECT_EQ(uso, "do boleto");   // blank UsoBanco: the caller's text stays
    t.Cedente.Editar().ContaBancaria.Editar().UsoBanco = "123";
    Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(uso, "0000123");
}

TEST(Banco237Boleto, CasoGeralECodigoDoCedente) {
    TBolTitulo t = TituloBradesco("2");
    t.Cedente.Editar().ContaBancaria.Editar().UsoBanco = " livre ";
    std::string ag, nn, cart, esp, uso;
    Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(ag, "1234-5/0000123-4");   // a 3-character code is zero-filled to 7
    EXPECT_EQ(nn, "09/00000000002-P");
    EXPECT_EQ(cart, "09");
    EXPECT_EQ(esp, "DM");
    EXPECT_EQ(uso, " livre ");   // as stored
    t.Cedente.Editar().CodigoCedente = "123456789";
    Regra("237")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(ag, "1234-5/123456789-4");   // a 9-character code is printed whole
}

TEST(Banco237Boleto, NossoNumeroLongoDemaisEhRecusado) {
    TBolTitulo t = TituloBradesco("123456789012");   // 12 digits, the field holds 11
    EXPECT_THROW(Regra("237")->GetCampoLivreCodigoBarra(t), qk::Exception);
    TBolTitulo t422 = TituloBradesco("123456789", "422");   // 9 digits, the field holds 8
    EXPECT_THROW(Regra("237")->CalcularDigitoNossoNumero(t422), qk::Exception);
}

TEST(Banco237Arquivos, NaoGeraNemLeSemMensagem) {
    TBolCobranca lote;
    lote.Titulos.Add(TituloBradesco("1"));
    std::vector<std::string> linhas{"intocada"};
    EXPECT_FALSE(Regra("237")->GerarRemessa(lote, linhas));
    EXPECT_EQ(linhas, std::vector<std::string>{"intocada"});
    EXPECT_FALSE(Regra("237")->LerRetorno(lote, Vistas(linhas)));
}

// ---------------------------------------------------------------------------
// HSBC
// ---------------------------------------------------------------------------

// HSBC title: agency 0987, account 12345-6.
TBolTitulo TituloHsbc() {
    TBolTitulo t;
    TBolContaBancaria& c = t.Cedente.Editar().ContaBancaria.Editar();
    c.Banco.SetCodigo("399");
    c.CodigoAgencia = "987";
    c.NumeroConta = "12345";
    c.DigitoConta = "6";
    c.UsoBanco = " CIP 5 ";
    t.Cedente.Editar().CodigoCedente = "1234567";
    t.NossoNumero = "12345";
    t.DataVencimento = Dia(2027, 1, 15);
    t.ValorDocumento = Reais(123456);
    return t;
}

TEST(Banco399Boleto, Nome) { EXPECT_EQ(Regra("399")->GetNomeBanco(), "HSBC"); }

TEST(Banco399Boleto, RegistradoDigitoCampoLivreECodigoDeBarras) {
    TBolTitulo t = TituloHsbc();
    // Modulo 11 base 7 over "0000012345": 5*2 + 4*3 + 3*4 + 2*5 + 1*6 = 50, 50 mod 11 = 6 -> 5.
    EXPECT_EQ(Regra("399")->CalcularDigitoNossoNumero(t), "5");
    // Own number z 10 | 5 | agency 0987 | account 12345 + digit z 2 "06" | "001".
    EXPECT_EQ(Regra("399")->GetCampoLivreCodigoBarra(t), "0000012345509871234506001");
    // Modulo 11 base 9 of the 43 digits: sum 720, 720 mod 11 = 5 -> 6.
    const TBolCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, "39996169200001234560000012345509871234506001");
    EXPECT_EQ(cb.LinhaDigitavel(), "39990.00007 12345.509876 12345.060011 6 16920000123456");
}

TEST(Banco399Boleto, ContaDoCorrespondente637) {
    TBolTitulo t = TituloHsbc();
    t.Cedente.Editar().ContaBancaria.Editar().BancoCorrespondente = "637";
    // One-character digit: account z 6 and the digit.
    EXPECT_EQ(Regra("399")->GetCampoLivreCodigoBarra(t), "0000012345" "5" "0987" "012345" "6" "001");
    std::string ag, nn, cart = "cart", esp = "esp", uso;
    Regra("399")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(ag, "0987/012345-6");
    // Two-character digit: account z 5 and the digit as stored.
    t.Cedente.Editar().ContaBancaria.Editar().DigitoConta = "67";
    EXPECT_EQ(Regra("399")->GetCampoLivreCodigoBarra(t), "0000012345" "5" "0987" "12345" "67" "001");
    Regra("399")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(ag, "0987/12345-67");
}

TEST(Banco399Boleto, CamposImpressosDoRegistrado) {
    TBolTitulo t = TituloHsbc();
    std::string ag, nn, cart = "carteira do boleto", esp = "DM", uso;
    Regra("399")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(ag, "0987/12345-06");
    EXPECT_EQ(nn, "0000012345-5");
    EXPECT_EQ(cart, "carteira do boleto");   // untouched
    EXPECT_EQ(esp, "");
    EXPECT_EQ(uso, "CIP 5");
}

TEST(Banco399Boleto, NaoRegistrado) {
    TBolTitulo t = TituloHsbc();
    t.CobrancaRegistrada = 0;
    t.NossoNumero = "1234567890123";
    t.DataJuliana = "3516";
    // Modulo 11 base 9 over the own number as stored: 3*2 + 2*3 + 1*4 + 0*5 + 9*6 + 8*7 + 7*8 + 6*9
    // + 5*2 + 4*3 + 3*4 + 2*5 + 1*6 = 286, 286 mod 11 = 0 -> 0.
    EXPECT_EQ(Regra("399")->CalcularDigitoNossoNumero(t), "0");
    // Beneficiary z 7 | own number without its last three characters, z 13 | Julian date | "2".
    EXPECT_EQ(Regra("399")->GetCampoLivreCodigoBarra(t), "1234567" "0001234567890" "3516" "2");
    // Modulo 11 base 9 of the 43 digits: sum 835, 835 mod 11 = 10 -> 11 - 10 = 1.
    const TBolCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, "39991169200001234561234567000123456789035162");
    EXPECT_EQ(cb.LinhaDigitavel(), "39991.23452 67000.123454 67890.351629 1 16920000123456");

    std::string ag = "ag", nn = "nn", cart = "cart", esp = "DM", uso = "uso";
    Regra("399")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(esp, "");
    EXPECT_EQ(ag, "ag");
    EXPECT_EQ(nn, "nn");
    EXPECT_EQ(cart, "cart");
    EXPECT_EQ(uso, "uso");
}

TEST(Banco399Boleto, CobrancaRegistradaDoisSoEsvaziaAEspecie) {
    TBolTitulo t = TituloHsbc();
    t.CobrancaRegistrada = 2;
    EXPECT_EQ(Regra("399")->CalcularDigitoNossoNumero(t), "5");
    EXPECT_EQ(Regra("399")->GetCampoLivreCodigoBarra(t), "0000012345509871234506001");
    std::string ag = "ag", nn = "nn", cart = "cart", esp = "DM", uso = "uso";
    Regra("399")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(esp, "");
    EXPECT_EQ(ag, "ag");
    EXPECT_EQ(nn, "nn");
    EXPECT_EQ(uso, "uso");
}

TEST(Banco399Boleto, DataJuliana) {
    // 17/12/2026 is day 351 of the year (334 days to the end of November + 17); year digit 6.
    EXPECT_EQ(DataJulianoHsbc(Dia(2026, 12, 17)), 3516);
    // 01/01/2030: day 1, year digit 0.
    EXPECT_EQ(DataJulianoHsbc(Dia(2030, 1, 1)), 10);
}

} // namespace
} // namespace qk::bank_slip::banks
