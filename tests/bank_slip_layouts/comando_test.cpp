// quirmak-slip: titles of several banks from one JSON file to PDF, pictures, remittance files and
// the collection report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "apoio.h"
#include "tests/support/heap_in_use.h"
#include "bank_slip/core/bol_codbar.h"
#include "bank_slip/layouts/cli/comando_boleto.h"
#include "bank_slip/layouts/titulos_json.h"

namespace qk::bank_slip::layouts::testing {
namespace {

// Three titles that differ where the tests need it: bank 341 with the amount as text, bank 104
// with the amount as a JSON number, and an unregistered bank 399 title that asks for the delivery
// receipt and the registration form. Several tests count on this order, as messages, picture names
// and the control list number the titles from 1.
const char* kTitulos = R"({"titulos": [
 {"NossoNumero": "12345678", "Carteira": "109", "NumeroDocumento": "NF10", "DataDocumento": "2026-12-01",
  "DataVencimento": "2026-12-20", "ValorDocumento": "1234.56",
  "Cedente": {"Nome": "Loja Exemplo Ltda", "TipoInscricao": "juridica", "NumeroCPFCGC": "12345678000195",
              "CodigoCedente": "12345", "DigitoCodigoCedente": "7",
              "ContaBancaria": {"Banco": "341", "CodigoAgencia": "1234", "NumeroConta": "12345", "DigitoConta": "6"}},
  "Sacado": {"Nome": "José da Silva", "TipoInscricao": "fisica", "NumeroCPFCGC": "12345678909",
             "Endereco": {"Rua": "Av. Paulista", "Numero": "1000", "Cidade": "São Paulo", "Estado": "SP", "CEP": "01310100"}}},
 {"NossoNumero": "1005", "Carteira": "1", "NumeroDocumento": "NF5", "DataVencimento": "2026-12-20", "ValorDocumento": 105.05,
  "Cedente": {"Nome": "Loja Exemplo Ltda", "TipoInscricao": "juridica", "NumeroCPFCGC": "12345678000195",
              "CodigoCedente": "12345", "DigitoCodigoCedente": "7",
              "ContaBancaria": {"Banco": "104", "CodigoAgencia": "1234", "DigitoAgencia": "5", "NumeroConta": "12345", "DigitoConta": "6"}},
  "Sacado": {"Nome": "Maria Souza", "TipoInscricao": "fisica", "NumeroCPFCGC": "98765432100"}},
 {"NossoNumero": "1234", "Carteira": "1", "NumeroDocumento": "NF7", "DataVencimento": "2026-12-20", "ValorDocumento": "10",
  "CobrancaRegistrada": 0, "ImprimeComprovanteEntrega": "sim", "ImprimeFichaRegistro": "sim",
  "Cedente": {"Nome": "Loja Exemplo Ltda", "CodigoCedente": "12345",
              "ContaBancaria": {"Banco": "399", "CodigoAgencia": "1234", "NumeroConta": "12345", "DigitoConta": "6"}},
  "Sacado": {"Nome": "Ana", "TipoInscricao": "outro", "NumeroCPFCGC": "X"}}
]})";

// Each test gets its own temporary folder, which is removed with the fixture, so a file found in
// it was made by that test.
class Comando : public AmbienteBoletos {
protected:
    std::string Arquivo(const std::string& nome, const std::string& texto)
    {
        // Written in binary so the bytes reach the command unchanged. The stream is a temporary
        // that closes at the end of its statement, so the file is complete when its path is
        // returned.
        const std::string caminho = (tmp_.path() + "/" + QString::fromStdString(nome)).toStdString();
        std::ofstream(caminho, std::ios::binary) << texto;
        return caminho;
    }
    std::string Ler(const std::string& caminho)
    {
        // Binary again, so that CR LF stays two characters and the record positions and file sizes
        // can be checked. A file that cannot be opened gives an empty string, and the comparison
        // that follows then fails.
        std::ifstream in(caminho, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Gives a path and creates nothing, so a test can also use it to check that a file was not
    // written.
    std::string Em(const char* nome) { return (tmp_.path() + "/" + nome).toStdString(); }
    QTemporaryDir tmp_;
};

TEST_F(Comando, VariosBancosNumaExecucao)
{
    // One run asks for the slips, pictures, remittances and report together. As the titles belong
    // to several banks, the name rem.txt becomes one file per bank, rem-341.txt and rem-104.txt.
    const std::string json = Arquivo("titulos.json", kTitulos);
    std::ostringstream out, err;
    const int rc = cli::ExecutarComandoBoleto({json, "--pdf", Em("boletos.pdf"), "--png", Em("img"), "--remessa", Em("rem.txt"),
                                          "--numero-arquivo", "7", "--relatorio", Em("rel.txt")},
                                         out, err);
    // Bank 399 writes no remittance: reported, the rest done.
    EXPECT_EQ(rc, cli::kSaidaErro);
    // The bank is named on the error output, and the checks below show that its failure did not
    // hold back the other outputs.
    EXPECT_NE(err.str().find("Banco 399: "), std::string::npos) << err.str();
    // One page per slip but the unregistered 399 one, whose optional sections take a second page.
    const QByteArray info = Rodar(QStringLiteral("pdfinfo"), {QString::fromStdString(Em("boletos.pdf"))});
    // pdfinfo pads its columns with blanks; simplified() reduces them to one, so the search text
    // can be written plainly. The count is 1 + 1 + 2 = 4.
    EXPECT_TRUE(QString::fromUtf8(info).simplified().contains(QStringLiteral("Pages: 4"))) << info.toStdString();
    const std::string texto = TextoDoPdf(QString::fromStdString(Em("boletos.pdf")));
    for (const char* s : {"1.234,56", "105,05", "10,00", "CNR - COBRANÇA NÃO REGISTRADA", "SAC CAIXA"})
        EXPECT_NE(texto.find(s), std::string::npos) << s;
    for (const char* png : {"img/boleto-1.png", "img/ficha-1.png", "img/boleto-3.png", "img/ficha-3.png"}) {
        // A picture that is missing or unreadable loads as a null image of width 0, so the size
        // check also covers its existence. Depth 1 means one bit per pixel, black or white.
        QImage i(QString::fromStdString(Em(png)));
        EXPECT_EQ(i.width(), 794) << png;
        EXPECT_EQ(i.depth(), 1) << png;
    }
    EXPECT_EQ(QImage(QString::fromStdString(Em("img/ficha-2.png"))).height(), 404);
    const std::string r341 = Ler(Em("rem-341.txt")), r104 = Ler(Em("rem-104.txt"));
    EXPECT_EQ(r341.substr(0, 19), "01REMESSA01COBRANCA");
    EXPECT_NE(r341.find("12345678"), std::string::npos);
    EXPECT_FALSE(r104.empty());
    EXPECT_EQ(r104.substr(0, 9), "01REMESSA");
    EXPECT_NE(r104.find("104"), std::string::npos);
    // The report covers all three titles, including NF7 of bank 399, which has no remittance.
    const std::string rel = Ler(Em("rel.txt"));
    for (const char* s : {"NF10", "NF5", "NF7", "1.234,56", "105,05"}) EXPECT_NE(rel.find(s), std::string::npos) << s;
}

TEST_F(Comando, ListaDeControlesPorTitulo)
{
    std::ostringstream out, err;
    // The list goes to the standard output and needs no output file. The bank 399 title causes no
    // error here because no remittance is asked for.
    EXPECT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", kTitulos), "--controles"}, out, err), cli::kSaidaOk) << err.str();
    const std::string s = out.str();
    // Each title starts with a heading that names the form chosen for it: the general one, the one
    // of bank 104 and the one for unregistered titles. A control's line gives its band, its name
    // and its text. "10490." opens the typeable line: bank 104, currency digit 9 and the first
    // free-field digit 0.
    for (const char* l : {"# título 1: TBoleto\n", "# título 2: TBoleto104\n", "# título 3: TBoletoSemRegistro\n",
                          "QRSubDetail1 | txtParcela | ", "QRSubDetail1 | txtLinhaDigitavel4 | 10490."})
        EXPECT_NE(s.find(l), std::string::npos) << l;
}

TEST_F(Comando, LeituraDosTitulos)
{
    std::vector<TBolTitulo> todos = TitulosDeJson(kTitulos);
    // ASSERT stops the test here on a wrong count, so the indexes below stay inside the vector.
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[0].Cedente->ContaBancaria->Banco.Codigo(), "341");
    // The JSON has the number 105.05, not text; it must come out as exactly 10505 cents.
    EXPECT_EQ(todos[1].ValorDocumento, Currency::FromCents(10505));
    EXPECT_EQ(todos[2].CobrancaRegistrada, 0);
    EXPECT_EQ(todos[2].ImprimeComprovanteEntrega, aSim);
    EXPECT_EQ(todos[2].Sacado->TipoInscricao, tiOutro);
}

TEST_F(Comando, EntradasRecusadas)
{
    // mensagem is a part of the error text that must appear somewhere in it.
    struct Caso {
        std::string json;
        const char* mensagem;
    };
    // The messages name the title by its place in the list, from 1, and the member at fault. The
    // case with a sound first title and a bad second one must say "Título 2". For whole numbers,
    // text, 1.5 and 99999999999, which is beyond a 32-bit int, all get the same refusal. A date
    // with text after it and an amount in exponent form are refused, not read in part.
    const Caso casos[] = {
        {"[1]", "o objeto deve ter a lista \"titulos\""},
        {"{\"titulos\": [{\"NossoNumro\": \"1\"}]}", "Título 1, NossoNumro: membro desconhecido do título"},
        {"{\"titulos\": [{\"DataVencimento\": \"20/12/2026\"}]}", "Título 1, DataVencimento: data yyyy-mm-dd esperada"},
        {"{\"titulos\": [{\"ValorDocumento\": \"1,5\"}]}", "Título 1, ValorDocumento: valor inválido 1,5"},
        {"{\"titulos\": [{\"DataVencimento\": \"2026-12-20\", \"ValorDocumento\": 1}, {\"Sacado\": {\"TipoInscricao\": \"pf\"}}]}",
         "Título 2, TipoInscricao: use fisica, juridica ou outro"},
        {"{\"titulos\": ", "JSON inválido"},
        {"{\"titulos\": [{\"CobrancaRegistrada\": \"x\"}]}", "Título 1, CobrancaRegistrada: número inteiro esperado"},
        {"{\"titulos\": [{\"CobrancaRegistrada\": 99999999999}]}", "Título 1, CobrancaRegistrada: número inteiro esperado"},
        {"{\"titulos\": [{\"CobrancaRegistrada\": 1.5}]}", "Título 1, CobrancaRegistrada: número inteiro esperado"},
        {"{\"titulos\": [{\"DataVencimento\": \"2026-2-3xyz\"}]}", "Título 1, DataVencimento: data yyyy-mm-dd esperada"},
        {"{\"titulos\": [{\"ValorDocumento\": \"1e30\"}]}", "Título 1, ValorDocumento: valor inválido 1e30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.json);
        std::ostringstream out, err;
        EXPECT_EQ(cli::ExecutarComandoBoleto({Arquivo("x.json", c.json), "--pdf", Em("x.pdf")}, out, err), cli::kSaidaErro);
        EXPECT_NE(err.str().find(c.mensagem), std::string::npos) << err.str();
    }
    std::ostringstream out, err;
    // --pdf stands without the file name it needs, and there is no title file either.
    EXPECT_EQ(cli::ExecutarComandoBoleto({"--pdf"}, out, err), cli::kSaidaErro);
    // No a.json is made here, yet the message looked for is the one about the layout: a bad option
    // is reported whether or not the title file exists.
    EXPECT_EQ(cli::ExecutarComandoBoleto({"a.json", "--layout", "500"}, out, err), cli::kSaidaErro);
    EXPECT_NE(err.str().find("Layout de remessa desconhecido: 500"), std::string::npos);
}

// A title of bank 341 or 104 (as in kTitulos) with some members replaced or added: `membros` is
// JSON member text that goes last, so a member given there wins over the one before it.
std::string Titulo(const std::string& banco, const std::string& membros = "")
{
    // Bank 104 gets an agency digit as well; the other banks are written without one.
    std::string conta = banco == "104" ? R"("Banco": "104", "CodigoAgencia": "1234", "DigitoAgencia": "5", "NumeroConta": "12345", "DigitoConta": "6")"
                                       : R"("Banco": ")" + banco + R"(", "CodigoAgencia": "1234", "NumeroConta": "12345", "DigitoConta": "6")";
    // Carteira is 109 for bank 341 and 1 for the others, as in kTitulos. The own number, document
    // number and amount are the same for each title made here, so tests can look for 1005, NF5 and
    // 105,05.
    return R"({"NossoNumero": "1005", "Carteira": ")" + std::string(banco == "341" ? "109" : "1") +
           R"(", "NumeroDocumento": "NF5", "DataVencimento": "2026-12-20", "ValorDocumento": 105.05,
            "Cedente": {"Nome": "Loja Exemplo Ltda", "TipoInscricao": "juridica", "NumeroCPFCGC": "12345678000195",
                        "CodigoCedente": "12345", "DigitoCodigoCedente": "7", "ContaBancaria": {)" + conta + R"(}},
            "Sacado": {"Nome": "Maria Souza", "TipoInscricao": "fisica", "NumeroCPFCGC": "98765432100"})" +
           (membros.empty() ? "" : ", " + membros) + "}";
}

std::string Lista(const std::vector<std::string>& titulos)
{
    std::string s = R"({"titulos": [)";
    // The comma goes in front of each title but the first, so one title gives no stray comma and
    // an empty vector gives an empty list.
    for (size_t i = 0; i < titulos.size(); ++i) s += (i ? ", " : "") + titulos[i];
    return s + "]}";
}

// Titles of one beneficiary share it, so that a big file holds it once.
TEST_F(Comando, TitulosDoMesmoCedenteOCompartilham)
{
    // The order is 341, 341, 104, 341. The second title differs from the first in its document
    // number alone, which is not part of the beneficiary and so must not prevent the sharing.
    const std::vector<TBolTitulo> t =
        TitulosDeJson(Lista({Titulo("341"), Titulo("341", R"("NumeroDocumento": "NF6")"), Titulo("104"), Titulo("341")}));
    ASSERT_EQ(t.size(), 4u);
    EXPECT_TRUE(t[0].Cedente.CompartilhadoCom(t[1].Cedente));
    EXPECT_FALSE(t[1].Cedente.CompartilhadoCom(t[2].Cedente));   // another account
    EXPECT_EQ(t[2].Cedente->ContaBancaria->Banco.Codigo(), "104");
    // After a title of another bank the account must be 341's again. Only the value is checked
    // here, not whether this title shares with the first two.
    EXPECT_EQ(t[3].Cedente->ContaBancaria->Banco.Codigo(), "341");
    // Sharing stops at the beneficiary: the second title keeps its own document number.
    EXPECT_EQ(t[1].NumeroDocumento, "NF6");
}

// The file's date is the day it is made (today is 18/12/2026 10:00 in these tests) unless
// --data-arquivo gives one; the file number is --numero-arquivo. Positions as the layouts give them.
TEST_F(Comando, DataENumeroDoArquivoRemessa)
{
    struct Campo {
        int linha, inicio;   // 1-based line and column
        const char* valor;
    };
    struct Caso {
        const char* nome;
        std::string banco;
        std::vector<std::string> opcoes;
        std::vector<Campo> campos;
    };
    // Today gives 181226 in ddmmaa and 18122026 in ddmmaaaa. In the CNAB 400 case of bank 104,
    // 00042 is the file number and 000001 the record number that follows it. The first CNAB 240
    // value starts one column early and runs past the file number, so a field written too wide or
    // too narrow shifts its neighbours and is noticed. With a date given, the time stays 100000,
    // as it comes from the fixed clock.
    const Caso casos[] = {
        {"341 CNAB 400, hoje: data 95-100 ddmmaa, sem número no leiaute", "341", {"--numero-arquivo", "42"},
         {{1, 1, "01REMESSA01"}, {1, 95, "181226"}, {1, 101, "      "}}},
        {"341 CNAB 400, data dada", "341", {"--numero-arquivo", "42", "--data-arquivo", "05/03/2027"}, {{1, 95, "050327"}}},
        {"104 CNAB 400: data 95-100, número 390-394 z5", "104", {"--numero-arquivo", "42"},
         {{1, 95, "181226"}, {1, 390, "00042000001"}}},
        {"104 CNAB 400, data dada", "104", {"--numero-arquivo", "99999", "--data-arquivo", "05/03/2027"},
         {{1, 95, "050327"}, {1, 390, "99999"}}},
        // File header: 144-151 ddmmaaaa, 152-157 hhmmss, 158-163 number z6; batch header:
        // 184-191 number z8, 192-199 ddmmaaaa.
        {"104 CNAB 240, hoje", "104", {"--layout", "240", "--numero-arquivo", "42"},
         {{1, 143, "118122026100000000042030"}, {2, 184, "0000004218122026"}}},
        {"104 CNAB 240, data dada: a hora é a da geração", "104",
         {"--layout", "240", "--numero-arquivo", "123456", "--data-arquivo", "05/03/2027"},
         {{1, 144, "05032027100000123456"}, {2, 184, "0012345605032027"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All titles are of one bank, so the remittance keeps the name given, without a bank
        // suffix.
        std::vector<std::string> args = {Arquivo("t.json", Lista({Titulo(c.banco)})), "--remessa", Em("rem.txt")};
        args.insert(args.end(), c.opcoes.begin(), c.opcoes.end());
        std::ostringstream out, err;
        ASSERT_EQ(cli::ExecutarComandoBoleto(args, out, err), cli::kSaidaOk) << err.str();
        const std::string rem = Ler(Em("rem.txt"));
        std::vector<std::string> linhas;
        // Splits the file into records. The loop relies on each record ending in CR LF, the last
        // one included: fim + 2 steps over the pair to the start of the next record, and the loop
        // ends when that is the end of the file.
        for (size_t i = 0; i < rem.size();) {
            const size_t fim = rem.find("\r\n", i);
            linhas.push_back(rem.substr(i, fim - i));
            i = fim + 2;
        }
        for (const Campo& f : c.campos) {
            // Guards the index below: a file with too few records ends the test with a message
            // instead of reading past the vector.
            ASSERT_LE(size_t(f.linha), linhas.size());
            // Takes as many characters as the expected value has, so a case can check one field or
            // several in a row. The - 1 turns the layout's positions, which start at 1, into
            // string indexes.
            EXPECT_EQ(linhas[size_t(f.linha - 1)].substr(size_t(f.inicio - 1), strlen(f.valor)), f.valor)
                << "linha " << f.linha << ", posição " << f.inicio;
        }
    }
}

// Without a file number no remittance is written (the bank refuses one numbered 0); a number or a
// date that is not one is refused before anything is done.
TEST_F(Comando, RemessaSemNumeroOuComDataInvalida)
{
    struct Caso {
        std::vector<std::string> opcoes;
        const char* mensagem;
    };
    // The first case leaves the number out and the others give a bad one or a bad date. 12a and
    // 5/3/2027x have text left over after a good start, 99999999999 does not fit a 32-bit int, and
    // 31/02 has the right form but is no day. 2027-03-05 is refused although dates in the JSON are
    // written that way: the option takes day, month, year.
    const Caso casos[] = {
        {{}, "Informe com --numero-arquivo N o número sequencial do arquivo remessa"},
        {{"--numero-arquivo", "0"}, "Número do arquivo inválido: 0"},
        {{"--numero-arquivo", "-3"}, "Número do arquivo inválido: -3"},
        {{"--numero-arquivo", "12a"}, "Número do arquivo inválido: 12a"},
        {{"--numero-arquivo", "99999999999"}, "Número do arquivo inválido: 99999999999"},
        {{"--numero-arquivo", "1", "--data-arquivo", "31/02/2027"}, "Data do arquivo inválida: 31/02/2027 (use DD/MM/AAAA)"},
        {{"--numero-arquivo", "1", "--data-arquivo", "2027-03-05"}, "Data do arquivo inválida: 2027-03-05"},
        {{"--numero-arquivo", "1", "--data-arquivo", "5/3/2027x"}, "Data do arquivo inválida: 5/3/2027x"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The PDF needs no file number. It is asked for so that its absence shows the options are
        // checked before the first output is started.
        std::vector<std::string> args = {Arquivo("t.json", Lista({Titulo("104")})), "--remessa", Em("rem.txt"), "--pdf", Em("b.pdf")};
        args.insert(args.end(), c.opcoes.begin(), c.opcoes.end());
        std::ostringstream out, err;
        EXPECT_EQ(cli::ExecutarComandoBoleto(args, out, err), cli::kSaidaErro);
        EXPECT_NE(err.str().find(c.mensagem), std::string::npos) << err.str();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Em("rem.txt"))));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Em("b.pdf"))));
    }
    // A number too wide for the layout: the bank rule names the field (CNAB 400 of bank 104: 5 digits).
    std::ostringstream out, err;
    // 123456 is a good number for the command line, so the refusal comes later, from the bank
    // rule: six digits against five positions. In CNAB 240 the same number fits its six positions,
    // as the test above shows.
    EXPECT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", Lista({Titulo("104")})), "--remessa", Em("rem.txt"),
                                     "--numero-arquivo", "123456"}, out, err), cli::kSaidaErro);
    EXPECT_NE(err.str().find("Número do arquivo (123456) não cabe em 5 posições"), std::string::npos) << err.str();
}

// Every member that the bank rules, the slip, the remittance and the report read can be given.
TEST_F(Comando, MembrosQueAsRegrasLeem)
{
    struct Caso {
        const char* membro;   // JSON member text
        // Tells whether the member reached the right field of the title with the right value.
        std::function<bool(const TBolTitulo&)> confere;
    };
    // The enumeration values are written as in the code but without their two-letter prefix:
    // "RemessaBaixar" is toRemessaBaixar, "Warrant" is edWarrant and "BancoEmite" is ebBancoEmite.
    // Capitals do not matter, as "retornoliquidado" shows. A new value that the rules read should
    // get a line here.
    const Caso casos[] = {
        // 399 without registration: the free field's Julian date.
        {R"("DataJuliana": "3546")", [](const TBolTitulo& t) { return t.DataJuliana == "3546"; }},
        // 341 and 104 remittances: occurrence, kind of document; 104 CNAB 240: who issues, write-off date.
        {R"("TipoOcorrencia": "RemessaBaixar")", [](const TBolTitulo& t) { return t.TipoOcorrencia == toRemessaBaixar; }},
        {R"("TipoOcorrencia": "retornoliquidado")", [](const TBolTitulo& t) { return t.TipoOcorrencia == toRetornoLiquidado; }},
        {R"("TipoOcorrencia": "RetornoOutrasOcorrencias")", [](const TBolTitulo& t) { return t.TipoOcorrencia == toRetornoOutrasOcorrencias; }},
        {R"("EspecieDocumento": "DuplicataMercantil")", [](const TBolTitulo& t) { return t.EspecieDocumento == edDuplicataMercantil; }},
        {R"("EspecieDocumento": "Warrant")", [](const TBolTitulo& t) { return t.EspecieDocumento == edWarrant; }},
        {R"("EmissaoBoleto": "BancoEmite")", [](const TBolTitulo& t) { return t.EmissaoBoleto == ebBancoEmite; }},
        {R"("EmissaoBoleto": "BancoNaoReemite")", [](const TBolTitulo& t) { return t.EmissaoBoleto == ebBancoNaoReemite; }},
        {R"("DataBaixa": "2027-01-19")", [](const TBolTitulo& t) { return t.DataBaixa == qk::EncodeDate(2027, 1, 19); }},
        // The collection report.
        {R"("DataOcorrencia": "2026-12-21")", [](const TBolTitulo& t) { return t.DataOcorrencia == qk::EncodeDate(2026, 12, 21); }},
        {R"("DataCredito": "2026-12-22")", [](const TBolTitulo& t) { return t.DataCredito == qk::EncodeDate(2026, 12, 22); }},
        {R"("MotivoRejeicaoComando": "CEP inválido")", [](const TBolTitulo& t) { return t.MotivoRejeicaoComando == "CEP inválido"; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.membro);
        // Declared outside the macro so that the titles are still there for the checks after it.
        std::vector<TBolTitulo> t;
        ASSERT_NO_THROW(t = TitulosDeJson(Lista({Titulo("341", c.membro)})));
        ASSERT_EQ(t.size(), 1u);
        EXPECT_TRUE(c.confere(t[0]));
    }
    // Three near misses that must not be accepted: a name with its prefix left on, the printed
    // abbreviation in place of the name, and a number in place of text.
    for (const char* errado : {R"("TipoOcorrencia": "toRemessaBaixar")", R"("EspecieDocumento": "DM")", R"("EmissaoBoleto": 1)"}) {
        SCOPED_TRACE(errado);
        EXPECT_THROW(TitulosDeJson(Lista({Titulo("341", errado)})), qk::Exception);
    }
}

// Bank 399 without registration: cedente code z7, own number without its last three digits z13,
// Julian date z4, "2": 7654321 + 0000000001234 + 3546 + 2. The bar code carries it from digit 20.
TEST_F(Comando, DataJulianaNoCampoLivreDo399SemRegistro)
{
    const std::string t399 = R"({"NossoNumero": "1234567", "Carteira": "1", "NumeroDocumento": "NF7", "DataVencimento": "2026-12-20",
        "ValorDocumento": "10", "CobrancaRegistrada": 0, "DataJuliana": "3546",
        "Cedente": {"Nome": "Loja Exemplo Ltda", "CodigoCedente": "7654321",
                    "ContaBancaria": {"Banco": "399", "CodigoAgencia": "1234", "NumeroConta": "12345", "DigitoConta": "6"}},
        "Sacado": {"Nome": "Ana", "TipoInscricao": "outro", "NumeroCPFCGC": "X"}})";
    std::vector<TBolTitulo> t = TitulosDeJson(Lista({t399}));
    ASSERT_EQ(t.size(), 1u);
    // substr(19) starts at digit 20 and takes the last 25 of the bar code's 44. Own number 1234567
    // without its last three digits is 1234, filled to 0000000001234.
    EXPECT_EQ(t[0].CodigoBarra().Codigo.substr(19), "7654321000000000123435462");
    std::ostringstream out, err;
    // Bank 399 ends without an error here because a PDF alone is asked for, not a remittance.
    ASSERT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", Lista({t399})), "--pdf", Em("b.pdf")}, out, err), cli::kSaidaOk) << err.str();
    // The typeable line's third field is free-field digits 16-25, "01234.35462", and its check digit.
    EXPECT_NE(TextoDoPdf(QString::fromStdString(Em("b.pdf"))).find(" 01234.35462"), std::string::npos);
}

// A title without a due date or without an amount above zero is refused, naming the title and the
// field, before anything is written.
TEST_F(Comando, TituloSemVencimentoOuValor)
{
    // The members each case shares: a title with bank and own number but neither due date nor
    // amount, to which a case adds what it needs.
    const std::string sem = R"("NossoNumero": "1", "Cedente": {"ContaBancaria": {"Banco": "341"}})";
    struct Caso {
        std::string titulo;
        const char* mensagem;
    };
    // An empty date counts as a missing one. For the amount the two are told apart: left out it is
    // missing, while 0 and -5.00 are given but not above zero.
    const Caso casos[] = {
        {"{" + sem + R"(, "ValorDocumento": "10.00"})", "Título 2, DataVencimento: falta a data de vencimento"},
        {"{" + sem + R"(, "ValorDocumento": "10.00", "DataVencimento": ""})", "Título 2, DataVencimento: falta a data de vencimento"},
        {"{" + sem + R"(, "DataVencimento": "2026-12-20"})", "Título 2, ValorDocumento: falta o valor do documento"},
        {"{" + sem + R"(, "DataVencimento": "2026-12-20", "ValorDocumento": 0})",
         "Título 2, ValorDocumento: o valor do documento deve ser maior que zero"},
        {"{" + sem + R"(, "DataVencimento": "2026-12-20", "ValorDocumento": "-5.00"})",
         "Título 2, ValorDocumento: o valor do documento deve ser maior que zero"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        std::ostringstream out, err;
        // The faulty title comes second, after a good one. The message must say "Título 2", and
        // the good title must not have reached the PDF or the report either.
        EXPECT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", Lista({Titulo("341"), c.titulo})), "--pdf", Em("b.pdf"),
                                         "--relatorio", Em("r.txt")}, out, err), cli::kSaidaErro);
        EXPECT_NE(err.str().find(c.mensagem), std::string::npos) << err.str();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Em("b.pdf"))));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Em("r.txt"))));
    }
}

// A title that fails while its slip is made is named; the PDF and the report of the titles before
// it are not left behind half made.
TEST_F(Comando, FalhaNumTituloNomeiaOTituloENaoDeixaPdf)
{
    std::ostringstream out, err;
    // "000" is accepted when the JSON is read and refused by the bank rule when the slip is made.
    // By then the first title has gone through, so there is output to take back. The message adds
    // the document number, NF5, to the title's position.
    EXPECT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", Lista({Titulo("341"), Titulo("104", R"("NossoNumero": "000")")})),
                                     "--pdf", Em("b.pdf"), "--relatorio", Em("r.txt")}, out, err), cli::kSaidaErro);
    EXPECT_NE(err.str().find("Título 2 (NF5): Nosso Número em branco ou Inválido (000)!"), std::string::npos) << err.str();
    // Listing the whole folder, hidden files included, also catches a working file left under
    // another name. The input must be the one file there.
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.json"});
}

// A value quoted in an error is cut short: a 100,000-character value gives a short message.
TEST_F(Comando, ValoresCitadosNosErrosSaoCortados)
{
    const std::string digitos(100000, '9'), letras(100000, 'x');
    struct Caso {
        const char* nome;
        std::string titulo;
        std::vector<std::string> opcoes;
        // Where the message quotes the value, this text ends in its first characters, 9999 or
        // xxxx, so a message that left the value out altogether would fail too.
        const char* inicio;   // what the message says before the value
    };
    // The long value goes in at different points: reading the JSON, applying the bank rule for the
    // slip, and writing the remittance. The agency case gives a whole Cedente, since the agency
    // lies two levels inside it.
    const Caso casos[] = {
        {"nosso número de 100 000 dígitos no boleto", Titulo("341", R"("NossoNumero": ")" + digitos + "\""), {"--pdf", Em("b.pdf")},
         "O valor do campo Nosso número (9999"},
        {"nosso número de 100 000 dígitos na remessa", Titulo("341", R"("NossoNumero": ")" + digitos + "\""),
         {"--remessa", Em("r.txt"), "--numero-arquivo", "1"}, "O valor do campo Nosso número (9999"},
        {"nosso número de letras", Titulo("341", R"("NossoNumero": ")" + letras + "\""), {"--pdf", Em("b.pdf")}, "'xxxx"},
        {"agência", Titulo("104", R"("Cedente": {"ContaBancaria": {"Banco": "104", "CodigoAgencia": ")" + digitos + "\"}}"),
         {"--pdf", Em("b.pdf")}, "9999"},
        {"valor", Titulo("341", R"("ValorDocumento": ")" + digitos + "\""), {"--pdf", Em("b.pdf")}, "ValorDocumento: valor inválido 9999"},
        {"data", Titulo("341", R"("DataVencimento": ")" + digitos + "\""), {"--pdf", Em("b.pdf")}, "DataVencimento: data"},
        {"membro desconhecido", Titulo("341", "\"" + letras + R"(": 1)"), {"--pdf", Em("b.pdf")}, "Título 1, xxxx"},
        {"ocorrência", Titulo("341", R"("TipoOcorrencia": ")" + letras + "\""), {"--pdf", Em("b.pdf")}, "valor desconhecido xxxx"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<std::string> args = {Arquivo("t.json", Lista({c.titulo}))};
        args.insert(args.end(), c.opcoes.begin(), c.opcoes.end());
        std::ostringstream out, err;
        EXPECT_EQ(cli::ExecutarComandoBoleto(args, out, err), cli::kSaidaErro);
        // On failure just the first 300 characters are printed, so that an uncut value does not
        // flood the test log.
        EXPECT_NE(err.str().find(c.inicio), std::string::npos) << err.str().substr(0, 300);
        // The limit leaves room for the message around the value, while a value of 100,000
        // characters that was not cut would go far beyond it.
        EXPECT_LT(err.str().size(), 400u) << err.str().substr(0, 300);
    }
    std::ostringstream out, err;
    EXPECT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", "{}"), "--layout", letras}, out, err), cli::kSaidaErro);
    // An option error may print the usage text as well, so the limit is the length of that text
    // plus 200 for the message.
    EXPECT_LT(err.str().size(), cli::UsoComandoBoleto().size() + 200);
}

// Runs of a thousand titles or more say how far they are on the error output.
// Without an output option the command reads and checks the titles, and says that this is all it did.
TEST_F(Comando, SemSaidaPedidaDizQueSoConferiu)
{
    std::ostringstream out, err;
    // The bank 399 title passes as well, since reading and checking does not ask its rule for a
    // remittance.
    ASSERT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", kTitulos)}, out, err), cli::kSaidaOk) << err.str();
    EXPECT_EQ(out.str(), "3 título(s) lido(s) e conferido(s); nenhuma saída foi pedida (--pdf, --png, --remessa, "
                         "--relatorio, --visualizar, --imprimir ou --controles).\n");
    // Three titles are too few for progress lines, so the error output stays empty.
    EXPECT_EQ(err.str(), "");
}

// Progress comes after each thousand titles and once more at the end: 2500 titles give lines at
// 1000, 2000 and 2500. A run of one title gives none. The lines go to the error output, so the
// standard output holds just the results.
TEST_F(Comando, AndamentoNaSaidaDeErros)
{
    std::vector<std::string> muitos(2500, Titulo("341"));
    std::ostringstream out, err;
    ASSERT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", Lista(muitos)), "--relatorio", Em("r.txt")}, out, err), cli::kSaidaOk)
        << err.str();
    EXPECT_EQ(err.str(), "quirmak-slip: 1000 de 2500 títulos\nquirmak-slip: 2000 de 2500 títulos\n"
                         "quirmak-slip: 2500 de 2500 títulos\n");
    EXPECT_NE(out.str().find("relatório de cobrança, 2500 título(s)"), std::string::npos);
    std::ostringstream out2, err2;
    ASSERT_EQ(cli::ExecutarComandoBoleto({Arquivo("t.json", Lista({Titulo("341")})), "--relatorio", Em("r.txt")}, out2, err2), cli::kSaidaOk);
    EXPECT_EQ(err2.str(), "");
}

// The error output that notes the heap in use at each of the command's progress lines.
class HeapAoAndar : public std::streambuf {
public:
    // Bytes of heap in use, one entry for each line written, in order.
    std::vector<size_t> amostras;

protected:
    // This streambuf sets up no buffer, so each character written arrives here, and the end of a
    // line marks one progress message. The sample is taken while the command is in the middle of
    // its run. The text itself is dropped; returning c tells the stream that the character was
    // taken.
    int overflow(int c) override
    {
        if (c == '\n') amostras.push_back(qk::testing::HeapInUse().value_or(0));
        return c;
    }
};

// The remittances (and the report) of a long run are written as the titles come: the memory in use
// stays flat from the first thousand titles to the last, whatever their number. Measured on glibc's
// heap; skipped where a sanitizer's allocator keeps its own books.
TEST_F(Comando, RemessaDeMuitosTitulosNaoGuardaOsTitulos)
{
    if (!qk::testing::HeapInUse()) GTEST_SKIP() << "este alocador não informa a memória em uso";
    std::vector<std::string> titulos;
    // The banks alternate, 3000 titles each, so both remittances are open and growing throughout
    // the run and neighbouring titles have different beneficiaries.
    for (int i = 0; i < 6000; ++i) titulos.push_back(Titulo(i % 2 ? "104" : "341"));
    const std::string json = Arquivo("t.json", Lista(titulos));
    // clear() keeps the vector's storage, so shrink_to_fit() asks for that to be released too. The
    // test's own copies of the titles then weigh less on the heap that is measured.
    titulos.clear();
    titulos.shrink_to_fit();
    std::ostringstream out;
    // Must be declared before err, which writes through it, and so outlives it. As this buffer
    // keeps no text, a failure below prints out instead of the error output.
    HeapAoAndar andamento;
    std::ostream err(&andamento);
    ASSERT_EQ(cli::ExecutarComandoBoleto({json, "--remessa", Em("rem.txt"), "--numero-arquivo", "1", "--relatorio",
                                     Em("rel.txt")},
                                    out, err),
              cli::kSaidaOk)
        << out.str();
    // One sample at each thousand titles; the last lines are the files' (header, 3000 details,
    // trailer of 400 characters and CR LF each).
    ASSERT_EQ(andamento.amostras.size(), 6u);
    // Compares the largest sample with the smallest, wherever they fall, and allows 1 MiB between
    // them. What the command holds from the start, such as the JSON text, is in all the samples
    // and cancels out.
    const auto [menor, maior] = std::minmax_element(andamento.amostras.begin(), andamento.amostras.end());
    // Kept whole, the five thousand titles after the first sample would hold several megabytes.
    EXPECT_LT(*maior - *menor, size_t(1) << 20) << "do 1º ao 6º milhar: " << *menor << " .. " << *maior;
    // 3002 * 402 = 1,206,804 bytes. The exact size also shows that writing title by title lost no
    // record and repeated none, for each bank.
    EXPECT_EQ(Ler(Em("rem-341.txt")).size(), 3002u * 402u);
    EXPECT_EQ(Ler(Em("rem-104.txt")).size(), 3002u * 402u);
}

#ifdef QUIRMAK_SLIP_EXE
// Started without a session's run-time folder (as root, from a service), the command says
// nothing about it on the terminal.
TEST_F(Comando, SemAvisoDoQtSobreXdgRuntimeDir)
{
    // Qt falls back to a folder under the temporary directory when XDG_RUNTIME_DIR is not set.
    // TMPDIR points here so that this folder goes away with the test.
    QTemporaryDir temp;
    // The real program has to be started, as its environment must be in place before Qt starts;
    // the other tests call the command inside this process.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUIRMAK_SLIP_EXE),
            {QString::fromStdString(Arquivo("t.json", Lista({Titulo("341")}))), QStringLiteral("--pdf"), QString::fromStdString(Em("b.pdf"))});
    // Also false when the program could not be started, so the exit code below is read just from a
    // run that ended.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray erros = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
    EXPECT_FALSE(erros.contains("XDG_RUNTIME_DIR")) << erros.toStdString();
    // The PDF must be there, so that a program which did nothing does not pass for a quiet one.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Em("b.pdf"))));
}
#endif

} // namespace
} // namespace qk::bank_slip::layouts::testing
