// Bank 104 (Caixa Econômica Federal): slip rules, CNAB 240 and CNAB 400
// remittance files and both return layouts.
#include <filesystem>
#include <gtest/gtest.h>

#include "bank_slip/banks/banco_104.h"
#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "platform/core/text_lines.h"
#include "tests/bank_slip_banks/cnab_teste.h"
#include "tests/support/test_dir.h"

namespace qk::bank_slip::banks {
namespace {

using namespace testing;

// Registers the banks on each call, so a test that starts here needs no set-up of its own, and
// returns a new rule each time, so no state passes between two calls. It throws because the ASSERT
// macros of GoogleTest cannot be used in a function that returns a value.
std::unique_ptr<BankRule> Caixa() {
    RegistrarBancos();
    auto r = CreateBankRule("TBolBanco104");
    if (!r) throw std::runtime_error("regra 104 não registrada");
    return r;
}

// Runs f and gives back the text of its error, or "sem erro" when nothing was thrown, so that a
// refusal that fails to happen shows up as a plain text difference. Only qk::Exception and its
// descendants are caught; another exception passes through and fails the test.
std::string Mensagem(const std::function<void()>& f) {
    try {
        f();
    } catch (const qk::Exception& e) {
        return e.what();
    }
    return "sem erro";
}

// Caixa beneficiary: code 123456-7, agency 1234-5, account 98766-4.
TBolTitulo TituloCaixa(const std::string& nossoNumero) {
    TBolTitulo t;
    // The general beneficiary data must come first: the Caixa code, agency and account set below
    // replace whatever it filled in.
    PreencherCedente(t.Cedente.Editar());
    t.Cedente.Editar().CodigoCedente = "123456";
    t.Cedente.Editar().DigitoCodigoCedente = "7";
    TBolContaBancaria& c = t.Cedente.Editar().ContaBancaria.Editar();
    c.Banco.SetCodigo("104");
    c.CodigoAgencia = "1234";
    c.DigitoAgencia = "5";
    c.NumeroConta = "98766";
    c.DigitoConta = "4";
    t.NossoNumero = nossoNumero;
    t.DataVencimento = Dia(2027, 1, 15);
    // Reais takes cents: 123456 is R$ 1.234,56, which the bar code test finds again as
    // "0000123456".
    t.ValorDocumento = Reais(123456);
    return t;
}

// ---------------------------------------------------------------------------
// Slip rules
// ---------------------------------------------------------------------------

TEST(Banco104Boleto, NomeEDigito) {
    // This short name is also the one that the refusal messages further down quote after "banco
    // 104".
    EXPECT_EQ(Caixa()->GetNomeBanco(), "Caixa Econ. Federal");
    TBolTitulo t = TituloCaixa("1001");
    // Modulo 11 base 9 over "00000000000001001": 1*2 + 0*3 + 0*4 + 1*5 = 7 -> 11 - 7 = 4.
    EXPECT_EQ(Caixa()->CalcularDigitoNossoNumero(t), "4");
    t.NossoNumero = "1002";   // 2*2 + 1*5 = 9 -> 2
    EXPECT_EQ(Caixa()->CalcularDigitoNossoNumero(t), "2");
    t.NossoNumero = "14000000000000123";   // 3*2 + 2*3 + 1*4 + 4*9 + 1*2 = 54, 54 mod 11 = 10 -> 1
    EXPECT_EQ(Caixa()->CalcularDigitoNossoNumero(t), "1");
    t.NossoNumero = "7";   // 7*2 = 14, 14 mod 11 = 3 -> 8
    EXPECT_EQ(Caixa()->CalcularDigitoNossoNumero(t), "8");
    t.NossoNumero = "140000000000001234";   // 18 digits, the field holds 17
    EXPECT_THROW(Caixa()->CalcularDigitoNossoNumero(t), qk::Exception);
}

TEST(Banco104Boleto, CampoLivreECodigoDeBarras) {
    TBolTitulo t = TituloCaixa("14000000000000123");
    // Beneficiary 123456 + digit 7; own number characters 3-5 "000", 1 "1", 6-8 "000", 2 "4",
    // 9-17 "000000123". Modulo 11 base 9 of "123456700010004000000123": 3*2 + 2*3 + 1*4 + 4*3
    // + 1*7 + 7*3 + 6*4 + 5*5 + 4*6 + 3*7 + 2*8 + 1*9 = 175, 175 mod 11 = 10 -> 1.
    EXPECT_EQ(Caixa()->GetCampoLivreCodigoBarra(t), "1234567000100040000001231");
    // "1049" "1692" "0000123456" + free field: modulo 11 base 9 sum 513, 513 mod 11 = 7 -> 4.
    const TBolCobCodBar cb = t.CodigoBarra();
    // The check digit 4 sits in the fifth position, after "1049" and before the due-date factor
    // "1692"; the ten digits of the amount and the 25 of the free field follow, 44 in all.
    EXPECT_EQ(cb.Codigo, "10494169200001234561234567000100040000001231");
    // The free field is cut into 5, 10 and 10 digits, and each block gets a modulo 10 digit with
    // weights 2 and 1 from the right, adding the digits of each product. "104912345" adds up to
    // 34, giving 6; "6700010004" to 21, giving 9; "0000001231" to 10, giving 0. The bar code's own
    // digit, the factor and the amount close the line.
    EXPECT_EQ(cb.LinhaDigitavel(), "10491.23456 67000.100049 00000.012310 4 16920000123456");
}

TEST(Banco104Boleto, CedenteDeSetePosicoes) {
    TBolTitulo t = TituloCaixa("14000000000000123");
    // With this flag the code alone fills the seven beneficiary positions of the free field;
    // without it they hold the six-digit code and its check digit.
    t.Cedente.Editar().Cedente7posicoes = true;
    t.Cedente.Editar().CodigoCedente = "7654321";
    // "7654321" + the same 17 characters: 1*3 + 2*4 + 3*5 + 4*6 + 5*7 + 6*8 + 7*9 = 196 for the
    // beneficiary, 35 for the own number -> 231, 231 mod 11 = 0 -> 0.
    EXPECT_EQ(Caixa()->GetCampoLivreCodigoBarra(t), "7654321000100040000001230");
    // The own-number digit does not change.
    EXPECT_EQ(Caixa()->CalcularDigitoNossoNumero(t), "1");
    std::string ag, nn, cart, esp, uso;
    Caixa()->FormatarBoleto(t, ag, nn, cart, esp, uso);
    // The beneficiary's digit 7 is left over from TituloCaixa: it is still printed here, although
    // it has no place in the free field of a seven-digit code.
    EXPECT_EQ(ag, "1234/7654321-7");
}

TEST(Banco104Boleto, CamposImpressos) {
    TBolTitulo t = TituloCaixa("1001");
    t.Carteira = "RG1";
    t.EspecieDocumento = edDuplicataMercantialIndicacao;
    t.Cedente.Editar().ContaBancaria.Editar().UsoBanco = "  x  ";
    // FormatarBoleto returns through five strings, in this order: agency and beneficiary, own
    // number, wallet, document kind and bank use. The same order is used in the other tests.
    std::string ag, nn, cart, esp, uso;
    Caixa()->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(ag, "1234/123456-7");
    // The own number is filled with zeros to 17 digits before its digit is added, the same 17 over
    // which the digit is calculated.
    EXPECT_EQ(nn, "00000000000001001-4");
    EXPECT_EQ(cart, "RG");
    EXPECT_EQ(esp, "DMI");
    EXPECT_EQ(uso, "x");
}

TEST(Banco104Boleto, TabelaDeEspecies) {
    struct Caso {
        TEspecieDocumento especie;
        const char* abreviatura;
        const char* codigo240;
    };
    // Each row is checked twice, against the printed abbreviation and against the two-digit code
    // of segment P. Kinds without a code of their own print nothing and go out as "99" instead of
    // being refused.
    const Caso casos[] = {
        {edApoliceSeguro, "AP", "20"},        {edCheque, "CH", "01"},
        {edDuplicataMercantil, "DM", "02"},   {edDuplicataMercantialIndicacao, "DMI", "03"},
        {edDuplicataRural, "DR", "06"},       {edDuplicataServico, "DS", "04"},
        {edDuplicataServicoIndicacao, "DSI", "05"}, {edFatura, "FAT", "18"},
        {edLetraCambio, "LC", "07"},          {edMensalidadeEscolar, "ME", "21"},
        {edNotaCreditoComercial, "NCC", "08"}, {edNotaCreditoExportacao, "NCE", "09"},
        {edNotaCreditoIndustrial, "NCI", "10"}, {edNotaCreditoRural, "NCR", "11"},
        {edNotaDebito, "ND", "19"},           {edNotaPromissoria, "NP", "12"},
        {edNotaPromissoriaRural, "NPR", "13"}, {edNotaSeguro, "NS", "16"},
        {edParcelaConsorcio, "PC", "22"},     {edRecibo, "RC", "17"},
        {edTriplicataMercantil, "TM", "14"},  {edTriplicataServico, "TS", "15"},
        {edAluguel, "", "99"},                {edContrato, "", "99"},
        {edContribuicaoConfederativa, "", "99"}, {edCosseguros, "", "99"},
        {edDividaAtivaEstado, "", "99"},      {edDividaAtivaMunicipio, "", "99"},
        {edDividaAtivaUniao, "", "99"},       {edOutros, "", "99"},
        {edWarrant, "", "99"},
    };
    for (const Caso& c : casos) {
        TBolTitulo t = TituloCaixa("1001");
        t.EspecieDocumento = c.especie;
        // esp starts with "antes" so that the rows with an empty abbreviation prove something: a
        // rule that left the string alone would otherwise pass.
        std::string ag, nn, cart, esp = "antes", uso;
        Caixa()->FormatarBoleto(t, ag, nn, cart, esp, uso);
        EXPECT_EQ(esp, c.abreviatura) << c.especie;

        TBolCobranca lote;
        lote.LayoutArquivo = laCNAB240;
        lote.Titulos.Add(t);
        std::vector<std::string> linhas;
        ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
        EXPECT_EQ(Pos(linhas[2], 107, 108), c.codigo240) << c.especie;
    }
}

TEST(Banco104Remessa, LayoutOutroNaoGeraNada) {
    TBolCobranca lote;
    lote.LayoutArquivo = laOutro;
    lote.Titulos.Add(TituloCaixa("1001"));
    // The marker line shows that an unsupported layout is answered with false before the output is
    // cleared or written; no exception is raised.
    std::vector<std::string> linhas{"intocada"};
    EXPECT_FALSE(Caixa()->GerarRemessa(lote, linhas));
    EXPECT_EQ(linhas, std::vector<std::string>{"intocada"});
}

// ---------------------------------------------------------------------------
// CNAB 240 remittance
// ---------------------------------------------------------------------------

// Three titles: a plain one, one with interest, discount, protest and write-off dates, and
// one with values but no interest/discount dates and a payer of another kind.
TBolCobranca Lote240() {
    // The tests below address the generated lines by index: 0 file header, 1 batch header, 2 and 3
    // the segments P and Q of the first title, 4 and 5 of the second, 6 and 7 of the third, 8
    // batch trailer, 9 file trailer. A change to any value here also needs the reference file to
    // change, and a title added in front shifts the indices.
    TBolCobranca lote;
    lote.LayoutArquivo = laCNAB240;
    lote.TipoMovimento = tmRemessa;
    // A date is a count of days and the time of day its fraction, so the two are simply added;
    // 08:30:15 is about 0.354 of a day.
    lote.DataArquivo = Dia(2026, 12, 17) + qk::EncodeTime(8, 30, 15);
    lote.NumeroArquivo = 42;

    TBolTitulo t1 = TituloCaixa("1001");
    t1.SeuNumero = "1001";
    t1.TipoOcorrencia = toRemessaRegistrar;
    t1.EmissaoBoleto = ebClienteEmite;
    t1.ValorDocumento = Reais(150000);
    t1.EspecieDocumento = edDuplicataMercantil;
    t1.AceiteDocumento = adNao;
    t1.DataDocumento = Dia(2026, 12, 17);
    t1.DataMoraJuros = Dia(2027, 1, 16);   // no interest value: the date is not written
    PreencherSacadoJose(t1.Sacado.Editar());
    lote.Titulos.Add(t1);

    TBolTitulo t2 = TituloCaixa("1002");
    t2.SeuNumero = "1002";
    // The three titles use three different occurrences and three different kinds of slip issue, so
    // the reference file covers several codes at once.
    t2.TipoOcorrencia = toRemessaBaixar;
    t2.EmissaoBoleto = ebBancoEmite;
    t2.DataVencimento = Dia(2027, 1, 20);
    t2.ValorDocumento = Reais(25075);
    t2.EspecieDocumento = edDuplicataServico;
    t2.AceiteDocumento = adSim;
    t2.DataDocumento = Dia(2026, 12, 17);
    t2.ValorMoraJuros = Reais(50);
    t2.DataMoraJuros = Dia(2027, 1, 21);
    t2.ValorDesconto = Reais(500);
    t2.DataDesconto = Dia(2027, 1, 10);
    t2.DataProtesto = Dia(2027, 1, 30);   // 10 days after the due date
    t2.DataBaixa = Dia(2027, 2, 19);      // 30 days after
    PreencherSacadoAcougue(t2.Sacado.Editar());
    lote.Titulos.Add(t2);

    TBolTitulo t3 = TituloCaixa("1003");
    t3.SeuNumero = "ABC-3";
    t3.TipoOcorrencia = toRemessaAlterarVencimento;
    t3.EmissaoBoleto = ebBancoReemite;
    t3.DataVencimento = Dia(2027, 2, 10);
    t3.ValorDocumento = Reais(7500);
    t3.EspecieDocumento = edRecibo;
    t3.DataDocumento = Dia(2026, 12, 18);
    // Interest and discount have a value but no date here, the reverse of the first title, which
    // has an interest date without a value.
    t3.ValorMoraJuros = Reais(100);
    t3.ValorDesconto = Reais(200);
    t3.ValorIOF = Reais(10);
    t3.ValorAbatimento = Reais(300);
    // These two lines are the edge cases of the day counts: a protest date five days before the
    // due date and a write-off date exactly on it, so neither gives a positive number of days.
    t3.DataProtesto = Dia(2027, 2, 5);   // before the due date
    t3.DataBaixa = t3.DataVencimento;    // not later
    PreencherSacadoMercado(t3.Sacado.Editar());
    lote.Titulos.Add(t3);
    return lote;
}

TEST(Banco104Remessa240, IgualAoArquivoDeReferencia) {
    TBolCobranca lote = Lote240();
    std::vector<std::string> linhas;
    ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
    const std::string esperado = ArquivoDeTeste("golden/remessa_104_cnab240.txt");
    // Checks the reference file itself first: ten lines of 240 characters ending in CRLF. A
    // damaged reference would otherwise look like a fault of the generator.
    ConferirLinhasCRLF(esperado, 240, 10);
    CompararLinhas(linhas, qk::SplitLines(esperado));
    // Compares the joined text as well, since the comparison line by line does not see the line
    // ends.
    EXPECT_EQ(qk::JoinLinesCRLF(linhas), esperado);
}

TEST(Banco104Remessa240, LoteGravaOArquivo) {
    // Needed here because the test does not go through Caixa(): the batch has to find the rule for
    // bank 104 by itself.
    RegistrarBancos();
    TBolCobranca lote = Lote240();
    const qk::testing::TestDir pasta;
    const auto caminho = pasta.Path() / "remessa_104_240.txt";
    lote.NomeArquivo = caminho.string();
    ASSERT_TRUE(lote.GerarRemessa());
    // Read as bytes and not as lines, so that the CRLF line ends are part of the comparison. The
    // file can then be removed before the checks, as its content is already in memory.
    const std::string gravado = qk::ReadFileBytes(caminho.string());
    std::filesystem::remove(caminho);
    ConferirLinhasCRLF(gravado, 240, 10);
    EXPECT_EQ(gravado, ArquivoDeTeste("golden/remessa_104_cnab240.txt"));
}

// Written title by title, holding none, the file is the same.
TEST(Banco104Remessa240, EmFluxoIgualAoArquivoDeReferencia) {
    ConferirRemessaEmFluxo(Lote240(), "golden/remessa_104_cnab240.txt");
}

TEST(Banco104Remessa240, ContagensELote) {
    TBolCobranca lote = Lote240();
    std::vector<std::string> linhas;
    ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
    ASSERT_EQ(linhas.size(), 10u);   // 1 + 1 + 6 + 1 + 1
    // The batch trailer counts its own batch: header, six segments and the trailer itself, 8
    // records. The file trailer below counts one batch and all 10 lines, both file records
    // included.
    EXPECT_EQ(Pos(linhas[8], 18, 23), "000008");
    EXPECT_EQ(Pos(linhas[9], 18, 23), "000001");
    EXPECT_EQ(Pos(linhas[9], 24, 29), "000010");
    for (size_t i = 1; i < 9; ++i) EXPECT_EQ(Pos(linhas[i], 4, 7), "0001") << i;
}

TEST(Banco104Remessa240, RemessaDeTeste) {
    TBolCobranca lote = Lote240();
    lote.TipoMovimento = tmRemessaTeste;
    std::vector<std::string> linhas;
    ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
    // The field is 20 characters wide: 13 of text and 7 blanks.
    EXPECT_EQ(Pos(linhas[0], 192, 211), "REMESSA-TESTE       ");
}

TEST(Banco104Remessa240, TipoOutroEhTresNosHeadersENoveNoSegmentoQ) {
    TBolCobranca lote = Lote240();
    lote.Titulos[0].Cedente.Editar().TipoInscricao = tiOutro;   // the headers take the first title's beneficiary
    std::vector<std::string> linhas;
    ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
    EXPECT_EQ(Pos(linhas[0], 18, 18), "3");   // file header
    EXPECT_EQ(Pos(linhas[1], 18, 18), "3");   // batch header
    // The same tiOutro gives two codes in one file, so the headers and segment Q cannot share one
    // conversion.
    EXPECT_EQ(Pos(linhas[7], 18, 18), "9");   // third title's payer (tiOutro) in its segment Q
}

TEST(Banco104Remessa240, DiasDeProtestoQueNaoCabemSaoRecusados) {
    TBolCobranca lote = Lote240();
    // 120 days need three digits and the field has two. The title is refused instead of being
    // written with a shortened number of days.
    lote.Titulos[1].DataProtesto = lote.Titulos[1].DataVencimento + 120;
    std::vector<std::string> linhas;
    const std::string m = Mensagem([&] { Caixa()->GerarRemessa(lote, linhas); });
    // Only the field's label and the offending value are looked for, which leaves the rest of the
    // wording free to change.
    EXPECT_NE(m.find("Dias para protesto"), std::string::npos) << m;
    EXPECT_NE(m.find("120"), std::string::npos) << m;
    // 99 days still fit.
    lote.Titulos[1].DataProtesto = lote.Titulos[1].DataVencimento + 99;
    ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
    // Position 221 holds the protest code "1", and 222 and 223 the days, "99", the largest count
    // that fits.
    EXPECT_EQ(Pos(linhas[4], 221, 223), "199");
}

TEST(Banco104Remessa240, NossoNumeroQueNaoCabeEhRecusado) {
    TBolCobranca lote = Lote240();
    // 18 digits: more than the 17 of a Caixa own number, whose last 11 the layout keeps.
    lote.Titulos[2].NossoNumero = "140000000000001234";
    std::vector<std::string> linhas;
    const std::string m = Mensagem([&] { Caixa()->GerarRemessa(lote, linhas); });
    EXPECT_NE(m.find("Nosso número"), std::string::npos) << m;
}

// The remittances keep the last digits of the 17-digit own number: 11 in segment P (47-57),
// 10 in the CNAB 400 detail (63-72), followed there by the check digit over all 17 (73).
struct CasoNossoNumeroRemessa {
    const char* nossoNumero;
    const char* segmentoP;    // 47-57
    const char* detalhe400;   // 63-72
    const char* digito;       // 73
};
// One table serves both layouts: the CNAB 240 test reads segmentoP, the CNAB 400 test detalhe400
// and digito. A new row therefore has to fill in all four strings.
const CasoNossoNumeroRemessa kNossoNumeroRemessa[] = {
    // "14" and 15 digits. Check digit, weights 2..9 from the right: 3*2 + 2*3 + 1*4 + 4*9 + 1*2 = 54,
    // 54 mod 11 = 10, 11 - 10 = 1.
    {"14000000000000123", "00000000123", "0000000123", "1"},
    // 5*2 + 4*3 + 3*4 + 2*5 + 1*6 + 0*7 + 9*8 + 8*9 + 7*2 + 6*3 + 5*4 + 4*5 + 3*6 + 2*7 + 1*8 + 4*9
    // + 1*2 = 344, 344 mod 11 = 3, 11 - 3 = 8.
    {"14123456789012345", "56789012345", "6789012345", "8"},
    // A short own number is zero-filled as before: "1002" is 2, 0, 0, 1 from the right,
    // 2*2 + 1*5 = 9, 11 - 9 = 2.
    {"1002", "00000001002", "0000001002", "2"},
    // Surplus leading zeros are no digits of the own number.
    {"000014000000000000123", "00000000123", "0000000123", "1"},
};

TEST(Banco104Remessa240, NossoNumeroDeDezesseteDigitos) {
    for (const auto& c : kNossoNumeroRemessa) {
        TBolCobranca lote = Lote240();
        lote.Titulos[2].NossoNumero = c.nossoNumero;
        std::vector<std::string> linhas;
        ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas)) << c.nossoNumero;
        ASSERT_EQ(linhas.size(), 10u);
        // Position 14 carries the segment letter. Checking it first makes sure that 47 to 57 are
        // read from a segment P and not from another record.
        EXPECT_EQ(Pos(linhas[6], 14, 14), "P");
        EXPECT_EQ(Pos(linhas[6], 47, 57), c.segmentoP) << c.nossoNumero;
    }
}

TEST(Banco104Remessa240, CodigosDeMovimento) {
    struct Caso {
        TTipoOcorrencia tipo;
        const char* codigo;
    };
    // Waiving interest and changing the payer's name or address share the code "31", so the
    // occurrence cannot be recovered from the code alone.
    const Caso casos[] = {
        {toRemessaRegistrar, "01"},          {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "04"}, {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"},  {toRemessaConcederDesconto, "07"},
        {toRemessaCancelarDesconto, "08"},   {toRemessaProtestar, "09"},
        {toRemessaCancelarInstrucaoProtesto, "10"}, {toRemessaDispensarJuros, "31"},
        {toRemessaAlterarNomeEnderecoSacado, "31"},
    };
    for (const Caso& c : casos) {
        TBolCobranca lote = Lote240();
        lote.Titulos[0].TipoOcorrencia = c.tipo;
        std::vector<std::string> linhas;
        ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
        EXPECT_EQ(Pos(linhas[2], 16, 17), c.codigo) << c.tipo;
        // Segment Q repeats the movement code of its segment P; both lines of a title have to
        // agree.
        EXPECT_EQ(Pos(linhas[3], 16, 17), c.codigo) << c.tipo;
    }
    // Two characters are compared at once, positions 61 and 62, because each kind of issue decides
    // both of them.
    const std::pair<TEmissaoBoleto, const char*> emissoes[] = {
        {ebBancoEmite, "11"}, {ebClienteEmite, "22"}, {ebBancoReemite, "41"}, {ebBancoNaoReemite, "52"}};
    for (const auto& [emissao, codigo] : emissoes) {
        TBolCobranca lote = Lote240();
        lote.Titulos[0].EmissaoBoleto = emissao;
        std::vector<std::string> linhas;
        ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
        EXPECT_EQ(Pos(linhas[2], 61, 62), codigo);
    }
}

TEST(Banco104Remessa240, Recusas) {
    std::vector<std::string> linhas;
    TBolCobranca vazio;
    // The layout is set so that the empty list is what gets refused; with laOutro the rule would
    // just return false.
    vazio.LayoutArquivo = laCNAB240;
    EXPECT_EQ(Mensagem([&] { Caixa()->GerarRemessa(vazio, linhas); }), "Não há títulos para gerar remessa");

    TBolCobranca lote = Lote240();
    // An occurrence that exists as a remittance type but has no Caixa code. The message quotes
    // both numbers as the title holds them, "1003" and "ABC-3", without zero filling.
    lote.Titulos[2].TipoOcorrencia = toRemessaDebitarEmConta;
    EXPECT_EQ(Mensagem([&] { Caixa()->GerarRemessa(lote, linhas); }),
              "Ocorrência inválida em remessa - Nosso número: 1003 / Seu número: ABC-3");
    // The headers and the earlier titles' segments were written before the refusal.
    EXPECT_EQ(linhas.size(), 6u);

    lote = Lote240();
    // An occurrence that belongs to return files is refused in a remittance with the same message
    // as an unsupported one.
    lote.Titulos[0].TipoOcorrencia = toRetornoLiquidado;
    EXPECT_EQ(Mensagem([&] { Caixa()->GerarRemessa(lote, linhas); }),
              "Ocorrência inválida em remessa - Nosso número: 1001 / Seu número: 1001");

    lote = Lote240();
    // The cast produces a value outside the four kinds of issue that have a code, which the rule
    // must refuse instead of writing some default.
    lote.Titulos[1].EmissaoBoleto = static_cast<TEmissaoBoleto>(7);
    EXPECT_EQ(Mensagem([&] { Caixa()->GerarRemessa(lote, linhas); }),
              "Identificação inválida de emissão de boleto em remessa - Nosso número: 1002 / Seu número: 1002");

    lote = Lote240();
    // The bank is checked for each title, not just for the first one, from which the headers take
    // the beneficiary. The CNAB 400 layout words this refusal differently, so the two expected
    // texts are not interchangeable.
    lote.Titulos[1].Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("341");
    EXPECT_EQ(Mensagem([&] { Caixa()->GerarRemessa(lote, linhas); }),
              "O título (Nosso Número: 1002) não pertence ao banco 104 (Caixa Econ. Federal)");
}

// ---------------------------------------------------------------------------
// CNAB 400 remittance
// ---------------------------------------------------------------------------

TBolCobranca Lote400() {
    // Gives four lines: 0 header, 1 and 2 one detail for each title, 3 trailer. As with Lote240,
    // the reference file and the indices in the tests depend on this content.
    TBolCobranca lote;
    lote.LayoutArquivo = laCNAB400;
    lote.DataArquivo = Dia(2026, 12, 17);
    lote.NumeroArquivo = 42;

    TBolTitulo t1 = TituloCaixa("1001");
    t1.SeuNumero = "NF-1001/1";
    // The wallet is written as "1" here and as "01" in the second title, so that both spellings go
    // through the generator.
    t1.Carteira = "1";
    t1.Instrucoes = {"Protestar", "Multa 2%"};
    t1.TipoOcorrencia = toRemessaBaixar;   // always written as "01"
    t1.ValorDocumento = Reais(150000);
    t1.DataDocumento = Dia(2026, 12, 17);
    t1.ValorMoraJuros = Reais(41);         // interest, discount and rebate are not written
    t1.ValorDesconto = Reais(100);
    t1.DataDesconto = Dia(2027, 1, 10);
    t1.ValorAbatimento = Reais(200);
    PreencherSacadoJose(t1.Sacado.Editar());
    lote.Titulos.Add(t1);

    TBolTitulo t2 = TituloCaixa("1002");
    // 29 characters, longer than both fields that receive it: DetalhesDoLayout expects it cut to
    // 25 in one and to 10 in the other.
    t2.SeuNumero = "PEDIDO-2026-000123-PARCELA-01";
    t2.Carteira = "01";
    t2.DataVencimento = Dia(2027, 1, 20);
    t2.ValorDocumento = Reais(25075);
    t2.DataDocumento = Dia(2026, 12, 17);
    PreencherSacadoAcougue(t2.Sacado.Editar());
    lote.Titulos.Add(t2);
    return lote;
}

TEST(Banco104Remessa400, IgualAoArquivoDeReferencia) {
    TBolCobranca lote = Lote400();
    std::vector<std::string> linhas;
    ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
    const std::string esperado = ArquivoDeTeste("golden/remessa_104_cnab400.txt");
    ConferirLinhasCRLF(esperado, 400, 4);
    CompararLinhas(linhas, qk::SplitLines(esperado));
    // As in the CNAB 240 test, the joined text is compared too, because it includes the line ends.
    EXPECT_EQ(qk::JoinLinesCRLF(linhas), esperado);
}

TEST(Banco104Remessa400, LoteGravaOArquivo) {
    RegistrarBancos();
    TBolCobranca lote = Lote400();
    const qk::testing::TestDir pasta;
    const auto caminho = pasta.Path() / "remessa_104_400.txt";
    lote.NomeArquivo = caminho.string();
    // Goes through the batch, which finds the rule and writes the file, while the test above calls
    // the rule directly; both have to give the same bytes.
    ASSERT_TRUE(lote.GerarRemessa());
    const std::string gravado = qk::ReadFileBytes(caminho.string());
    std::filesystem::remove(caminho);
    EXPECT_EQ(gravado, ArquivoDeTeste("golden/remessa_104_cnab400.txt"));
}

// Written title by title, holding none, the file is the same; a title of another bank stops it
// and nothing is left.
TEST(Banco104Remessa400, EmFluxoIgualAoArquivoDeReferencia) {
    ConferirRemessaEmFluxo(Lote400(), "golden/remessa_104_cnab400.txt");
    TBolCobranca outro = Lote400();
    // The second title is the foreign one, so the header and a valid detail have already been
    // processed when the refusal comes.
    outro.Titulos[1].Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("1");
    ConferirRemessaEmFluxo(outro, "", "Titulo não pertence ao banco 104 - Caixa Econ. Federal");

    TBolCobranca semLayout = Lote400();
    semLayout.LayoutArquivo = laOutro;
    // An unsupported layout is no error in this path either: nothing is generated, the message is
    // empty and no partial file stays behind.
    const RemessaFeitaEmFluxo nada = RemessaEmFluxoDe(semLayout);
    EXPECT_EQ(nada.erro, "");
    EXPECT_FALSE(nada.gerada);
    EXPECT_EQ(nada.arquivo, "");
    EXPECT_TRUE(nada.sobras.empty());
}

TEST(Banco104Remessa400, DetalhesDoLayout) {
    TBolCobranca lote = Lote400();
    // tiOutro is set on the beneficiary of one title and on the payer of the other, so each of the
    // two "03" checks below looks at its own detail line.
    lote.Titulos[0].Cedente.Editar().TipoInscricao = tiOutro;
    lote.Titulos[1].Sacado.Editar().TipoInscricao = tiOutro;
    std::vector<std::string> linhas;
    ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas));
    EXPECT_EQ(Pos(linhas[1], 2, 3), "03");
    EXPECT_EQ(Pos(linhas[2], 219, 220), "03");
    // The first title asks for a write-off, so "01" here shows that the occurrence is not taken
    // from the title.
    EXPECT_EQ(Pos(linhas[1], 109, 110), "01");
    // 58 positions: an amount of 13, a date of 6 and three more amounts of 13. The first title
    // does have interest, a discount with its date and a rebate, so the zeros show that these
    // values are held back and not merely absent.
    EXPECT_EQ(Pos(linhas[1], 161, 218), std::string(13, '0') + "000000" + std::string(39, '0'));
    EXPECT_EQ(Pos(linhas[2], 38, 62), "PEDIDO-2026-000123-PARCEL");
    EXPECT_EQ(Pos(linhas[2], 111, 120), "PEDIDO-202");
    // The instructions are put in capitals, joined by two blanks and filled up to the 30
    // characters of the field: 9 + 2 + 8 + 11.
    EXPECT_EQ(Pos(linhas[1], 77, 106), "PROTESTAR  MULTA 2%           ");
}

TEST(Banco104Remessa400, NossoNumeroDeDezesseteDigitos) {
    for (const auto& c : kNossoNumeroRemessa) {
        TBolCobranca lote = Lote400();
        lote.Titulos[1].NossoNumero = c.nossoNumero;
        std::vector<std::string> linhas;
        ASSERT_TRUE(Caixa()->GerarRemessa(lote, linhas)) << c.nossoNumero;
        ASSERT_EQ(linhas.size(), 4u);
        EXPECT_EQ(Pos(linhas[2], 63, 72), c.detalhe400) << c.nossoNumero;
        // The digit is calculated over all 17 digits, not over the ten written before it. For
        // "14123456789012345" it is 8, although only "6789012345" is visible in the line.
        EXPECT_EQ(Pos(linhas[2], 73, 73), c.digito) << c.nossoNumero;
    }
    // More than 17 significant digits is not a Caixa own number.
    TBolCobranca lote = Lote400();
    lote.Titulos[1].NossoNumero = "140000000000001234";
    std::vector<std::string> linhas;
    const std::string m = Mensagem([&] { Caixa()->GerarRemessa(lote, linhas); });
    EXPECT_NE(m.find("Nosso número"), std::string::npos) << m;
}

TEST(Banco104Remessa400, TituloDeOutroBanco) {
    TBolCobranca lote = Lote400();
    lote.Titulos[1].Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("1");
    std::vector<std::string> linhas;
    // The exact text matters: this layout begins with "Titulo" without an accent, unlike the CNAB
    // 240 refusal.
    EXPECT_EQ(Mensagem([&] { Caixa()->GerarRemessa(lote, linhas); }),
              "Titulo não pertence ao banco 104 - Caixa Econ. Federal");
    EXPECT_EQ(linhas.size(), 2u);   // header and the first detail
}

// ---------------------------------------------------------------------------
// Return files
// ---------------------------------------------------------------------------

std::string CaminhoRetorno(const std::string& nome) { return CaminhoDeTeste("retornos/" + nome); }

// The return tests pick lines from this list by index. In the CNAB 240 file, 0 and 1 are the
// headers, 2 and 3 a segment T and its U, 4 the segment Y, 5 and 6 the next T and U, 7 a T alone,
// 8 and 9 the trailers.
std::vector<std::string> Linhas(const std::string& nome) {
    return qk::SplitLines(qk::ReadFileBytes(CaminhoRetorno(nome)));
}

// Overwrites a field in a copy of the line. p counts from 1, as the layouts do, so Trocar(linha,
// 16, "06") changes the offsets 15 and 16. The line keeps its length as long as the text ends
// inside it, which matters because the readers refuse other record sizes.
std::string Trocar(std::string linha, size_t p, const std::string& texto) {
    linha.replace(p - 1, texto.size(), texto);
    return linha;
}

// The numbers are expected as they stand in the file, leading zeros included: the agency with 5
// digits, the account with 12, the beneficiary code with 16. The CNAB 400 file gives the same
// agency with 4 and the same account with 11, so values of the two layouts cannot be compared as
// text.
void ConferirCedenteDoArquivo240(const TBolTitulo& t) {
    EXPECT_EQ(t.Cedente->TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente->NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(t.Cedente->CodigoCedente, "0000000000123456");
    EXPECT_EQ(t.Cedente->Nome, "FRIGORIFICO BOA CARNE LTDA");
    EXPECT_EQ(t.Cedente->ContaBancaria->Banco.Codigo(), "104");
    EXPECT_EQ(t.Cedente->ContaBancaria->CodigoAgencia, "01234");
    EXPECT_EQ(t.Cedente->ContaBancaria->DigitoAgencia, "5");
    EXPECT_EQ(t.Cedente->ContaBancaria->NumeroConta, "000000098766");
    EXPECT_EQ(t.Cedente->ContaBancaria->DigitoConta, "4");
}

TEST(Banco104Retorno240, LeOsTitulosDoArquivo) {
    RegistrarBancos();
    TBolCobranca lote;
    // A title left from before the reading; the count of 3 below shows that a successful reading
    // replaces the list instead of adding to it.
    lote.Titulos.Add(TituloCaixa("antigo"));
    lote.NomeArquivo = CaminhoRetorno("retorno_104_cnab240.ret");
    ASSERT_TRUE(lote.LerRetorno());
    EXPECT_EQ(lote.LayoutArquivo, laCNAB240);
    EXPECT_EQ(lote.DataArquivo, Dia(2026, 12, 18));
    EXPECT_EQ(lote.NumeroArquivo, 43);
    // T+U, a segment Y (adds nothing), T+U, T without U.
    ASSERT_EQ(lote.Titulos.Count(), 3);

    const TBolTitulo& pago = lote.Titulos[0];
    ConferirCedenteDoArquivo240(pago);
    EXPECT_EQ(pago.TipoOcorrencia, toRetornoLiquidado);
    // The two numbers come from fields of different widths, 10 digits here and 11 for SeuNumero,
    // and neither loses its zeros.
    EXPECT_EQ(pago.NossoNumero, "0000001001");
    EXPECT_EQ(pago.SeuNumero, "00000001001");
    EXPECT_EQ(pago.DataVencimento, Dia(2027, 1, 15));
    EXPECT_EQ(pago.ValorDocumento, Reais(150000));
    EXPECT_EQ(pago.Sacado->TipoInscricao, tiPessoaFisica);
    // The payer's number has 15 digits in this layout, one more than the beneficiary's, so a CPF
    // of 11 digits arrives with four zeros in front.
    EXPECT_EQ(pago.Sacado->NumeroCPFCGC, "000012345678909");
    EXPECT_EQ(pago.Sacado->Nome, "JOSE DA SILVA");
    EXPECT_EQ(pago.ValorDespesaCobranca, Reais(250));
    // The reason field keeps its ten characters even when blank, while the names are trimmed. Code
    // that tests for a rejection must not rely on an empty string.
    EXPECT_EQ(pago.MotivoRejeicaoComando, "          ");
    EXPECT_EQ(pago.ValorMoraJuros, Reais(41));
    EXPECT_EQ(pago.ValorDesconto, Reais(0));
    EXPECT_EQ(pago.ValorOutrosCreditos, Reais(100));
    EXPECT_EQ(pago.DataCredito, Dia(2026, 12, 20));

    // Registered, not paid: a credit date of zeros is no date.
    const TBolTitulo& aberto = lote.Titulos[1];
    ConferirCedenteDoArquivo240(aberto);
    EXPECT_EQ(aberto.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(aberto.NossoNumero, "0000001002");
    EXPECT_EQ(aberto.ValorDocumento, Reais(25075));
    EXPECT_EQ(aberto.Sacado->TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(aberto.Sacado->Nome, "ACOUGUE IRMAOS RIBEIRO COMERCIO DE CARNE");
    EXPECT_EQ(aberto.DataCredito, 0.0);

    // Refused, with no segment U: nothing of the earlier titles.
    const TBolTitulo& recusado = lote.Titulos[2];
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoRegistroRecusado);   // code 30
    // The fields below, from the interest to the credit date, are filled by segment U for a paid
    // title; without one they have to stay zero.
    EXPECT_EQ(recusado.NossoNumero, "0000001003");
    EXPECT_EQ(recusado.SeuNumero, "000000ABC-3");
    EXPECT_EQ(recusado.Sacado->TipoInscricao, tiOutro);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, "09        ");
    EXPECT_EQ(recusado.ValorMoraJuros, Reais(0));
    EXPECT_EQ(recusado.ValorOutrosCreditos, Reais(0));
    EXPECT_EQ(recusado.DataCredito, 0.0);
}

TEST(Banco104Retorno240, TabelaDeOcorrencias) {
    // Several codes lead to one type: "03" and "30" are both refusals, "06" and "17" both
    // payments. The last two rows are codes without a meaning of their own here, which are read as
    // other occurrences and do not stop the file.
    const std::pair<const char*, TTipoOcorrencia> casos[] = {
        {"02", toRetornoRegistroConfirmado},
        {"03", toRetornoRegistroRecusado},
        {"06", toRetornoLiquidado},
        {"09", toRetornoBaixado},
        {"12", toRetornoRecebimentoInstrucaoConcederAbatimento},
        {"13", toRetornoRecebimentoInstrucaoCancelarAbatimento},
        {"14", toRetornoRecebimentoInstrucaoAlterarVencimento},
        {"17", toRetornoLiquidado},
        {"19", toRetornoRecebimentoInstrucaoProtestar},
        {"20", toRetornoRecebimentoInstrucaoSustarProtesto},
        {"23", toRetornoEncaminhadoACartorio},
        {"24", toRetornoRetiradoDeCartorio},
        {"25", toRetornoProtestado},
        {"26", toRetornoComandoRecusado},
        {"27", toRetornoRecebimentoInstrucaoAlterarDados},
        {"28", toRetornoDebitoTarifas},
        {"30", toRetornoRegistroRecusado},
        {"36", toRetornoRecebimentoInstrucaoConcederDesconto},
        {"37", toRetornoRecebimentoInstrucaoCancelarDesconto},
        {"43", toRetornoProtestoOuSustacaoEstornado},
        {"44", toRetornoBaixaOuLiquidacaoEstornada},
        {"45", toRetornoDadosAlterados},
        {"01", toRetornoOutrasOcorrencias},
        {"99", toRetornoOutrasOcorrencias},
    };
    const auto base = Linhas("retorno_104_cnab240.ret");
    for (const auto& [codigo, tipo] : casos) {
        // The smallest file with one title: both headers, one segment T with its code replaced in
        // positions 16 and 17, and both trailers. No segment U is needed for the occurrence.
        std::vector<std::string> l{base[0], base[1], Trocar(base[2], 16, codigo), base[8], base[9]};
        TBolCobranca lote;
        ASSERT_TRUE(Caixa()->LerRetorno(lote, Vistas(l)));
        ASSERT_EQ(lote.Titulos.Count(), 1);
        EXPECT_EQ(lote.Titulos[0].TipoOcorrencia, tipo) << codigo;
    }
}

TEST(Banco104Retorno240, SegmentoUSemTNaoCriaTitulo) {
    const auto base = Linhas("retorno_104_cnab240.ret");
    // The file's own lines without the first segment T: a U and a Y follow the batch header
    // directly. A segment U completes the title that a T has opened, so with none open it is
    // passed over, and the reading still succeeds.
    std::vector<std::string> l{base[0], base[1], base[3], base[4], base[8], base[9]};
    TBolCobranca lote;
    ASSERT_TRUE(Caixa()->LerRetorno(lote, Vistas(l)));
    EXPECT_EQ(lote.Titulos.Count(), 0);
}

TEST(Banco104Retorno240, Recusas) {
    const auto base = Linhas("retorno_104_cnab240.ret");
    TBolCobranca lote;
    lote.NomeArquivo = "ret.txt";
    // All attempts use the same lote, so the checks of LayoutArquivo between them show how far the
    // previous attempt got. Each attempt spoils one thing only, which ties each message to its own
    // check.
    auto ler = [&](std::vector<std::string> l) { return Mensagem([&] { Caixa()->LerRetorno(lote, Vistas(l)); }); };
    EXPECT_EQ(ler({}), "O retorno está vazio. Não há dados para processar");
    // The length of the record decides the layout; 239 fits neither, so LayoutArquivo is still
    // laOutro afterwards.
    EXPECT_EQ(ler({base[0].substr(0, 239), base[1], base[9]}), "Tamanho de registro inválido: 239");
    EXPECT_EQ(lote.LayoutArquivo, laOutro);
    EXPECT_EQ(ler({Trocar(base[0], 143, "1"), base[1], base[9]}),
              "ret.txt não é um arquivo de retorno de cobrança com layout CNAB240");
    // The layout is set as soon as the length is recognised, before the header is examined, and it
    // stays set when the header is refused.
    EXPECT_EQ(lote.LayoutArquivo, laCNAB240);
    EXPECT_EQ(ler({Trocar(base[0], 1, "341"), base[1], base[9]}),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    EXPECT_EQ(ler({Trocar(base[0], 8, "1"), base[1], base[9]}),
              "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");
    // The "R" in position 9 marks a remittance batch. The file header is in order here, so this is
    // caught only at the batch header.
    EXPECT_EQ(ler({base[0], Trocar(base[1], 9, "R01"), base[9]}), "Este não é um lote de retorno de cobrança");
}

TEST(Banco104Retorno, LeitoresConferemOTamanho) {
    // Calls the two layout readers directly, past the choice by record length in LerRetorno. They
    // must therefore check the size themselves and leave LayoutArquivo alone when they refuse.
    TBolBanco104 caixa;
    TBolCobranca lote;
    const std::string l400(400, '0'), l240(240, '0');
    EXPECT_EQ(Mensagem([&] { caixa.LerRetornoCNAB240(lote, {l400, l400, l400}); }),
              "Tamanho de registro diferente de 240 bytes. Tamanho = 400 bytes");
    EXPECT_EQ(lote.LayoutArquivo, laOutro);
    EXPECT_EQ(Mensagem([&] { caixa.LerRetornoCNAB400(lote, {l240, l240, l240}); }),
              "Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes");
    EXPECT_EQ(Mensagem([&] { caixa.LerRetornoCNAB400(lote, {}); }),
              "O retorno está vazio. Não há dados para processar");
}

TEST(Banco104Retorno240, DataInvalidaParaALeitura) {
    const auto base = Linhas("retorno_104_cnab240.ret");
    // 31 February in segment U's ddmmyyyy field. Zeros mean no date, but an impossible date raises
    // a conversion error and is not quietly taken as empty.
    std::vector<std::string> l{base[0], base[1], base[2], Trocar(base[3], 146, "31022027"), base[8], base[9]};
    TBolCobranca lote;
    EXPECT_THROW(Caixa()->LerRetorno(lote, Vistas(l)), qk::EConvertError);
    // The same for an amount: one letter among the 15 digits of segment T is enough to stop the
    // reading.
    l = {base[0], base[1], Trocar(base[2], 82, "00000000000A000"), base[8], base[9]};
    EXPECT_THROW(Caixa()->LerRetorno(lote, Vistas(l)), qk::EConvertError);
}

TEST(Banco104Retorno400, LeOsTitulosDoArquivo) {
    RegistrarBancos();
    TBolCobranca lote;
    lote.NomeArquivo = CaminhoRetorno("retorno_104_cnab400.ret");
    ASSERT_TRUE(lote.LerRetorno());
    EXPECT_EQ(lote.LayoutArquivo, laCNAB400);
    EXPECT_EQ(lote.DataArquivo, Dia(2026, 12, 18));
    EXPECT_EQ(lote.NumeroArquivo, 44);
    // Header, two details, a "9" line before the end (skipped), a detail, the trailer.
    ASSERT_EQ(lote.Titulos.Count(), 3);

    const TBolTitulo& pago = lote.Titulos[0];
    EXPECT_EQ(pago.Cedente->TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(pago.Cedente->NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(pago.Cedente->Nome, "FRIGORIFICO BOA CARNE LTDA");
    EXPECT_EQ(pago.Cedente->ContaBancaria->Banco.Codigo(), "104");
    EXPECT_EQ(pago.Cedente->ContaBancaria->CodigoAgencia, "1234");
    EXPECT_EQ(pago.Cedente->ContaBancaria->NumeroConta, "00000098766");
    EXPECT_EQ(pago.Cedente->ContaBancaria->DigitoConta, "4");
    // Text fields of this layout keep their trailing blanks, here to 25 characters and in the
    // payer's name to 30, while the beneficiary's name is trimmed. Comparing them with the number
    // sent needs a trim first.
    EXPECT_EQ(pago.SeuNumero, "NF-1001/1                ");
    EXPECT_EQ(pago.NossoNumero, "0000001001");
    EXPECT_EQ(pago.TipoOcorrencia, toRetornoLiquidado);   // 021
    // This layout puts the three-digit occurrence code itself in the reason field, so an unknown
    // occurrence can still be identified.
    EXPECT_EQ(pago.MotivoRejeicaoComando, "021");
    EXPECT_EQ(pago.Carteira, "01");
    EXPECT_EQ(pago.ValorDocumento, Reais(150000));
    EXPECT_EQ(pago.ValorDespesaCobranca, Reais(250));
    EXPECT_EQ(pago.ValorMoraJuros, Reais(41));
    EXPECT_EQ(pago.ValorOutrosCreditos, Reais(100));   // "  0000000100 " trimmed
    EXPECT_EQ(pago.DataCredito, Dia(2026, 12, 20));
    EXPECT_EQ(pago.Sacado->Nome, "JOSE DA SILVA                 ");

    const TBolTitulo& aberto = lote.Titulos[1];
    EXPECT_EQ(aberto.NossoNumero, "0000001002");
    EXPECT_EQ(aberto.TipoOcorrencia, toRetornoRegistroConfirmado);   // 001
    EXPECT_EQ(aberto.ValorDocumento, Reais(25075));
    EXPECT_EQ(aberto.DataCredito, 0.0);

    const TBolTitulo& recusado = lote.Titulos[2];
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoRegistroRecusado);   // 099
    EXPECT_EQ(recusado.MotivoRejeicaoComando, "099");
    EXPECT_EQ(recusado.DataCredito, 0.0);   // blank credit date
    EXPECT_EQ(recusado.ValorMoraJuros, Reais(0));
}

// The titles of a return file share the beneficiary that the file names, and an edit of one
// title's beneficiary stays in that title.
TEST(Banco104Retorno, TitulosDoArquivoCompartilhamOCedente) {
    RegistrarBancos();
    for (const char* nome : {"retorno_104_cnab240.ret", "retorno_104_cnab400.ret"}) {
        TBolCobranca lote;
        lote.NomeArquivo = CaminhoRetorno(nome);
        ASSERT_TRUE(lote.LerRetorno()) << nome;
        // Must be fatal: the lines below read the titles 0 and 1, and with a single title the loop
        // would check nothing.
        ASSERT_GE(lote.Titulos.Count(), 2) << nome;
        for (int i = 1; i < lote.Titulos.Count(); ++i)
            EXPECT_TRUE(lote.Titulos[i].Cedente.CompartilhadoCom(lote.Titulos[0].Cedente)) << nome << " " << i;
        // Each title has its own payer, so sharing must be limited to the beneficiary.
        EXPECT_FALSE(lote.Titulos[1].Sacado.CompartilhadoCom(lote.Titulos[0].Sacado)) << nome;
        // Comes after the sharing checks because Editar gives title 0 a beneficiary of its own and
        // so ends the sharing they test for.
        lote.Titulos[0].Cedente.Editar().Nome = "OUTRO";
        EXPECT_EQ(lote.Titulos[1].Cedente->Nome, "FRIGORIFICO BOA CARNE LTDA") << nome;
    }
}

// An amount field that the number conversion would read as 9.22337203e16 cents is refused when
// the file is read, before it can reach the collection report; the batch keeps its titles.
TEST(Banco104Retorno400, ValorQueNaoEhSoDigitosEhRecusado) {
    RegistrarBancos();
    auto base = Linhas("retorno_104_cnab400.ret");
    // An exponent, a decimal comma with a blank, a sign and a leading blank: anything other than
    // 13 digits is refused. The field read into ValorOutrosCreditos is more tolerant and has its
    // blanks trimmed.
    const std::string campos[] = {"9,22337203E16", "000001500,00 ", "-000000150000", " 000000150000"};
    for (const std::string& campo : campos) {
        // Trocar writes as many characters as it is given, so a text of another length would also
        // spoil the neighbouring field or leave part of the old amount.
        ASSERT_EQ(campo.size(), 13u);
        std::vector<std::string> l = base;
        l[1] = Trocar(l[1], 153, campo);   // ValorDocumento, 153-165
        const qk::testing::TestDir pasta;
        const auto caminho = pasta.Path() / "retorno_104_valor.ret";
        qk::WriteFileBytes(caminho.string(), qk::JoinLinesCRLF(l));
        TBolCobranca lote;
        lote.NomeArquivo = caminho.string();
        lote.Titulos.Add(TituloCaixa("ANTERIOR"));
        // The message quotes the field exactly, blanks included, so that the bad amount can be
        // found in the file.
        EXPECT_EQ(Mensagem([&] { lote.LerRetorno(); }), "'" + campo + "' não é um valor numérico válido");
        // Removed before the fatal check that follows, which could otherwise leave the loop with
        // the file still there.
        std::filesystem::remove(caminho);
        // Unlike a successful reading, which replaces the list, a failed one has to leave the
        // earlier titles as they were.
        ASSERT_EQ(lote.Titulos.Count(), 1) << campo;
        EXPECT_EQ(lote.Titulos[0].NossoNumero, "ANTERIOR");
    }
}

TEST(Banco104Retorno400, TabelaDeOcorrenciasEDatas) {
    const std::pair<const char*, TTipoOcorrencia> casos[] = {
        {"001", toRetornoRegistroConfirmado}, {"002", toRetornoBaixado},
        {"003", toRetornoAbatimentoConcedido}, {"004", toRetornoAbatimentoCancelado},
        {"005", toRetornoVencimentoAlterado}, {"006", toRetornoDadosAlterados},
        {"012", toRetornoDadosAlterados},     {"020", toRetornoTituloEmSer},
        {"021", toRetornoLiquidado},          {"022", toRetornoLiquidado},
        {"023", toRetornoBaixado},            {"024", toRetornoBaixado},
        {"025", toRetornoProtestado},         {"026", toRetornoEncaminhadoACartorio},
        {"027", toRetornoProtestoSustado},    {"028", toRetornoProtestoOuSustacaoEstornado},
        {"029", toRetornoProtestoOuSustacaoEstornado}, {"030", toRetornoDadosAlterados},
        {"031", toRetornoDebitoTarifas},      {"032", toRetornoDebitoTarifas},
        {"033", toRetornoBaixaOuLiquidacaoEstornada}, {"099", toRetornoRegistroRecusado},
        {"013", toRetornoOutrasOcorrencias},  {"098", toRetornoOutrasOcorrencias},
    };
    const auto base = Linhas("retorno_104_cnab400.ret");
    for (const auto& [codigo, tipo] : casos) {
        // Positions 80 to 82 hold the code. With one detail per file, the title checked below is
        // certain to be the altered one.
        std::vector<std::string> l{base[0], Trocar(base[1], 80, codigo), base.back()};
        TBolCobranca lote;
        ASSERT_TRUE(Caixa()->LerRetorno(lote, Vistas(l)));
        ASSERT_EQ(lote.Titulos.Count(), 1);
        EXPECT_EQ(lote.Titulos[0].TipoOcorrencia, tipo) << codigo;
        // Also holds for "013" and "098", which have no type of their own: the reason field is
        // then the only place where the code survives.
        EXPECT_EQ(lote.Titulos[0].MotivoRejeicaoComando, codigo);
    }
    // Two-digit years: above 69 is 19yy, otherwise 20yy.
    std::vector<std::string> l{base[0], Trocar(base[1], 294, "311299"), Trocar(base[1], 294, "010170"),
                               Trocar(base[1], 294, "311269"), base.back()};
    TBolCobranca lote;
    ASSERT_TRUE(Caixa()->LerRetorno(lote, Vistas(l)));
    // The three details test both sides of the limit: 99 and 70 fall in the 1900s and 69 becomes
    // 2069. The order of the titles is the order of the lines.
    EXPECT_EQ(lote.Titulos[0].DataCredito, Dia(1999, 12, 31));
    EXPECT_EQ(lote.Titulos[1].DataCredito, Dia(1970, 1, 1));
    EXPECT_EQ(lote.Titulos[2].DataCredito, Dia(2069, 12, 31));
}

TEST(Banco104Retorno400, Recusas) {
    const auto base = Linhas("retorno_104_cnab400.ret");
    TBolCobranca lote;
    lote.NomeArquivo = "ret.txt";
    auto ler = [&](std::vector<std::string> l) { return Mensagem([&] { Caixa()->LerRetorno(lote, Vistas(l)); }); };
    EXPECT_EQ(ler({Trocar(base[0], 1, "01REMESSA"), base[1], base.back()}),
              "ret.txt não é um arquivo de retorno de cobrança com layout CNAB400");
    // As with CNAB 240, the layout has already been set from the record length when the header is
    // refused.
    EXPECT_EQ(lote.LayoutArquivo, laCNAB400);
    EXPECT_EQ(ler({Trocar(base[0], 77, "237"), base[1], base.back()}),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    // One blank too many at the end of the header is enough: the length is compared exactly and
    // the line is not trimmed first.
    EXPECT_EQ(ler({base[0] + " ", base[1], base.back()}), "Tamanho de registro inválido: 401");
}

} // namespace
} // namespace qk::bank_slip::banks
