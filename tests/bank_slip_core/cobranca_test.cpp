// The batch: remittance and return files through a bank rule, and the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include "bank_slip/core/bank_rule.h"
#include "platform/core/datetime.h"
#include "platform/core/text_lines.h"
#include "tests/bank_slip_core/test_rules.h"
#include "tests/support/test_dir.h"

using namespace qk::bank_slip;
namespace fs = std::filesystem;

namespace {

// Each test gets a new fixture, so the rules are registered and dir_ is built again before every
// one. The tests write a file as exact bytes, or fill a batch, run one TBolCobranca operation and
// then check both its answer and what it left behind: the error text, the titles still held, the
// layout and the files in the folder. The bank code picks the behaviour under test, since each
// test rule accepts, refuses or raises in its own way.
class CobrancaTest : public ::testing::Test {
protected:
    // This runs once for each test within one process, so RegistrarRegrasDeTeste has to stand
    // being called again with the same banks.
    void SetUp() override {
        RegistrarRegrasDeTeste();
    }

    std::string Arquivo(const std::string& nome) const { return dir_.File(nome); }

    // The bank is set on the beneficiary's account, and the tests that write files rely on this to
    // reach the rule. The name carries an Í on purpose: it is two bytes in UTF-8 and must come out
    // as the single byte 0xCD, so a remittance written without conversion fails the byte
    // comparison.
    static TBolTitulo Titulo(const std::string& banco, const std::string& nn) {
        TBolTitulo t;
        t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo(banco);
        t.Cedente.Editar().Nome = "FRIGORÍFICO";
        t.NossoNumero = nn;
        return t;
    }

    // A batch that already holds one title, to check that refused files leave it alone.
    static void ComUmTitulo(TBolCobranca& c) {
        TBolTitulo t;
        t.NossoNumero = "ANTERIOR";
        c.Titulos.Add(t);
    }

    // Bytes go out exactly as given, so each test decides its own line ends, encoding and mark.
    static void Gravar(const std::string& caminho, const std::string& bytes) { qk::WriteFileBytes(caminho, bytes); }

    // A 400-column return header naming bank `banco` at positions 77-79.
    static std::string Cabecalho400(const std::string& banco, const std::string& inicio = "02RETORNO01COBRANCA") {
        std::string l = inicio;
        // Padding to 76 characters makes the bank start at position 77, counted from 1. The
        // default opening has 19 characters, so 57 spaces follow it. A longer opening than 76
        // would be cut here, which keeps the bank in place.
        l.resize(76, ' ');
        l += banco;
        l.resize(400, ' ');
        return l;
    }

    // Tests that count directory entries need this folder to hold nothing but what they wrote
    // themselves.
    qk::testing::TestDir dir_{"bolcore"};
};

// An empty batch has no first title to take a bank from; it must stop with its own message and
// before the output file is created.
TEST_F(CobrancaTest, RemessaSemTitulos) {
    TBolCobranca c;
    c.NomeArquivo = Arquivo("rem.txt");
    EXPECT_EQ(Erro([&] { c.GerarRemessa(); }),
              "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    EXPECT_FALSE(fs::exists(c.NomeArquivo));
}

// Two failures with different texts: 999 has no rule at all, while 777 has a rule that does not
// offer the remittance operation.
TEST_F(CobrancaTest, RemessaBancoDesconhecido) {
    TBolCobranca c;
    c.NomeArquivo = Arquivo("rem.txt");
    c.Titulos.Add(Titulo("999", "1"));
    EXPECT_EQ(Erro([&] { c.GerarRemessa(); }),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");
    EXPECT_FALSE(fs::exists(c.NomeArquivo));
    TBolCobranca d;
    d.NomeArquivo = Arquivo("rem.txt");
    d.Titulos.Add(Titulo("777", "1"));
    EXPECT_EQ(Erro([&] { d.GerarRemessa(); }), "A geração de arquivo remessa para o banco 777 não está disponível");
}

// A movement type that is not a remittance is replaced by tmRemessa, while tmRemessaTeste is kept,
// so a caller's request for a test file survives. The expected text is split after \xCD because F
// is a hexadecimal digit and would otherwise be read as part of the escape.
TEST_F(CobrancaTest, RemessaGravaArquivo) {
    TBolCobranca c;
    c.NomeArquivo = Arquivo("rem.txt");
    c.TipoMovimento = tmRetornoTeste;
    c.Titulos.Add(Titulo("001", "11"));
    c.Titulos.Add(Titulo("001", "22"));
    EXPECT_TRUE(c.GerarRemessa());
    EXPECT_EQ(c.TipoMovimento, tmRemessa);
    // Windows-1252 (Í is 0xCD) with CR LF after every line, the last included.
    EXPECT_EQ(qk::ReadFileBytes(c.NomeArquivo), "HFRIGOR\xCD" "FICO\r\nD11\r\nD22\r\nT\r\n");

    // The second run writes over the file left by the first, so an existing file is no obstacle.
    c.TipoMovimento = tmRemessaTeste;
    EXPECT_TRUE(c.GerarRemessa());
    EXPECT_EQ(c.TipoMovimento, tmRemessaTeste);
}

// Rule 778 answers false without raising. The caller sees only the false, and no file may appear
// for it.
TEST_F(CobrancaTest, RemessaRecusadaPelaRegraNaoGrava) {
    TBolCobranca c;
    c.NomeArquivo = Arquivo("rem.txt");
    c.Titulos.Add(Titulo("778", "1"));
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(fs::exists(c.NomeArquivo));
}

// The message carries the path just as it was set in NomeArquivo, and the titles already held are
// not cleared before the file is found.
TEST_F(CobrancaTest, RetornoArquivoInexistente) {
    TBolCobranca c;
    ComUmTitulo(c);
    c.NomeArquivo = Arquivo("nao_existe.ret");
    EXPECT_EQ(Erro([&] { c.LerRetorno(); }), "O arquivo " + c.NomeArquivo + " não foi localizado");
    EXPECT_EQ(c.Titulos.Count(), 1);
}

// The header is a good one for bank 001, so only the number of lines is at stake: with two there
// is no room for a title between header and trailer. The answer is false, not an error, and the
// old title stays.
TEST_F(CobrancaTest, RetornoDeDuasLinhas) {
    TBolCobranca c;
    ComUmTitulo(c);
    c.NomeArquivo = Arquivo("curto.ret");
    Gravar(c.NomeArquivo, Cabecalho400("001") + "\r\n9\r\n");
    EXPECT_FALSE(c.LerRetorno());
    EXPECT_EQ(c.Titulos.Count(), 1);
}

// One column short of 400 is enough for the layout to be unknown. Three lines are given so that
// the answer for short files, tested above, does not come first.
TEST_F(CobrancaTest, RetornoPrimeiraLinhaDesconhecida) {
    TBolCobranca c;
    ComUmTitulo(c);
    c.NomeArquivo = Arquivo("estranho.ret");
    Gravar(c.NomeArquivo, std::string(399, 'X') + "\r\n1\r\n9\r\n");
    EXPECT_EQ(Erro([&] { c.LerRetorno(); }),
              c.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].NossoNumero, "ANTERIOR");
}

// The width alone sets LayoutArquivo to laCNAB400; the opening text is checked after that. A
// refused file therefore still changes the layout, though not the titles. The lines here end in LF
// alone.
TEST_F(CobrancaTest, RetornoCnab400SemCabecalhoDeRetorno) {
    TBolCobranca c;
    ComUmTitulo(c);
    c.NomeArquivo = Arquivo("rem400.ret");
    Gravar(c.NomeArquivo, Cabecalho400("001", "01REMESSA01COBRANCA") + "\n1\n9\n");
    EXPECT_EQ(Erro([&] { c.LerRetorno(); }),
              c.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400");
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.Titulos.Count(), 1);
}

TEST_F(CobrancaTest, RetornoCnab240SemIndicadorDeRetorno) {
    TBolCobranca c;
    // Starting from the other layout shows that the value is worked out from the file and not left
    // over from the caller.
    c.LayoutArquivo = laCNAB400;
    ComUmTitulo(c);
    c.NomeArquivo = Arquivo("rem240.ret");
    // 3 + 237 gives the 240 columns that select the layout, so the refusal can come only from the
    // return indicator.
    std::string h = "001" + std::string(237, '0');   // position 143 is "0", not "2"
    Gravar(c.NomeArquivo, h + "\n1\n9\n");
    EXPECT_EQ(Erro([&] { c.LerRetorno(); }),
              c.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.Titulos.Count(), 1);
}

// The header is valid here, so reading gets as far as looking up the rule by the bank at positions
// 77-79. Both failures come before the old titles are touched.
TEST_F(CobrancaTest, RetornoBancoDesconhecido) {
    TBolCobranca c;
    ComUmTitulo(c);
    c.NomeArquivo = Arquivo("b999.ret");
    Gravar(c.NomeArquivo, Cabecalho400("999") + "\r\n100000001\r\n9\r\n");
    EXPECT_EQ(Erro([&] { c.LerRetorno(); }),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].NossoNumero, "ANTERIOR");
    // A rule without LerRetorno.
    c.NomeArquivo = Arquivo("b777.ret");
    Gravar(c.NomeArquivo, Cabecalho400("777") + "\r\n100000001\r\n9\r\n");
    EXPECT_EQ(Erro([&] { c.LerRetorno(); }), "O processamento de arquivo retorno do banco 777 não está disponível");
    EXPECT_EQ(c.Titulos.Count(), 1);
}

// The movement type and layout start with wrong values to show that a successful read sets both.
// In a title line the own number is the eight characters after the leading 1, and the rest is
// SeuNumero: 100000011JOSÉ gives 00000011 and JOSÉ. The old title is replaced, not added to, which
// leaves two and not three. One line ends in LF alone among CR LF ones, and both must split.
TEST_F(CobrancaTest, RetornoCnab400PelaRegra) {
    TBolCobranca c;
    ComUmTitulo(c);
    c.TipoMovimento = tmRemessa;
    c.LayoutArquivo = laOutro;
    c.NomeArquivo = Arquivo("ok.ret");
    // Windows-1252 without a mark: 0xC9 is É.
    Gravar(c.NomeArquivo, Cabecalho400("001") + "\r\n100000011JOS\xC9\r\n100000022\n9\r\n");
    EXPECT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.TipoMovimento, tmRetorno);
    ASSERT_EQ(c.Titulos.Count(), 2);
    EXPECT_EQ(c.Titulos[0].NossoNumero, "00000011");
    EXPECT_EQ(c.Titulos[0].SeuNumero, "JOSÉ");
    EXPECT_EQ(c.Titulos[1].NossoNumero, "00000022");
    EXPECT_EQ(c.NumeroArquivo, 2);
}

// The mark must be removed before the first line is measured: its three bytes would make 243
// columns out of 240, and the layout would not be recognised. In this layout the bank stands in
// positions 1-3.
TEST_F(CobrancaTest, RetornoCnab240ComMarcaUtf8) {
    TBolCobranca c;
    c.NomeArquivo = Arquivo("ok240.ret");
    // 3 + 139 characters come first, so the "2" is character 143; 97 more complete the 240.
    std::string h = "021" + std::string(139, '0') + "2" + std::string(97, '0');   // "2" at position 143
    ASSERT_EQ(h.size(), 240u);
    Gravar(c.NomeArquivo, "\xEF\xBB\xBF" + h + "\r\n100000033AÇÃO\r\n9\r\n");
    EXPECT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].SeuNumero, "AÇÃO");
}

// The file must be decoded before its lines are split and measured, since in UTF-16 the 400-column
// header takes 800 bytes.
TEST_F(CobrancaTest, RetornoUtf16)
{
    TBolCobranca c;
    c.NomeArquivo = Arquivo("utf16.ret");
    const std::string texto = Cabecalho400("001") + "\r\n100000044Ü\r\n9\r\n";
    // UTF-16 LE with its mark; every character here is below U+0100, so one byte plus a zero,
    // Ü (U+00DC) included.
    std::string bytes = "\xFF\xFE";
    // Turns the UTF-8 text into UTF-16 LE one character at a time: "1" becomes 31 00, and Ü,
    // stored as C3 9C, becomes DC 00. This holds only while Ü is the one character outside ASCII
    // in the text; another one starting with C3 would also be written as Ü.
    for (size_t i = 0; i < texto.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(texto[i]);
        if (ch == 0xC3) {   // the UTF-8 lead byte of Ü
            bytes += char(0xDC);
            // Skips the second UTF-8 byte of Ü, which would otherwise be written as a character of
            // its own.
            ++i;
        } else {
            bytes += char(ch);
        }
        // The zero high byte is appended as a char; appending it as a C string would add nothing.
        bytes += '\0';
    }
    Gravar(c.NomeArquivo, bytes);
    EXPECT_TRUE(c.LerRetorno());
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].NossoNumero, "00000044");
    EXPECT_EQ(c.Titulos[0].SeuNumero, "Ü");
}

// Rule 778 raises while reading. Its message reaches the caller unchanged, and the title held
// before the call is still there.
TEST_F(CobrancaTest, RetornoComFalhaDaRegraMantemTitulos) {
    TBolCobranca c;
    ComUmTitulo(c);
    c.NomeArquivo = Arquivo("falha.ret");
    Gravar(c.NomeArquivo, Cabecalho400("778") + "\r\n1\r\n9\r\n");
    EXPECT_EQ(Erro([&] { c.LerRetorno(); }), "registro inválido no retorno");
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].NossoNumero, "ANTERIOR");
}

// A rule that gives up on a file, by answering false or by raising, leaves the batch as it was:
// its titles, file number and file date.
TEST_F(CobrancaTest, RetornoRecusadoPelaRegraMantemOLote) {
    struct Caso {
        const char* banco;
        bool lanca;
    };
    // Rule 782 gives up by answering false, 778 by raising; both must leave the same state.
    const Caso casos[] = {{"782", false}, {"778", true}};
    for (const Caso& caso : casos) {
        TBolCobranca c;
        ComUmTitulo(c);
        // Number and date are given values of their own before the read, so a change left behind
        // by the rule would show.
        c.NumeroArquivo = 5;
        c.DataArquivo = qk::EncodeDate(2026, 3, 5);
        c.NomeArquivo = Arquivo(std::string("recusa_") + caso.banco + ".ret");
        Gravar(c.NomeArquivo, Cabecalho400(caso.banco) + "\r\n100000001\r\n9\r\n");
        if (caso.lanca)
            EXPECT_EQ(Erro([&] { c.LerRetorno(); }), "registro inválido no retorno");
        else
            EXPECT_FALSE(c.LerRetorno());
        // ASSERT leaves the test at once, which protects the indexing on the next line. The bank
        // is printed because the loop shares these checks between two rules.
        ASSERT_EQ(c.Titulos.Count(), 1) << caso.banco;
        EXPECT_EQ(c.Titulos[0].NossoNumero, "ANTERIOR") << caso.banco;
        EXPECT_EQ(c.NumeroArquivo, 5) << caso.banco;
        EXPECT_EQ(c.DataArquivo, qk::EncodeDate(2026, 3, 5)) << caso.banco;
    }
}

// ---------------------------------------------------------------------------
// Report
// ---------------------------------------------------------------------------

// Amounts whose credit value leaves the money type's range stop the report with the money
// error instead of printing a wrapped-round amount.
TEST_F(CobrancaTest, RelatorioComValorForaDaFaixa) {
    // Each amount fits in a signed 64-bit integer, whose maximum is 9223372036854775807, but the
    // credit value adds interest to the document value. The raw sum, 18446744060000000000, is
    // about twice that limit and would wrap round to -13709551616, a negative amount that looks
    // plausible in print.
    TBolCobranca c;
    TBolTitulo t;
    t.NossoNumero = "1";
    t.DataCredito = qk::EncodeDate(2026, 4, 12);
    t.ValorDocumento = qk::Currency::FromRaw(9223372030000000000);   // 922 337 203 000 000,0000
    t.ValorMoraJuros = qk::Currency::FromRaw(9223372030000000000);
    c.Titulos.Add(t);
    EXPECT_EQ(Erro([&] { c.GerarRelatorio(); }),
              "Estouro no cálculo de valor monetário: o resultado está fora da faixa da moeda");
}

// With no titles the report is just its header of nine lines, indexes 0 to 8. Other tests count on
// this: they skip nine lines, or index past them, to reach the first title.
TEST_F(CobrancaTest, RelatorioCabecalho) {
    TBolCobranca c;
    c.NomeArquivo = "CB010100.RET";
    c.NumeroArquivo = 7;
    // Date and time are added into a single value; the time is printed only when that part is not
    // zero.
    c.DataArquivo = qk::EncodeDate(2026, 3, 5) + qk::EncodeTime(14, 30, 15);
    c.LayoutArquivo = laCNAB240;
    c.TipoMovimento = tmRetornoTeste;
    std::vector<std::string> r = c.Relatorio();
    const std::vector<std::string> esperado = {
        std::string(80, '='),
        "",
        "Nome do arquivo  : CB010100.RET",
        "Número do arquivo: 7",
        "Data do arquivo  : 05/03/2026 14:30:15",
        "Layout do arquivo: CNAB240",
        "Tipo de movimento: Retorno - Teste",
        "",
        std::string(80, '='),
    };
    EXPECT_EQ(r, esperado);
    // Midnight leaves the time out; no date shows as day 0.
    c.DataArquivo = qk::EncodeDate(2026, 3, 5);
    c.TipoMovimento = tmOutro;
    c.LayoutArquivo = laOutro;
    r = c.Relatorio();
    EXPECT_EQ(r[4], "Data do arquivo  : 05/03/2026");
    EXPECT_EQ(r[5], "Layout do arquivo: Outro");
    EXPECT_EQ(r[6], "Tipo de movimento: Outro");
    c.DataArquivo = 0;
    EXPECT_EQ(c.Relatorio()[4], "Data do arquivo  : 30/12/1899");
}

// The report in its parts (as the slip command writes it, title by title) is the same report.
TEST_F(CobrancaTest, RelatorioEmPartesIgualAoInteiro) {
    TBolCobranca c;
    c.NomeArquivo = "titulos.json";
    c.NumeroArquivo = 3;
    c.DataArquivo = qk::EncodeDate(2026, 3, 5);
    // The two titles differ in which fields are filled, so the comparison covers more than one
    // form of the title block.
    TBolTitulo a, b;
    a.NossoNumero = "1";
    a.ValorDocumento = qk::Currency::FromCents(1050);
    a.Instrucoes = {"Não receber após o vencimento"};
    b.SeuNumero = "S2";
    b.DataVencimento = qk::EncodeDate(2026, 4, 1);
    b.ValorDesconto = qk::Currency::FromCents(500);
    c.Titulos.Add(a);
    c.Titulos.Add(b);
    std::vector<std::string> partes = c.CabecalhoRelatorio();
    EXPECT_EQ(partes.size(), 9u);
    // LinhasRelatorio is static and appends to the vector it is given, so the header must already
    // be in it and the titles must follow in batch order.
    for (int i = 0; i < c.Titulos.Count(); ++i) TBolCobranca::LinhasRelatorio(c.Titulos[i], partes);
    EXPECT_EQ(partes, c.GerarRelatorio());
}

// Checks a whole title block line by line, so adding, dropping or moving any report line breaks
// it. Several inputs are raw to show the formatting: bank "1" prints as 001-9 with its name, "
// 1234 " loses its spaces, and the tax numbers and postal code gain their punctuation.
TEST_F(CobrancaTest, RelatorioTitulo) {
    TBolCobranca c;
    TBolTitulo t;
    t.TipoOcorrencia = toRetornoLiquidado;
    t.SeuNumero = "S1";
    t.NossoNumero = "12345";
    t.Carteira = "109";
    t.DataVencimento = qk::EncodeDate(2026, 4, 10);
    t.DataCredito = qk::EncodeDate(2026, 4, 12);
    t.ValorDocumento = qk::Currency::FromCents(123456);   // 1.234,56
    t.ValorDespesaCobranca = qk::Currency::FromCents(250);
    t.ValorDesconto = qk::Currency::FromCents(500);
    // With a discount date the report prints "Desconto até" and "Vr. desconto/dia"; without one it
    // prints a single "Valor desconto" line, as RelatorioDescontoEJurosSemData shows.
    t.DataDesconto = qk::EncodeDate(2026, 4, 1);
    t.ValorMoraJuros = qk::Currency::FromCents(100);
    t.ValorIOF = qk::Currency::FromCents(1000);
    // Other expenses get no line of their own in this report; they show only through the credit
    // value, which they lower by 0,50.
    t.ValorOutrasDespesas = qk::Currency::FromCents(50);
    t.Cedente.Editar().Nome = "FRIGORIFICO SUL";
    t.Cedente.Editar().TipoInscricao = tiPessoaJuridica;
    t.Cedente.Editar().NumeroCPFCGC = "12345678000195";
    t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo("1");
    t.Cedente.Editar().ContaBancaria.Editar().CodigoAgencia = " 1234 ";
    t.Cedente.Editar().ContaBancaria.Editar().NumeroConta = "5678";
    t.Cedente.Editar().ContaBancaria.Editar().DigitoConta = "9";
    t.Cedente.Editar().ContaBancaria.Editar().ImprimirDigitoBoleto = 1;
    t.Cedente.Editar().CodigoCedente = "777";
    t.Cedente.Editar().DigitoCodigoCedente = "1";
    t.Sacado.Editar().Nome = "JOSE";
    t.Sacado.Editar().TipoInscricao = tiPessoaFisica;
    t.Sacado.Editar().NumeroCPFCGC = "12345678901";
    t.Sacado.Editar().Endereco.Rua = "RUA A";
    t.Sacado.Editar().Endereco.Numero = "10";
    t.Sacado.Editar().Endereco.Bairro = "CENTRO";
    t.Sacado.Editar().Endereco.Cidade = "CHAPECO";
    t.Sacado.Editar().Endereco.SetEstado("SC");
    t.Sacado.Editar().Endereco.SetCEP("89801000");
    // Both instructions come out as one element of the report, joined by CR LF, so an element of
    // the vector is not always a single printed line.
    t.Instrucoes = {"Não receber após o vencimento", "Multa de 2%"};
    c.Titulos.Add(t);
    std::vector<std::string> r = c.Relatorio();
    // Drops the nine header lines, leaving the title's block from its opening blank line on.
    std::vector<std::string> corpo(r.begin() + 9, r.end());
    // Credit: 1.234,56 - 2,50 - 0 - 5,00 + 1,00 + 0 - 0,50 = 1.227,56 (IOF is not part of it).
    // Own-number digit of the test rule for 12345: 5 (see the registry tests).
    const std::vector<std::string> esperado = {
        "",
        "Tipo ocorrência  : O título foi liquidado",
        "Seu número       : S1",
        "Nosso número     : 12345-5",
        "Carteira         : 109",
        "Data vencimento  : 10/04/2026",
        "Data crédito     : 12/04/2026",
        "Valor documento  : 1.234,56",
        "Despesa cobrança : 2,50",
        "Desconto até     : 01/04/2026",
        "Vr. desconto/dia : 5,00",
        "Valor mora/juros : 1,00",
        "Valor IOF        : 10,00",
        "Valor do crédito : 1.227,56",
        "CEDENTE",
        " Nome / CNPJ     : FRIGORIFICO SUL / 12.345.678/0001-95",
        " Banco/Ag./Conta : 001-9 - Banco do Brasil SA / 1234 / 5678-9",
        " Código cedente  : 777-1",
        "SACADO",
        " Nome / CPF      : JOSE / 123.456.789-01",
        " Endereço        : RUA A 10  - CENTRO - CHAPECO - SC - 89801-000",
        "<INSTRUÇÕES>     :",
        "Não receber após o vencimento\r\nMulta de 2%",
        "",
        std::string(80, '-'),
    };
    EXPECT_EQ(corpo, esperado);
}

// Covers occurrences with a text of their own and others that fall back to "Outra ocorrência não
// identificada". The fallback is distinct from toRetornoOutrasOcorrencias, which has its own
// wording.
TEST_F(CobrancaTest, RelatorioOcorrencias) {
    struct { TTipoOcorrencia t; const char* texto; } casos[] = {
        {toRemessaRegistrar, "Registrar o título no banco"},
        {toRemessaAlterarNumeroControle, "Outra ocorrência não identificada"},
        {toRetornoLiquidadoParcialmente, "Outra ocorrência não identificada"},
        {toRetornoRecebimentoInstrucaoDispensarJuros, "Recebimento de instrucão para dispensar juros"},
        {toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, "Recebimento instrução para alterar endereço do sacado"},
        {toRetornoDebitoTarifas, "Débito de tarifas"},
        {toRetornoAcertoDepositaria, "Outra ocorrência não identificada"},
        {toRetornoOutrasOcorrencias, "Outra ocorrência de retorno"},
    };
    for (const auto& caso : casos) {
        TBolCobranca c;
        TBolTitulo t;
        t.TipoOcorrencia = caso.t;
        c.Titulos.Add(t);
        // Index 10 is the second line of the title block: nine header lines take 0 to 8 and the
        // block's blank line takes 9.
        EXPECT_EQ(c.Relatorio()[10], std::string("Tipo ocorrência  : ") + caso.texto);
    }
}

// The reverse of RelatorioTitulo: here the discount has no date and the interest has one, so each
// takes its other form. An inscription type that is neither person nor company prints its number
// as it stands, under the label "Inscrição".
TEST_F(CobrancaTest, RelatorioDescontoEJurosSemData) {
    TBolCobranca c;
    TBolTitulo t;
    t.ValorDesconto = qk::Currency::FromCents(500);
    t.ValorMoraJuros = qk::Currency::FromCents(30);
    t.DataMoraJuros = qk::EncodeDate(2026, 5, 2);
    t.Cedente.Editar().TipoInscricao = tiOutro;
    t.Cedente.Editar().NumeroCPFCGC = "ABC";
    c.Titulos.Add(t);
    std::vector<std::string> r = c.Relatorio();
    // Compares whole lines, so a line with the right amount under another label does not count.
    // Order is not checked here.
    auto tem = [&](const std::string& l) { return std::find(r.begin(), r.end(), l) != r.end(); };
    EXPECT_TRUE(tem("Valor desconto   : 5,00"));
    EXPECT_FALSE(tem("Vr. desconto/dia : 5,00"));
    EXPECT_TRUE(tem("Juros a partir de: 02/05/2026"));
    EXPECT_TRUE(tem("Valor juros/dia  : 0,30"));
    EXPECT_TRUE(tem(" Nome / Inscrição:  / ABC"));
}

// The unknown bank sits in the payer's account, not the beneficiary's, and still stops the whole
// report. The message is the bank lookup's own, different from the one for remittance and return
// files.
TEST_F(CobrancaTest, RelatorioBancoSemRegraFalha) {
    TBolCobranca c;
    TBolTitulo t;
    t.Sacado.Editar().ContaBancaria.Editar().Banco.SetCodigo("999");
    c.Titulos.Add(t);
    EXPECT_EQ(Erro([&] { c.Relatorio(); }), "O banco 999 não está disponível");
}

} // namespace

// A remittance written title by title (RemessaEmFluxo, for batches too big to hold) answers as
// the batch's GerarRemessa does, through the same rules, and leaves a file only when the rule
// reports success: an existing file stays as it was otherwise, and no half-written file remains.
TEST_F(CobrancaTest, RemessaEmFluxoRespondeComoOLote) {
    // Content that no rule writes, so the comparison at the end tells an untouched file from a
    // rewritten one.
    const std::string kAntigo = "ARQUIVO ANTERIOR\r\n";
    struct Caso {
        const char* motivo;
        std::vector<std::pair<std::string, std::string>> titulos;   // bank, own number
        std::string erro;                                           // "" when none
        bool gerada;
        std::string bytes;                                          // the file when gerada
    };
    // The rules differ in how they work: 001 needs the whole batch, while 783 takes titles one at
    // a time and closes with their count, hence T2. In the refused case 783 has already accepted
    // title 11 when X fails, so output may have been started and must not survive.
    const Caso casos[] = {
        {"sem títulos", {}, "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia", false, ""},
        {"banco sem regra", {{"999", "1"}},
         "Processamento de arquivos remessa / retorno para o banco 999 não está disponível", false, ""},
        {"regra sem a operação", {{"777", "1"}}, "A geração de arquivo remessa para o banco 777 não está disponível",
         false, ""},
        // 001 writes from the whole batch: "H" + the first beneficiary, "D" + each own number, "T";
        // Windows-1252 (Í is 0xCD), CR LF after every line.
        {"regra do lote inteiro", {{"001", "11"}, {"001", "22"}}, "", true,
         "HFRIGOR\xCD" "FICO\r\nD11\r\nD22\r\nT\r\n"},
        {"regra título a título", {{"783", "11"}, {"783", "22"}}, "", true,
         "HFRIGOR\xCD" "FICO\r\nD11\r\nD22\r\nT2\r\n"},
        {"título recusado depois do primeiro", {{"783", "11"}, {"783", "X"}, {"783", "33"}},
         "Nosso número inválido: X", false, ""},
        {"regra que não gera arquivo", {{"778", "1"}, {"778", "2"}}, "", false, ""},
        {"regra que lista e não implementa", {{"779", "1"}},
         "A operação GerarRemessa não está implementada na regra do banco", false, ""},
    };
    for (const Caso& c : casos) {
        // Both ways are held to one set of expectations, which is what makes them interchangeable
        // for a caller.
        for (bool emFluxo : {false, true}) {
            SCOPED_TRACE(std::string(c.motivo) + (emFluxo ? ", em fluxo" : ", lote inteiro"));
            // Empties the folder before every run; a file left by an earlier run would upset the
            // count of entries at the end.
            for (const auto& e : fs::directory_iterator(dir_.Path())) fs::remove_all(e.path());
            TBolCobranca lote;
            lote.NomeArquivo = Arquivo("rem.txt");
            Gravar(lote.NomeArquivo, kAntigo);
            bool gerada = false;
            // The lambda holds the whole run, so an error counts the same whether it comes from
            // adding a title or from finishing. When something raises, the assignment to gerada is
            // skipped and it stays false.
            const std::string erro = Erro([&] {
                if (!emFluxo) {
                    for (const auto& [banco, nn] : c.titulos) lote.Titulos.Add(Titulo(banco, nn));
                    gerada = lote.GerarRemessa();
                    return;
                }
                // The object lives inside the lambda, so it is destroyed, also when an error
                // passes through, before the folder is checked.
                RemessaEmFluxo remessa(lote);
                for (const auto& [banco, nn] : c.titulos) {
                    TBolTitulo t = Titulo(banco, nn);
                    remessa.Titulo(t);
                }
                // Only Terminar reports success; until then the file at NomeArquivo must still be
                // the old one.
                gerada = remessa.Terminar();
            });
            EXPECT_EQ(erro, c.erro.empty() ? "(sem erro)" : c.erro);
            EXPECT_EQ(gerada, c.gerada);
            // The old file was there before every run, so it must be replaced in full on success
            // and be byte for byte the same otherwise.
            EXPECT_EQ(qk::ReadFileBytes(lote.NomeArquivo), c.gerada ? c.bytes : kAntigo);
            // One entry means that rem.txt is alone: a working file left beside it would make two.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1);
        }
    }
}

// A remittance dropped before its end (the command stopped by an error in a later title) leaves
// the folder as it was.
TEST_F(CobrancaTest, RemessaEmFluxoInterrompidaNaoDeixaArquivo) {
    TBolCobranca lote;
    lote.NomeArquivo = Arquivo("rem.txt");
    {
        // The inner block ends without a call to Terminar, so the destructor alone has to clean
        // up. Rule 783 accepts both titles, which makes this an abandoned remittance and not a
        // refused one.
        RemessaEmFluxo remessa(lote);
        for (const char* nn : {"11", "22"}) {
            TBolTitulo t = Titulo("783", nn);
            remessa.Titulo(t);
        }
    }
    // There was no earlier file in this test, so the folder must be completely empty, with neither
    // rem.txt nor a partial file in it.
    EXPECT_TRUE(fs::is_empty(dir_.Path()));
}
