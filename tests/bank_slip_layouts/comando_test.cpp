// quirmak-slip: titles of several banks from one JSON file to PDF, pictures, remittance files and
// the collection report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <fstream>
#include <sstream>

#include "apoio.h"
#include "bank_slip/layouts/cli/comando_boleto.h"
#include "bank_slip/layouts/titulos_json.h"

namespace qk::bol::teste {
namespace {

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

class Comando : public AmbienteBoletos {
protected:
    std::string Arquivo(const std::string& nome, const std::string& texto)
    {
        const std::string caminho = (tmp_.path() + "/" + QString::fromStdString(nome)).toStdString();
        std::ofstream(caminho, std::ios::binary) << texto;
        return caminho;
    }
    std::string Ler(const std::string& caminho)
    {
        std::ifstream in(caminho, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Em(const char* nome) { return (tmp_.path() + "/" + nome).toStdString(); }
    QTemporaryDir tmp_;
};

TEST_F(Comando, VariosBancosNumaExecucao)
{
    const std::string json = Arquivo("titulos.json", kTitulos);
    std::ostringstream out, err;
    const int rc = ExecutarComandoBoleto({json, "--pdf", Em("boletos.pdf"), "--png", Em("img"), "--remessa", Em("rem.txt"),
                                          "--relatorio", Em("rel.txt")},
                                         out, err);
    // Bank 399 writes no remittance: reported, the rest done.
    EXPECT_EQ(rc, kSaidaErro);
    EXPECT_NE(err.str().find("Banco 399: "), std::string::npos) << err.str();
    // One page per slip but the unregistered 399 one, whose optional sections take a second page.
    const QByteArray info = Rodar(QStringLiteral("pdfinfo"), {QString::fromStdString(Em("boletos.pdf"))});
    EXPECT_TRUE(QString::fromUtf8(info).simplified().contains(QStringLiteral("Pages: 4"))) << info.toStdString();
    const std::string texto = TextoDoPdf(QString::fromStdString(Em("boletos.pdf")));
    for (const char* s : {"1.234,56", "105,05", "10,00", "CNR - COBRANÇA NÃO REGISTRADA", "SAC CAIXA"})
        EXPECT_NE(texto.find(s), std::string::npos) << s;
    for (const char* png : {"img/boleto-1.png", "img/ficha-1.png", "img/boleto-3.png", "img/ficha-3.png"}) {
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
    const std::string rel = Ler(Em("rel.txt"));
    for (const char* s : {"NF10", "NF5", "NF7", "1.234,56", "105,05"}) EXPECT_NE(rel.find(s), std::string::npos) << s;
}

TEST_F(Comando, ListaDeControlesPorTitulo)
{
    std::ostringstream out, err;
    EXPECT_EQ(ExecutarComandoBoleto({Arquivo("t.json", kTitulos), "--controles"}, out, err), kSaidaOk) << err.str();
    const std::string s = out.str();
    for (const char* l : {"# título 1: TBoleto\n", "# título 2: TBoleto104\n", "# título 3: TBoletoSemRegistro\n",
                          "QRSubDetail1 | txtParcela | ", "QRSubDetail1 | txtLinhaDigitavel4 | 10490."})
        EXPECT_NE(s.find(l), std::string::npos) << l;
}

TEST_F(Comando, LeituraDosTitulos)
{
    std::vector<TBolTitulo> todos = TitulosDeJson(kTitulos);
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[0].Cedente->ContaBancaria->Banco.Codigo(), "341");
    EXPECT_EQ(todos[1].ValorDocumento, Currency::FromCents(10505));
    EXPECT_EQ(todos[2].CobrancaRegistrada, 0);
    EXPECT_EQ(todos[2].ImprimeComprovanteEntrega, aSim);
    EXPECT_EQ(todos[2].Sacado->TipoInscricao, tiOutro);
}

TEST_F(Comando, EntradasRecusadas)
{
    struct Caso {
        std::string json;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"[1]", "o objeto deve ter a lista \"titulos\""},
        {"{\"titulos\": [{\"NossoNumro\": \"1\"}]}", "Título 1, NossoNumro: membro desconhecido do título"},
        {"{\"titulos\": [{\"DataVencimento\": \"20/12/2026\"}]}", "Título 1, DataVencimento: data yyyy-mm-dd esperada"},
        {"{\"titulos\": [{\"ValorDocumento\": \"1,5\"}]}", "Título 1, ValorDocumento: valor inválido 1,5"},
        {"{\"titulos\": [{}, {\"Sacado\": {\"TipoInscricao\": \"pf\"}}]}", "Título 2, TipoInscricao: use fisica, juridica ou outro"},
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
        EXPECT_EQ(ExecutarComandoBoleto({Arquivo("x.json", c.json), "--pdf", Em("x.pdf")}, out, err), kSaidaErro);
        EXPECT_NE(err.str().find(c.mensagem), std::string::npos) << err.str();
    }
    std::ostringstream out, err;
    EXPECT_EQ(ExecutarComandoBoleto({"--pdf"}, out, err), kSaidaErro);
    EXPECT_EQ(ExecutarComandoBoleto({"a.json", "--layout", "500"}, out, err), kSaidaErro);
    EXPECT_NE(err.str().find("Layout de remessa desconhecido: 500"), std::string::npos);
}

} // namespace
} // namespace qk::bol::teste
