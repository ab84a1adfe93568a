// Banks 341 (Itaú) and 653 (Indusval): slip rules and the CNAB 400 files they share.
#include <filesystem>
#include <gtest/gtest.h>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "platform/core/text_lines.h"
#include "tests/bank_slip_banks/cnab_teste.h"
#include "tests/support/test_dir.h"

namespace qk::bank_slip::banks {
namespace {

using namespace testing;

// RegistrarBancos runs before the lookup because CreateBankRule finds a rule by its registered
// name, such as "TBolBanco341". It runs again on each call, so tests don't depend on one another's
// order. An unknown code throws here with the code in the message, instead of letting a test
// dereference a null pointer.
std::unique_ptr<BankRule> Regra(const std::string& codigo) {
    RegistrarBancos();
    auto r = CreateBankRule("TBolBanco" + codigo);
    if (!r) throw std::runtime_error("regra não registrada: " + codigo);
    return r;
}

// Itaú title of the examples: agency 0123, account 45678-9, portfolio 109.
TBolTitulo TituloItau() {
    // The shared beneficiary data goes in first, so the assignments below win over whatever it
    // sets. The agency, account, portfolio, own number, due date and amount all enter the expected
    // digits and bar codes of the tests, so a change to one of them means recomputing those
    // literals.
    TBolTitulo t;
    PreencherCedente(t.Cedente.Editar());
    TBolContaBancaria& c = t.Cedente.Editar().ContaBancaria.Editar();
    c.Banco.SetCodigo("341");
    c.CodigoAgencia = "0123";
    c.NumeroConta = "45678";
    c.DigitoConta = "9";
    t.Cedente.Editar().CodigoCedente = "45678";
    t.Cedente.Editar().DigitoCodigoCedente = "9";
    t.Carteira = "109";
    t.NossoNumero = "12345678";
    t.DataVencimento = Dia(2027, 1, 15);
    // The amount is given in cents: 123456 is R$ 1.234,56 and appears as "0000123456" in the bar
    // code.
    t.ValorDocumento = Reais(123456);
    return t;
}

// ---------------------------------------------------------------------------
// Slip rules
// ---------------------------------------------------------------------------

TEST(Banco341Boleto, Nome) {
    // The same names are repeated in the refusal messages checked further down ("... ao banco 341
    // - Banco Itaú S.A."), so a new spelling has to be changed there too.
    EXPECT_EQ(Regra("341")->GetNomeBanco(), "Banco Itaú S.A.");
    EXPECT_EQ(Regra("653")->GetNomeBanco(), "Banco Indusval S. A. - Voiter");
}

TEST(Banco341Boleto, DigitoNossoNumero) {
    TBolTitulo t = TituloItau();
    // Modulo 10 over agency 0123, account 45678, portfolio 109, own number 12345678:
    // "01234567810912345678", weights 2,1,2,... from the right, product digits added:
    // 8*2=16->7, 7, 6*2=12->3, 5, 4*2=8, 3, 2*2=4, 1, 9*2=18->9, 0, 1*2=2, 8, 7*2=14->5, 6,
    // 5*2=10->1, 4, 3*2=6, 2, 1*2=2, 0 -> 83; 10 - 3 = 7.
    EXPECT_EQ(Regra("341")->CalcularDigitoNossoNumero(t), "7");
    // The title finds the rule from its own bank code and must agree with the rule called
    // directly. The Regra call above has already filled the registry that this lookup needs.
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "7");
    // Leading zeros of a longer own number are no digits of it.
    t.NossoNumero = "0012345678";
    // Ten characters would not fit the eight-digit field, yet the sum stays 83 and the digit 7.
    // The zeros are therefore dropped before the width is applied, while nine significant digits
    // are refused in the next test.
    EXPECT_EQ(Regra("341")->CalcularDigitoNossoNumero(t), "7");
}

// An own number that is too long must raise an error and not be cut, because a cut number would
// identify another title. FAIL() returns from the test when nothing is thrown, and the catch looks
// only for the field's label, leaving the rest of the wording free.
TEST(Banco341Boleto, NossoNumeroMaiorQueOCampoEhRecusado) {
    TBolTitulo t = TituloItau();
    t.NossoNumero = "123456789";   // nine digits do not fit the bank's eight
    try {
        Regra("341")->GetCampoLivreCodigoBarra(t);
        FAIL() << "esperado erro";
    } catch (const qk::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Nosso número"), std::string::npos) << e.what();
    }
}

TEST(Banco341Boleto, CampoLivreECodigoDeBarras) {
    TBolTitulo t = TituloItau();
    // 109 | 12345678 | 7 (digit above) | 0123 | 45678 | agency+account digit | 000.
    // Agency+account "012345678": 8*2=16->7, 7, 6*2=12->3, 5, 8, 3, 4, 1, 0 -> 38; 10 - 8 = 2.
    EXPECT_EQ(Regra("341")->GetCampoLivreCodigoBarra(t), "1091234567870123456782000");

    // Due 15/01/2027: 692 days after 22/02/2025 (365 + 6 + 306 + 15) -> factor 1692.
    // "3419" "1692" "0000123456" + free field; modulo 11 base 9 of the 43 digits: sum 876,
    // 876 mod 11 = 7 -> general digit 4.
    const TBolCobCodBar cb = t.CodigoBarra();
    // The general digit 4 is the fifth character, between "3419" and the factor "1692". It is
    // computed over the other 43 digits, so it has to be worked out after the free field is
    // complete. The last 25 characters are the free field checked above.
    EXPECT_EQ(cb.Codigo, "34194169200001234561091234567870123456782000");
    // Fields: "341910912" + mod 10 digit 3; "3456787012" + 5; "3456782000" + 5.
    EXPECT_EQ(cb.LinhaDigitavel(), "34191.09123 34567.870125 34567.820005 4 16920000123456");
}

// The five outputs start as "x" so that a field the rule failed to write would show up. The
// bank-use text is stored with blanks around it and must come out trimmed.
TEST(Banco341Boleto, CamposImpressos) {
    TBolTitulo t = TituloItau();
    t.Cedente.Editar().ContaBancaria.Editar().UsoBanco = "  CIP  ";
    std::string ag = "x", nn = "x", cart = "x", esp = "x", uso = "x";
    Regra("341")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    EXPECT_EQ(ag, "0123/45678-9");
    EXPECT_EQ(nn, "109/12345678-7");
    EXPECT_EQ(cart, "109");
    EXPECT_EQ(esp, "DM");
    EXPECT_EQ(uso, "CIP");
}

// Starts from the Itaú title and keeps its agency, due date and amount, so the factor 1692 and the
// value field stay the same. The company code 12345 and the beneficiary code 778899 differ on
// purpose: the first goes into the free field, the second into the printed agency and code, and a
// mix-up between them would be visible.
TBolTitulo TituloIndusval() {
    TBolTitulo t = TituloItau();
    t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("653");
    t.Cedente.Editar().CodigoEmpresaBanco = "12345";
    t.Cedente.Editar().CodigoCedente = "778899";
    t.Cedente.Editar().DigitoCodigoCedente = "1";
    t.Carteira = "1";
    t.NossoNumero = "345";
    return t;
}

TEST(Banco653Boleto, DigitoCampoLivreECodigoDeBarras) {
    TBolTitulo t = TituloIndusval();
    // Modulo 10 over "00000345": 5*2=10->1, 4, 3*2=6 -> 11; 10 - 1 = 9.
    EXPECT_EQ(Regra("653")->CalcularDigitoNossoNumero(t), "9");
    // "30000" | own number 00000345 | company code 00012345 | "0000".
    EXPECT_EQ(Regra("653")->GetCampoLivreCodigoBarra(t), "3000000000345000123450000");
    // "6539" "1692" "0000123456" + free field: modulo 11 base 9 sum 528, 528 mod 11 = 0 ->
    // 11 - 0 = 11, above 9 -> 0, and a general digit 0 is written 1.
    const TBolCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, "65391169200001234563000000000345000123450000");
    // Each of the first three fields ends in its own modulo 10 digit. For "653930000", from the
    // right with weights 2,1,2...: 3*2=6, 9, 3*2=6, 5, 6*2=12->3, sum 29, 10 - 9 = 1. "0000034500"
    // sums 11 and gives 9; "0123450000" sums 15 and gives 5. The lone 1 after them is the general
    // digit.
    EXPECT_EQ(cb.LinhaDigitavel(), "65393.00001 00000.345009 01234.500005 1 16920000123456");
}

TEST(Banco653Boleto, CamposImpressosSemDigito) {
    TBolTitulo t = TituloIndusval();
    std::string ag, nn, cart, esp, uso = "antes";
    Regra("653")->FormatarBoleto(t, ag, nn, cart, esp, uso);
    // The beneficiary code is zero-filled to nine digits here, so 778899 becomes 000778899, and
    // its digit follows the hyphen.
    EXPECT_EQ(ag, "0123/000778899-1");
    EXPECT_EQ(nn, "00000345");   // the printed own number has no check digit
    // The portfolio "1" is zero-filled to three digits.
    EXPECT_EQ(cart, "001");
    EXPECT_EQ(esp, "DM");
    // The caller's "antes" does not survive: the rule overwrites the bank-use text even when it
    // has nothing to print.
    EXPECT_EQ(uso, "");
}

// ---------------------------------------------------------------------------
// CNAB 400 remittance
// ---------------------------------------------------------------------------

// Two Itaú titles: the first without a discount date, the second with discount, IOF and rebate.
TBolCobranca LoteItau() {
    // This lot is the input behind the reference file, so its values must match that file byte by
    // byte. The file date is fixed for the same reason. Tests that need another case alter their
    // own lot after calling this function, not the values here.
    TBolCobranca lote;
    lote.DataArquivo = Dia(2026, 12, 17);
    TBolTitulo t1 = TituloItau();
    t1.SeuNumero = "NF-1001/1";
    t1.NumeroDocumento = "1001";
    t1.TipoOcorrencia = toRemessaRegistrar;
    t1.EspecieDocumento = edDuplicataMercantil;
    t1.AceiteDocumento = adNao;
    t1.DataDocumento = Dia(2026, 12, 17);
    t1.ValorMoraJuros = Reais(41);
    PreencherSacadoJose(t1.Sacado.Editar());
    lote.Titulos.Add(t1);

    TBolTitulo t2 = TituloItau();
    t2.SeuNumero = "NF-1002";
    // A short own number exercises the zero fill: the lot holds "345", while the return file
    // brings back "00000345".
    t2.NossoNumero = "345";
    t2.NumeroDocumento = "1002";
    // The second title asks for a write-off (code 02) and the first for registration (code 01), so
    // the reference file covers two instructions.
    t2.TipoOcorrencia = toRemessaBaixar;
    t2.DataVencimento = Dia(2027, 2, 28);
    t2.ValorDocumento = Reais(9990);
    t2.EspecieDocumento = edRecibo;
    t2.AceiteDocumento = adSim;
    t2.DataDocumento = Dia(2026, 12, 17);
    t2.DataDesconto = Dia(2027, 2, 20);
    t2.ValorDesconto = Reais(150);
    t2.ValorIOF = Reais(38);
    t2.ValorAbatimento = Reais(1000);
    PreencherSacadoAcougue(t2.Sacado.Editar());
    lote.Titulos.Add(t2);
    return lote;
}

TEST(Banco341Remessa, IgualAoArquivoDeReferencia) {
    TBolCobranca lote = LoteItau();
    // The vector starts with a stray line to show that the rule replaces the content instead of
    // appending to it.
    std::vector<std::string> linhas{"lixo"};
    ASSERT_TRUE(Regra("341")->GerarRemessa(lote, linhas));
    const std::string esperado = ArquivoDeTeste("golden/remessa_341_cnab400.txt");
    // The reference file itself is checked first: four lines of 400 columns, for the header, two
    // titles and the trailer. A damaged file then fails here and not as a confusing difference in
    // the output.
    ConferirLinhasCRLF(esperado, 400, 4);
    CompararLinhas(linhas, qk::SplitLines(esperado));
    // The comparison by line points to the place that differs, but works on text already split.
    // Joining with CRLF and comparing the whole content also covers the line ends, including the
    // one after the last line.
    EXPECT_EQ(qk::JoinLinesCRLF(linhas), esperado);
}

TEST(Banco341Remessa, LoteGravaOArquivo) {
    // The lot looks up its bank's rule by itself and no Regra call comes before it, so the
    // registry has to be filled here.
    RegistrarBancos();
    TBolCobranca lote = LoteItau();
    const qk::testing::TestDir pasta;
    const auto caminho = pasta.Path() / "remessa_341.txt";
    lote.NomeArquivo = caminho.string();
    // A return type of movement is set beforehand, and the file must still equal the reference:
    // the value left in this field must not alter a remittance.
    lote.TipoMovimento = tmRetornoTeste;
    ASSERT_TRUE(lote.GerarRemessa());
    const std::string gravado = qk::ReadFileBytes(caminho.string());
    // The bytes are already in gravado, so the file can go before the checks, which work on memory
    // only.
    std::filesystem::remove(caminho);
    ConferirLinhasCRLF(gravado, 400, 4);
    EXPECT_EQ(gravado, ArquivoDeTeste("golden/remessa_341_cnab400.txt"));
}

// Written title by title, holding none, the file is the same; a foreign second title stops it
// and nothing is left.
TEST(Banco341Remessa, EmFluxoIgualAoArquivoDeReferencia) {
    ConferirRemessaEmFluxo(LoteItau(), "golden/remessa_341_cnab400.txt");
    TBolCobranca outro = LoteItau();
    outro.Titulos[1].Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("653");
    ConferirRemessaEmFluxo(outro, "", "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
}

TEST(Banco341Remessa, SequenciaDeTresTitulos) {
    TBolCobranca lote = LoteItau();
    lote.Titulos.Add(lote.Titulos[0]);
    std::vector<std::string> linhas;
    ASSERT_TRUE(Regra("341")->GerarRemessa(lote, linhas));
    // Header, three titles and trailer. The sequence number in 395-400 counts the lines of the
    // file and not the titles, so the header is 000001 and the trailer 000005.
    ASSERT_EQ(linhas.size(), 5u);
    for (size_t i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), 400u);
        EXPECT_EQ(Pos(linhas[i], 395, 400), "00000" + std::to_string(i + 1));
    }
    EXPECT_EQ(Pos(linhas[4], 1, 1), "9");
}

// The two fields are filled on opposite sides. A one-letter state is aligned to the right (" R"),
// while a five-digit postal code gets zeros at the end, 12345 -> 12345000, because zeros in front
// would turn it into another code.
TEST(Banco341Remessa, EnderecoCepEEstadoAjustados) {
    TBolCobranca lote = LoteItau();
    TBolTitulo& t = lote.Titulos[0];
    t.Sacado.Editar().Endereco.SetEstado("R");
    t.Sacado.Editar().Endereco.SetCEP("12345");
    std::vector<std::string> linhas;
    ASSERT_TRUE(Regra("341")->GerarRemessa(lote, linhas));
    EXPECT_EQ(Pos(linhas[1], 327, 334), "12345000");
    EXPECT_EQ(Pos(linhas[1], 350, 351), " R");
}

TEST(Banco653Remessa, CabecalhoComCodigoENomeDoBanco) {
    TBolCobranca lote = LoteItau();
    // Each title has to change bank, since one left at 341 would make the 653 rule refuse the lot.
    for (auto& t : lote.Titulos) t->Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("653");
    std::vector<std::string> linhas;
    ASSERT_TRUE(Regra("653")->GerarRemessa(lote, linhas));
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(Pos(linhas[0], 77, 79), "653");
    // The header has 15 columns for the name, 80-94. "Banco Indusval S. A. - Voiter" is written in
    // capitals and cut after 15 characters, which leaves the blank at the end.
    EXPECT_EQ(Pos(linhas[0], 80, 94), "BANCO INDUSVAL ");
    EXPECT_EQ(Pos(linhas[1], 140, 142), "653");
}

// The bank check covers each title and not just the first, so the foreign one is placed second.
// The message carries the code and name of the rule that refuses, not of the title's bank: an Itaú
// lot given to 653 is answered with the Indusval name.
TEST(Banco341Remessa, TituloDeOutroBancoEhRecusado) {
    TBolCobranca lote = LoteItau();
    lote.Titulos[1].Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("653");
    std::vector<std::string> linhas;
    try {
        Regra("341")->GerarRemessa(lote, linhas);
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
    }
    TBolCobranca lote653 = LoteItau();
    try {
        Regra("653")->GerarRemessa(lote653, linhas);
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "Titulo não pertence ao banco 653 - Banco Indusval S. A. - Voiter");
    }
}

// Granting a discount has no code in this layout, so the rule stops instead of writing a blank or
// default one. The message identifies the title by its numbers as entered, hence "345" without the
// zero fill.
TEST(Banco341Remessa, OcorrenciaSemCodigoEhRecusada) {
    TBolCobranca lote = LoteItau();
    lote.Titulos[1].TipoOcorrencia = toRemessaConcederDesconto;
    std::vector<std::string> linhas;
    try {
        Regra("341")->GerarRemessa(lote, linhas);
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "Ocorrência inválida em remessa - Nosso número: 345 / Seu número: NF-1002");
    }
}

TEST(Banco341Remessa, CodigosDeOcorrenciaEEspecie) {
    struct Caso {
        TTipoOcorrencia ocorrencia;
        const char* codigo;
    };
    const Caso ocorrencias[] = {
        {toRemessaRegistrar, "01"},          {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "04"}, {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"},  {toRemessaAlterarNumeroControle, "08"},
        {toRemessaProtestar, "09"},          {toRemessaCancelarInstrucaoProtesto, "18"},
        {toRemessaDispensarJuros, "47"},
    };
    for (const Caso& c : ocorrencias) {
        // A fresh lot for each case keeps one case from leaking into the next. The first title is
        // linhas[1], because linhas[0] is the header.
        TBolCobranca lote = LoteItau();
        lote.Titulos[0].TipoOcorrencia = c.ocorrencia;
        std::vector<std::string> linhas;
        Regra("341")->GerarRemessa(lote, linhas);
        EXPECT_EQ(Pos(linhas[1], 109, 110), c.codigo) << c.ocorrencia;
    }
    struct CasoEspecie {
        TEspecieDocumento especie;
        const char* codigo;
    };
    // Several kinds share a code: an invoice and a warrant both go out as 99. The kind therefore
    // can't be recovered from the code in general.
    const CasoEspecie especies[] = {
        {edDuplicataMercantialIndicacao, "01"}, {edNotaPromissoriaRural, "02"}, {edNotaSeguro, "03"},
        {edMensalidadeEscolar, "04"},           {edContrato, "06"},             {edCosseguros, "07"},
        {edDuplicataServicoIndicacao, "08"},    {edLetraCambio, "09"},          {edNotaDebito, "13"},
        {edFatura, "99"},                       {edWarrant, "99"},
    };
    for (const CasoEspecie& c : especies) {
        TBolCobranca lote = LoteItau();
        lote.Titulos[0].EspecieDocumento = c.especie;
        std::vector<std::string> linhas;
        Regra("341")->GerarRemessa(lote, linhas);
        EXPECT_EQ(Pos(linhas[1], 148, 149), c.codigo) << c.especie;
    }
}

TEST(Banco341Remessa, ValorMaiorQueOCampoEhRecusado) {
    TBolCobranca lote = LoteItau();
    lote.Titulos[0].Sacado.Editar().NumeroCPFCGC = "123456789012345";   // 15 digits for 14 positions
    std::vector<std::string> linhas;
    try {
        Regra("341")->GerarRemessa(lote, linhas);
        FAIL();
    } catch (const qk::Exception& e) {
        // The message must name the field, so that the user knows which value is too long. Cutting
        // the number to 14 digits would send another person's or company's document.
        EXPECT_NE(std::string(e.what()).find("CPF/CNPJ do sacado"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------------------
// CNAB 400 return
// ---------------------------------------------------------------------------

std::string CaminhoRetorno(const std::string& nome) { return CaminhoDeTeste("retornos/" + nome); }

TEST(Banco341Retorno, LeOsTitulosDoArquivo) {
    // As with the remittance through the lot, the rule is chosen by the lot itself, so the banks
    // must be registered first.
    RegistrarBancos();
    TBolCobranca lote;
    lote.NomeArquivo = CaminhoRetorno("retorno_341_cnab400.ret");
    ASSERT_TRUE(lote.LerRetorno());
    // Layout, type of movement, date and number were not set by the test: reading fills them from
    // the file.
    EXPECT_EQ(lote.LayoutArquivo, laCNAB400);
    EXPECT_EQ(lote.TipoMovimento, tmRetorno);
    EXPECT_EQ(lote.DataArquivo, Dia(2026, 12, 18));
    EXPECT_EQ(lote.NumeroArquivo, 57);
    // Header, two details, a line of another record type, a third detail, trailer.
    ASSERT_EQ(lote.Titulos.Count(), 3);

    const TBolTitulo& pago = lote.Titulos[0];
    EXPECT_EQ(pago.Cedente->TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(pago.Cedente->NumeroCPFCGC, "12345678000195");
    EXPECT_EQ(pago.Cedente->Nome, "FRIGORIFICO BOA CARNE LTDA");
    EXPECT_EQ(pago.Cedente->ContaBancaria->Banco.Codigo(), "341");
    EXPECT_EQ(pago.Cedente->ContaBancaria->CodigoAgencia, "0123");
    EXPECT_EQ(pago.Cedente->ContaBancaria->NumeroConta, "45678");
    EXPECT_EQ(pago.Cedente->ContaBancaria->DigitoConta, "9");
    EXPECT_EQ(pago.Cedente->CodigoCedente, "45678");
    EXPECT_EQ(pago.Cedente->DigitoCodigoCedente, "9");
    // Text fields of the return keep their blanks on the right, as does the payer's name below.
    // Code that matches this against the "NF-1001/1" that was sent has to trim it first.
    EXPECT_EQ(pago.SeuNumero, "NF-1001/1                ");
    EXPECT_EQ(pago.NossoNumero, "12345678");
    EXPECT_EQ(pago.Carteira, "109");   // positions 83-85
    EXPECT_EQ(pago.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(pago.ValorDocumento, Reais(123456));
    EXPECT_EQ(pago.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(pago.ValorDespesaCobranca, Reais(250));
    EXPECT_EQ(pago.ValorMoraJuros, Reais(41));
    EXPECT_EQ(pago.ValorOutrosCreditos, Reais(100));   // "          100" trimmed
    EXPECT_EQ(pago.ValorIOF, Reais(0));
    EXPECT_EQ(pago.DataCredito, Dia(2026, 12, 19));
    EXPECT_EQ(pago.Sacado->TipoInscricao, tiOutro);
    EXPECT_EQ(pago.Sacado->Nome, "JOSE DA SILVA                 ");

    // Registered, not paid yet: credit date of zeros is no date.
    const TBolTitulo& aberto = lote.Titulos[1];
    // The own number comes back with all eight positions, so "345" in the remittance returns as
    // "00000345". A match between the two must allow for the leading zeros.
    EXPECT_EQ(aberto.NossoNumero, "00000345");
    EXPECT_EQ(aberto.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(aberto.ValorDocumento, Reais(9990));
    EXPECT_EQ(aberto.EspecieDocumento, edOutros);   // blank kind
    EXPECT_EQ(aberto.DataCredito, 0.0);

    // Fee debit with a blank credit date.
    const TBolTitulo& tarifa = lote.Titulos[2];
    EXPECT_EQ(tarifa.NossoNumero, "00000999");
    EXPECT_EQ(tarifa.TipoOcorrencia, toRetornoDebitoTarifas);
    EXPECT_EQ(tarifa.EspecieDocumento, edRecibo);
    EXPECT_EQ(tarifa.ValorDespesaCobranca, Reais(180));
    EXPECT_EQ(tarifa.DataCredito, 0.0);
    EXPECT_EQ(tarifa.ValorMoraJuros, Reais(0));   // nothing of the previous titles
}

// Reads the file anew on each call, so a test can alter the lines without affecting others. Index
// 0 is the header, 1 the paid title and back() the trailer.
std::vector<std::string> LinhasRetorno341() {
    return qk::SplitLines(qk::ReadFileBytes(CaminhoRetorno("retorno_341_cnab400.ret")));
}

// Replaces positions p.. of a line.
std::string Trocar(std::string linha, size_t p, const std::string& texto) {
    // p counts from 1, as the file positions do in these tests. Position 109 with "06" overwrites
    // columns 109 and 110. The text has to be as long as the field: a shorter one leaves old
    // characters behind, and one running past the end makes the line longer.
    linha.replace(p - 1, texto.size(), texto);
    return linha;
}

TEST(Banco341Retorno, TabelaDeOcorrencias) {
    struct Caso {
        const char* codigo;
        TTipoOcorrencia tipo;
    };
    // Several codes fold into one type: 06 and 08 are both a payment, 16 and 17 both a refused
    // command. Codes 31, 47 and 99 fall to "other occurrences" instead of stopping the read.
    const Caso casos[] = {
        {"02", toRetornoRegistroConfirmado}, {"03", toRetornoRegistroRecusado},
        {"06", toRetornoLiquidado},          {"08", toRetornoLiquidado},
        {"09", toRetornoBaixado},            {"11", toRetornoTituloEmSer},
        {"12", toRetornoAbatimentoConcedido}, {"13", toRetornoAbatimentoCancelado},
        {"14", toRetornoVencimentoAlterado}, {"16", toRetornoComandoRecusado},
        {"17", toRetornoComandoRecusado},    {"19", toRetornoRecebimentoInstrucaoProtestar},
        {"20", toRetornoRecebimentoInstrucaoSustarProtesto}, {"23", toRetornoEncaminhadoACartorio},
        {"32", toRetornoProtestado},         {"34", toRetornoDespesasProtesto},
        {"45", toRetornoDespesasProtesto},   {"35", toRetornoDespesasSustacaoProtesto},
        {"46", toRetornoDespesasSustacaoProtesto}, {"26", toRetornoDebitoTarifas},
        {"30", toRetornoDebitoTarifas},      {"33", toRetornoDebitoTarifas},
        {"36", toRetornoDebitoTarifas},      {"44", toRetornoDebitoTarifas},
        {"48", toRetornoDebitoTarifas},      {"51", toRetornoDebitoTarifas},
        {"56", toRetornoDebitoTarifas},      {"47", toRetornoOutrasOcorrencias},
        {"31", toRetornoOutrasOcorrencias},  {"99", toRetornoOutrasOcorrencias},
    };
    for (const Caso& c : casos) {
        auto linhas = LinhasRetorno341();
        // The smallest readable file: header, one detail, trailer. The trailer can't be left out,
        // because the last line is not read as a detail. The list on the right is built before the
        // assignment, so linhas can be used on both sides.
        linhas = {linhas[0], Trocar(linhas[1], 109, c.codigo), linhas.back()};
        TBolCobranca lote;
        ASSERT_TRUE(Regra("341")->LerRetorno(lote, Vistas(linhas)));
        ASSERT_EQ(lote.Titulos.Count(), 1);
        EXPECT_EQ(lote.Titulos[0].TipoOcorrencia, c.tipo) << c.codigo;
    }
}

TEST(Banco341Retorno, EspecieDezEhOutros) {
    auto linhas = LinhasRetorno341();
    // Code 10 has no kind of its own and becomes edOutros. The second detail uses 13, the code
    // that the remittance writes for edNotaDebito, to show that higher codes are still recognised.
    linhas = {linhas[0], Trocar(linhas[1], 174, "10"), Trocar(linhas[1], 174, "13"), linhas.back()};
    TBolCobranca lote;
    ASSERT_TRUE(Regra("341")->LerRetorno(lote, Vistas(linhas)));
    ASSERT_EQ(lote.Titulos.Count(), 2);
    EXPECT_EQ(lote.Titulos[0].EspecieDocumento, edOutros);
    EXPECT_EQ(lote.Titulos[1].EspecieDocumento, edNotaDebito);
}

TEST(Banco341Retorno, AnoDeDoisDigitos) {
    auto linhas = LinhasRetorno341();
    // The two dates lie on either side of the century split: year 69 is read as 2069 and year 70
    // as 1970. The fields hold day, month and year, two digits each.
    linhas = {Trocar(linhas[0], 95, "010169"), Trocar(linhas[1], 296, "311270"), linhas.back()};
    TBolCobranca lote;
    ASSERT_TRUE(Regra("341")->LerRetorno(lote, Vistas(linhas)));
    EXPECT_EQ(lote.DataArquivo, Dia(2069, 1, 1));
    EXPECT_EQ(lote.Titulos[0].DataCredito, Dia(1970, 12, 31));
}

TEST(Banco341Retorno, UltimaLinhaNuncaEhDetalhe) {
    auto linhas = LinhasRetorno341();
    linhas = {linhas[0], linhas[1], linhas[2]};   // the third line is a detail but the last one
    TBolCobranca lote;
    ASSERT_TRUE(Regra("341")->LerRetorno(lote, Vistas(linhas)));
    ASSERT_EQ(lote.Titulos.Count(), 1);
    EXPECT_EQ(lote.Titulos[0].NossoNumero, "12345678");
}

// Some blanks are accepted, such as the credit date (no date) and the kind (edOutros). The
// occurrence, the title's value and the file number are required, and a blank there stops the
// read, as does a date that doesn't exist, here day 32.
TEST(Banco341Retorno, DataInvalidaEOcorrenciaEmBrancoParamALeitura) {
    auto linhas = LinhasRetorno341();
    TBolCobranca lote;
    auto ruim = std::vector<std::string>{linhas[0], Trocar(linhas[1], 296, "320126"), linhas.back()};
    EXPECT_THROW(Regra("341")->LerRetorno(lote, Vistas(ruim)), qk::EConvertError);
    ruim = {linhas[0], Trocar(linhas[1], 109, "  "), linhas.back()};
    EXPECT_THROW(Regra("341")->LerRetorno(lote, Vistas(ruim)), qk::EConvertError);
    ruim = {linhas[0], Trocar(linhas[1], 153, "             "), linhas.back()};
    EXPECT_THROW(Regra("341")->LerRetorno(lote, Vistas(ruim)), qk::EConvertError);
    // A blank file number (header 109-113) is no number either.
    ruim = {Trocar(linhas[0], 109, "     "), linhas[1], linhas.back()};
    EXPECT_THROW(Regra("341")->LerRetorno(lote, Vistas(ruim)), qk::EConvertError);
}

TEST(Banco341Retorno, ArquivosRecusados) {
    auto linhas = LinhasRetorno341();
    TBolCobranca lote;
    lote.NomeArquivo = "/tmp/ret.txt";
    // Returns the error text, or "sem erro" when the read goes through, so a missing refusal shows
    // up as a plain difference. The file name set above is only quoted in the messages, since the
    // lines are handed straight to the rule.
    auto mensagem = [&](const std::string& codigo, std::vector<std::string> l) {
        try {
            Regra(codigo)->LerRetorno(lote, Vistas(l));
        } catch (const qk::Exception& e) {
            return std::string(e.what());
        }
        return std::string("sem erro");
    };
    // The empty check has to come before any look at the header, as there is no first line to
    // examine.
    EXPECT_EQ(mensagem("341", {}), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(mensagem("341", {Trocar(linhas[0], 1, "01"), linhas[1], linhas.back()}),
              "/tmp/ret.txt não é um arquivo de retorno de cobrança");
    // The file is a valid return, but its header names 341. The rule for 653 must refuse it with
    // its own code and name.
    EXPECT_EQ(mensagem("653", linhas), "Este não é um retorno de cobrança do banco 653 - Banco Indusval S. A. - Voiter");
    // A 240-column file naming the bank reaches the rule and is refused by the header test.
    const std::string cnab240 = "341" + std::string(237, '0');
    EXPECT_EQ(mensagem("341", {cnab240, cnab240, cnab240}), "/tmp/ret.txt não é um arquivo de retorno de cobrança");

    // The same file with 653 in the header is Indusval's.
    linhas[0] = Trocar(linhas[0], 77, "653");
    TBolCobranca lote653;
    // Only the header's bank code was changed, and the details are as in the Itaú file. That is
    // enough for the 653 rule to accept it, which shows that both banks share one layout.
    ASSERT_TRUE(Regra("653")->LerRetorno(lote653, Vistas(linhas)));
    ASSERT_EQ(lote653.Titulos.Count(), 3);
    EXPECT_EQ(lote653.Titulos[0].Cedente->ContaBancaria->Banco.Codigo(), "653");
}

} // namespace
} // namespace qk::bank_slip::banks
