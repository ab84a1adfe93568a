// One call of each text-only service against a loopback server: the
// document/literal bodies and SOAP actions, the rpc/encoded body in
// ISO-8859-1 (text outside Latin-1 as character references, characters that
// XML does not allow refused), and the failures that reach the caller.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "services/other/cliente.h"
#include "services/other/contratos.h"
#include "services/other/registro.h"
#include "tests/support/soap_loopback.h"

namespace qk::services::other {
namespace {

using qk::http::testing::LoopbackServer;
using qk::http::testing::ScriptedReply;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::SoapError;

using qk::testing::Xml;

const std::string& kEnv = qk::testing::kEnvelopeNs;
const std::string kDocOpen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"" + kEnv +
                             "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">";
const std::string& kRpcOpen = qk::testing::kAberturaRpc;
const std::string& kRpcClose = qk::testing::kFechoRpc;

// A .NET or Java reply: `inner` inside the operation's response element.
const auto& Resposta = qk::testing::RespostaDocumento;

class ChamadasServicos : public qk::testing::ChamadasSoap {
protected:
    void SetUp() override { RegistraServicos(); }
    qk::soap::Endpoint Endereco() { return ChamadasSoap::Endereco("/ws", 3000); }
    static RecordPtr Requisicao(Servico s, const char* operacao,
                                std::vector<std::pair<const char*, std::string>> textos) {
        auto r = std::make_unique<Record>(*Contrato(s).Request(operacao));
        for (auto& [nome, valor] : textos) r->Set(nome, valor);
        return r;
    }
};

TEST_F(ChamadasServicos, RoteirizacaoGetRotas) {
    const std::string svc = NamespacesCarregados().servico;
    server_.Script(Xml(Resposta(svc, "getRotas", "<getRotasResult>&lt;rotas n=\"2\"/&gt;</getRotasResult>")));
    RecordPtr req = Requisicao(Servico::Roteirizacao, "getRotas",
                            {{"SeacAut", "tok"}, {"Lote", "L1"}, {"status", "A"}, {"codRota", "R9"}, {"date", "2024-03-01"}});
    SoapError err;
    RecordPtr r = ClienteServico(Servico::Roteirizacao, Endereco()).Chama(*req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Text("getRotasResult"), "<rotas n=\"2\"/>");
    auto got = UmaRequisicao();
    EXPECT_EQ(got.Header("SOAPAction"), "\"" + svc + "getRotas\"");
    EXPECT_EQ(got.body, kDocOpen + "<s:Body xmlns=\"" + svc + "\"><getRotas><SeacAut>tok</SeacAut><Lote>L1</Lote>"
                                   "<status>A</status><codRota>R9</codRota><date>2024-03-01</date></getRotas>"
                                   "</s:Body></s:Envelope>\n");
}

TEST_F(ChamadasServicos, AverbacaoEmIso88591) {
    server_.Script(Xml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kRpcOpen +
                           "<NS1:averbaCTeResponse xmlns:NS1=\"urn:ATMWebSvr\"><return xsi:type=\"xsd:string\">"
                           "Averba\xE7\xE3o 42</return></NS1:averbaCTeResponse>" + kRpcClose,
                       200, "ISO-8859-1"));
    RecordPtr req = Requisicao(Servico::Averbacao, "averbaCTe",
                            {{"usuario", "José"}, {"senha", "s"}, {"codatm", "123"},
                             {"xmlCTe", "<CTe>R$ 5 € \xF0\x9F\x9A\x9A</CTe>"}});
    SoapError err;
    RecordPtr r = ClienteServico(Servico::Averbacao, Endereco()).Chama(*req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Text("return"), "Averbação 42");
    auto got = UmaRequisicao();
    EXPECT_EQ(got.Header("SOAPAction"), "\"urn:ATMWebSvr#averbaCTe\"");
    EXPECT_EQ(got.Header("Content-Type"), "text/xml; charset=ISO-8859-1");
    // "é" is one Latin-1 byte; "€" (U+20AC) and the truck (U+1F69A) are references.
    EXPECT_EQ(got.body, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kRpcOpen +
                            "<NS1:averbaCTe xmlns:NS1=\"urn:ATMWebSvr\">"
                            "<usuario xsi:type=\"xsd:string\">Jos\xE9</usuario>"
                            "<senha xsi:type=\"xsd:string\">s</senha>"
                            "<codatm xsi:type=\"xsd:string\">123</codatm>"
                            "<xmlCTe xsi:type=\"xsd:string\">&lt;CTe&gt;R$ 5 &#8364; &#128666;&lt;/CTe&gt;</xmlCTe>"
                            "</NS1:averbaCTe>" + kRpcClose);
}

TEST_F(ChamadasServicos, TextoQueOXmlNaoAdmiteNaoSai) {
    for (const char* ruim : {"a\x01z", "a\x1Bz", "\xEF\xBF\xBE", "\xC3"}) {   // controls, U+FFFE, broken UTF-8
        RecordPtr req = Requisicao(Servico::Averbacao, "averbaNFe",
                                {{"usuario", "u"}, {"senha", "s"}, {"codatm", "1"}, {"xmlNFe", ruim}});
        SoapError err;
        EXPECT_FALSE(ClienteServico(Servico::Averbacao, Endereco()).Chama(*req, err));
        EXPECT_EQ(err.kind, SoapError::Kind::Serialise) << err.text;
        EXPECT_NE(err.text.find("xmlNFe"), std::string::npos) << err.text;
    }
    EXPECT_TRUE(server_.Received().empty());
}

TEST_F(ChamadasServicos, AverbaATMEnviaOs49ParametrosNaOrdem) {
    server_.Script(Xml(kRpcOpen + "<NS1:averbaATMResponse xmlns:NS1=\"urn:ATMWebSvr\"><x xsi:type=\"xsd:string\">"
                                  "1</x></NS1:averbaATMResponse>" + kRpcClose));
    Record req(*ContratoAverbacao().Request("averbaATM"));
    req.Set("usuario", std::string("u"));
    req.Set("Numero", std::string("77"));
    req.Set("TipoDeViagem", std::string("1"));
    SoapError err;
    RecordPtr r = ClienteServico(Servico::Averbacao, Endereco()).Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Text("return"), "1");   // by position: the accessor's name means nothing
    auto got = UmaRequisicao();
    QXmlStreamReader x(QByteArray::fromStdString(got.body));
    std::vector<std::string> nomes, textos;
    int profundidade = 0;
    while (!x.atEnd()) {
        auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement && ++profundidade == 4) {
            nomes.push_back(x.name().toString().toStdString());
            textos.push_back(x.readElementText().toStdString());
            --profundidade;
        } else if (t == QXmlStreamReader::EndElement) {
            --profundidade;
        }
    }
    ASSERT_EQ(nomes.size(), 49u) << got.body;
    EXPECT_EQ(nomes[0], "usuario");
    EXPECT_EQ(nomes[1], "senha");
    EXPECT_EQ(nomes[2], "codatm");
    EXPECT_EQ(nomes[3], "Serie");
    EXPECT_EQ(nomes[4], "Numero");
    EXPECT_EQ(nomes[28], "Ramo");   // the 26th document field
    EXPECT_EQ(nomes[48], "TipoDeViagem");
    EXPECT_EQ(textos[3], "");   // empty, still sent
    EXPECT_EQ(textos[4], "77");
    EXPECT_EQ(textos[48], "1");
}

TEST_F(ChamadasServicos, RastreabilidadeComAcaoVazia) {
    const std::string ns = NamespacesCarregados().rastreabilidade;
    server_.Script(Xml("<S:Envelope xmlns:S=\"" + kEnv + "\"><S:Body><ns2:xmlResponse xmlns:ns2=\"" + ns +
                       "\"><return>recebido</return></ns2:xmlResponse></S:Body></S:Envelope>"));
    RecordPtr req = Requisicao(Servico::Rastreabilidade, "xml",
                            {{"xml", "<abate lote=\"9\"/>"}, {"codigoEmpresa", "E1"}, {"senha", "x"}});
    SoapError err;
    RecordPtr r = ClienteServico(Servico::Rastreabilidade, Endereco()).Chama(*req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Text("return"), "recebido");
    auto got = UmaRequisicao();
    EXPECT_EQ(got.Header("SOAPAction"), "\"\"");
    EXPECT_EQ(got.body, kDocOpen + "<s:Body xmlns=\"" + ns + "\"><xml><xml>&lt;abate lote=&quot;9&quot;/&gt;</xml>"
                                   "<codigoEmpresa>E1</codigoEmpresa><senha>x</senha></xml></s:Body></s:Envelope>\n");
}

TEST_F(ChamadasServicos, ConsultaNFeComInteiro) {
    const std::string svc = NamespacesCarregados().servico;
    server_.Script(Xml(Resposta(svc, "ObterListagemNFe", "<ObterListagemNFeResult>3 notas</ObterListagemNFeResult>")));
    RecordPtr req = Requisicao(Servico::ConsultaNFe, "ObterListagemNFe",
                            {{"userName", "u"}, {"Password", "p"}, {"PeriodoMesAno", "03/2024"}});
    req->Set("tipoNfe", int32_t{-2});
    SoapError err;
    RecordPtr r = ClienteServico(Servico::ConsultaNFe, Endereco()).Chama(*req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(r->Text("ObterListagemNFeResult"), "3 notas");
    auto got = UmaRequisicao();
    EXPECT_EQ(got.Header("SOAPAction"), "\"" + svc + "ObterListagemNFe\"");
    EXPECT_EQ(got.body, kDocOpen + "<s:Body xmlns=\"" + svc + "\"><ObterListagemNFe><userName>u</userName>"
                                   "<Password>p</Password><tipoNfe>-2</tipoNfe><PeriodoMesAno>03/2024</PeriodoMesAno>"
                                   "</ObterListagemNFe></s:Body></s:Envelope>\n");
}

TEST_F(ChamadasServicos, FalhasENulosChegamAoChamador) {
    const std::string svc = NamespacesCarregados().servico;
    const std::string falha = "<soap:Envelope xmlns:soap=\"" + kEnv + "\"><soap:Body><soap:Fault>"
                              "<faultcode>soap:Server</faultcode><faultstring>Lote inexistente</faultstring>"
                              "</soap:Fault></soap:Body></soap:Envelope>";
    struct Caso {
        const char* nome;
        Servico servico;
        const char* operacao;
        ScriptedReply resposta;
        SoapError::Kind tipo;
        const char* trecho;
    };
    Caso casos[] = {
        {"falha, documento", Servico::Roteirizacao, "deletePedidosLote", Xml(falha, 500), SoapError::Kind::Fault,
         "Lote inexistente"},
        {"falha, rpc", Servico::Averbacao, "listaErros", Xml(falha, 500), SoapError::Kind::Fault, "Lote inexistente"},
        {"resultado nil, documento", Servico::ConsultaNFe, "ObterDadosNFe",
         Xml(Resposta(svc, "ObterDadosNFe", "<ObterDadosNFeResult xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                            "i:nil=\"true\"/>")),
         SoapError::Kind::Contract, "sem resultado"},
        {"resultado ausente, documento", Servico::Rastreabilidade, "xml",
         Xml(Resposta(NamespacesCarregados().rastreabilidade, "xml", "")), SoapError::Kind::Contract, "sem resultado"},
        {"resultado nil, rpc", Servico::Averbacao, "listaErros",
         Xml(kRpcOpen + "<r><return xsi:nil=\"true\"/></r>" + kRpcClose), SoapError::Kind::Contract, "sem resultado"},
        {"HTTP 404", Servico::Roteirizacao, "getRotasPer", Xml("", 404), SoapError::Kind::Http, "HTTP 404"},
    };
    for (Caso& c : casos) {
        LoopbackServer server;
        server.Script(c.resposta);
        qk::soap::Endpoint e = Endereco();
        e.url = server.Url("/ws");
        Record req(*Contrato(c.servico).Request(c.operacao));
        SoapError err;
        EXPECT_FALSE(ClienteServico(c.servico, e).Chama(req, err)) << c.nome;
        EXPECT_EQ(err.kind, c.tipo) << c.nome << ": " << err.text;
        EXPECT_NE(err.text.find(c.trecho), std::string::npos) << c.nome << ": " << err.text;
    }
    qk::soap::Endpoint ninguem = Endereco();
    ninguem.url = "http://localhost:" + std::to_string(LoopbackServer::UnusedPort()) + "/ws";
    SoapError err;
    EXPECT_FALSE(ClienteServico(Servico::Averbacao, ninguem).Chama(Record(*ContratoAverbacao().Request("listaErros")), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Transport);
}

TEST_F(ChamadasServicos, CredenciaisSoComoParametrosESemHttpSimples) {
    qk::soap::Endpoint e = Endereco();
    e.url = "http://erp:segredo@127.0.0.1:" + std::to_string(server_.Port()) + "/ws";
    SoapError err;
    EXPECT_FALSE(ClienteServico(Servico::ConsultaNFe, e).Chama(Record(*ContratoConsultaNFe().Request("ObterDadosNFe")), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    EXPECT_EQ(err.text.find("segredo"), std::string::npos);
    e.url = "http://192.0.2.9:" + std::to_string(LoopbackServer::UnusedPort()) + "/ws";
    e.http.connectTimeoutMs = 300;
    e.http.totalTimeoutMs = 500;
    for (Servico s : {Servico::Roteirizacao, Servico::Averbacao, Servico::Rastreabilidade, Servico::ConsultaNFe}) {
        const qk::soap::PortContract& c = Contrato(s);
        EXPECT_FALSE(ClienteServico(s, e).Chama(Record(*c.Request(c.Operations()[0].name)), err)) << c.Port();
        EXPECT_EQ(err.kind, SoapError::Kind::Refused) << c.Port() << ": " << err.text;
    }
    // A request of another service is refused too.
    EXPECT_FALSE(ClienteServico(Servico::Averbacao, Endereco()).Chama(Record(*ContratoConsultaNFe().Request("ObterDadosNFe")), err));
    EXPECT_EQ(err.kind, SoapError::Kind::Refused);
    EXPECT_TRUE(server_.Received().empty());
}

TEST(EnderecoServicos, UmPrefixoPorServico) {
    auto leitor = [](const std::string& k, const std::string& d) -> std::string {
        return k.ends_with("/url") ? "https://h/" + k.substr(0, k.size() - 4) : d;
    };
    std::string erro;
    struct Caso { Servico s; const char* url; };
    for (Caso c : {Caso{Servico::Roteirizacao, "https://h/roteirizacao"}, Caso{Servico::Averbacao, "https://h/averbacao"},
                   Caso{Servico::Rastreabilidade, "https://h/rastreabilidade"},
                   Caso{Servico::ConsultaNFe, "https://h/consulta_nfe"}}) {
        auto e = LeEndereco(c.s, leitor, erro);
        ASSERT_TRUE(e) << erro;
        EXPECT_EQ(e->url, c.url);
    }
}

} // namespace
} // namespace qk::services::other
