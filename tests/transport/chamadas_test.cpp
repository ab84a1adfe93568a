// One call of each port type against a loopback server that records the
// request and answers with a canned reply: the SOAP action, the namespaces
// and the order of the parameters on the wire, the reply read into the
// port type's own records; and each way a call fails.
#include <gtest/gtest.h>

#include <map>

#include "platform/soap/registry.h"
#include "services/cargo/namespaces.h"
#include "services/cargo/retornos.h"
#include "services/cargo/tipos.h"
#include "services/transport/cliente.h"
#include "services/transport/portas.h"
#include "services/transport/registro.h"
#include "services/transport/tipos.h"
#include "tests/support/soap_loopback.h"

namespace qk::services::transport {
namespace {

using qk::services::cargo::DataContract;
using qk::http::testing::ScriptedReply;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::SoapError;

using qk::testing::Xml;

const std::string& kEnv = qk::testing::kEnvelopeNs;
const std::string& kXsi = qk::testing::kXsiNs;

// The tests append the port type and operation straight to this value to form the expected SOAP
// action, with nothing put in between.
std::string Svc() { return qk::services::cargo::NamespacesCarregados().servico; }

// The service's reply to `operacao`, with `resultado` as its Result element's content.
ScriptedReply Resposta(const std::string& operacao, const std::string& resultado, int status = 200) {
    // The reply fragments in the tests use the prefixes a: and i: without declaring them, so they
    // are declared here; without these declarations the reply would not be valid namespaced XML.
    const std::string prefixos = " xmlns:a=\"" + DataContract("RUZ.WebService") + "\" xmlns:i=\"" + kXsi + "\"";
    return Xml(qk::testing::RespostaWcf(Svc(), operacao, prefixos, resultado), status);
}

// A call test scripts the reply first, builds a Record from the port contract's request type,
// sends it through a fresh client and only then reads the recorded request with Corpo. The script
// has to come before the call, because the server answers with what was scripted.
class ChamadasTransporte : public qk::testing::ChamadasSoap {
protected:
    // Runs before each test, so the registration has to bear being repeated in one process. The
    // override does not call the base class's SetUp, so steps added there would not run for these
    // tests.
    void SetUp() override { RegistraTransporte(); }

    ClienteTransporte Cliente(const qk::soap::PortContract& porta) {
        return ClienteTransporte(porta, Endereco("/" + porta.Port() + ".svc"));
    }
    // The parameters' elements appear in this order inside the operation's element.
    static void NaOrdem(const std::string& corpo, const std::string& operacao, const std::vector<std::string>& nomes) {
        // The search begins at the operation's opening tag, so equal names earlier in the envelope
        // do not count. A failed ASSERT in this helper leaves only the helper; the calling test
        // goes on.
        size_t pos = corpo.find("<" + operacao + ">");
        ASSERT_NE(pos, std::string::npos) << corpo;
        for (const std::string& n : nomes) {
            // Each name is sought from the previous match onward, so a parameter sent too early is
            // not found. Names are matched as prefixes of the tag: "numeroContainer" accepts an
            // empty or nil element too, while "numeroOS>OS-7<" also fixes the value. Other
            // elements in between are allowed.
            size_t p = corpo.find("<" + n, pos);
            ASSERT_NE(p, std::string::npos) << n << " em " << corpo;
            pos = p + 1;
        }
    }
};

TEST_F(ChamadasTransporte, NFeEnvioNFeColeta) {
    server_.Script(Resposta("EnvioNFeColeta", "<a:Objeto>true</a:Objeto><a:Status>true</a:Status>"));
    Record req(*PortaNFe().Request("EnvioNFeColeta"));
    req.Set("numeroOS", std::string("OS-7"));
    // A Decimal keeps its scale, so the trailing zero of 2200.50 reaches the wire; a double would
    // lose it.
    req.Set("taraContainer", std::make_unique<qk::soap::Decimal>(*qk::soap::Decimal::Parse("2200.50")));
    req.Set("listaLacres", std::vector<std::string>{"L1", "L2"});
    RecordPtr r = Cliente(PortaNFe()).Invoca(req);
    ASSERT_TRUE(r);
    // Types are compared by address: a reply record must point to the very descriptor object of
    // its type, not to an equal copy.
    EXPECT_EQ(&r->Type(), &qk::services::cargo::RetornoOfboolean);
    EXPECT_TRUE(std::get<bool>(r->Get("Objeto")));
    std::string acao;
    std::string corpo = Corpo(&acao);
    EXPECT_EQ(acao, "\"" + Svc() + "INFe/EnvioNFeColeta\"");
    EXPECT_NE(corpo.find("<s:Body xmlns=\"" + Svc() + "\"><EnvioNFeColeta>"), std::string::npos) << corpo;
    // numeroContainer and listaChaves were never set, yet their elements are expected, so unset
    // parameters keep their place in the sequence.
    NaOrdem(corpo, "EnvioNFeColeta", {"numeroOS>OS-7<", "numeroContainer", "taraContainer>2200.50<", "listaLacres",
                                      "listaChaves"});
    // The list's items belong to the arrays namespace, not the service's, and the prefix is
    // declared on the parameter element itself.
    const std::string arrays = qk::services::cargo::NamespacesCarregados().arrays;
    EXPECT_NE(corpo.find("<listaLacres xmlns:a=\"" + arrays + "\"><a:string>L1</a:string><a:string>L2</a:string></listaLacres>"),
              std::string::npos) << corpo;
}

TEST_F(ChamadasTransporte, CTeBuscarCTesTkComOTokenEmTerceiro) {
    const std::string wsCte = DataContract("Dominio.ObjetosDeValor.WebService.CTe");
    // The page holds one item but gives a total of 31, so a reader that took the total from the
    // length of the list would fail below.
    server_.Script(Resposta("BuscarCTesTk",
        "<a:Objeto><a:Itens xmlns:b=\"" + wsCte + "\"><b:CTe><b:Chave>3524X</b:Chave><b:Numero>15</b:Numero></b:CTe>"
        "</a:Itens><a:NumeroTotalDeRegistro>31</a:NumeroTotalDeRegistro></a:Objeto><a:Status>true</a:Status>"));
    Record req(*PortaCTe().Request("BuscarCTesTk"));
    auto protocolo = std::make_unique<Record>(qk::services::cargo::WebService_Carga_Protocolos);
    protocolo->Set("protocoloIntegracaoCarga", int32_t{77});
    // The request takes ownership of the nested record; protocolo is empty after the move and must
    // not be used again.
    req.Set("protocolo", std::move(protocolo));
    // An enumeration is set by number and travels by name: the 2 given here is expected on the
    // wire as XML.
    req.Set("tipoDocumentoRetorno", int32_t{2});
    req.Set("token", std::string("tk-1"));
    req.Set("limite", int32_t{50});
    SoapError err;
    // Chama returns an empty pointer and fills err when the call fails, whereas Invoca throws;
    // hence the error text in the assertion.
    RecordPtr r = Cliente(PortaCTe()).Chama(req, err);
    ASSERT_TRUE(r) << err.text;
    EXPECT_EQ(&r->Type(), &RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU);
    const Record* pagina = r->Child("Objeto");
    ASSERT_TRUE(pagina);
    EXPECT_EQ(pagina->IntValue("NumeroTotalDeRegistro"), 31);
    const auto& ctes = std::get<std::vector<RecordPtr>>(pagina->Get("Itens"));
    ASSERT_EQ(ctes.size(), 1u);
    EXPECT_EQ(&ctes[0]->Type(), &qk::services::cargo::WebService_CTe_CTe);
    EXPECT_EQ(ctes[0]->Text("Chave"), "3524X");
    std::string acao;
    std::string corpo = Corpo(&acao);
    EXPECT_EQ(acao, "\"" + Svc() + "ICTe/BuscarCTesTk\"");
    // inicio was not set and still goes out as 0. The token is set before limite but its place on
    // the wire comes from the contract, not from the order of the Set calls.
    NaOrdem(corpo, "BuscarCTesTk", {"protocolo>", "tipoDocumentoRetorno>XML<", "token>tk-1<", "inicio>0<", "limite>50<"});
    // The record's members in its type's namespace, the parameter itself in the service's.
    EXPECT_NE(corpo.find("<protocolo><n1:protocoloIntegracaoCarga xmlns:n1=\"" +
                         DataContract("Dominio.ObjetosDeValor.WebService.Carga") + "\">77</n1:protocoloIntegracaoCarga>"
                         "</protocolo>"),
              std::string::npos) << corpo;
}

TEST_F(ChamadasTransporte, MDFeStatusPorChaveDoCTe) {
    server_.Script(Resposta("ConsultaStatusMDFePorChaveCTe",
                            "<a:Mensagem>ok</a:Mensagem><a:Objeto>Encerrado</a:Objeto><a:Status>true</a:Status>"));
    Record req(*PortaMDFe().Request("ConsultaStatusMDFePorChaveCTe"));
    req.Set("chaveCTe", std::string("35240112345678000190570010000000011000000010"));
    RecordPtr r = Cliente(PortaMDFe()).Invoca(req);
    ASSERT_TRUE(r);
    EXPECT_EQ(&r->Type(), &RetornoOfStatusMDFeCgwIm_SdB);
    // The reverse of the request's enumeration: the reply carries the name Encerrado and the
    // record holds its number, 6.
    EXPECT_EQ(r->IntValue("Objeto"), 6);
    EXPECT_EQ(r->Text("Mensagem"), "ok");
    std::string acao;
    std::string corpo = Corpo(&acao);
    EXPECT_EQ(acao, "\"" + Svc() + "IMDFe/ConsultaStatusMDFePorChaveCTe\"");
    EXPECT_NE(corpo.find("<ConsultaStatusMDFePorChaveCTe><chaveCTe>35240112345678000190570010000000011000000010</chaveCTe>"
                         "</ConsultaStatusMDFePorChaveCTe>"),
              std::string::npos) << corpo;
}

TEST_F(ChamadasTransporte, MDFeArquivoVaiEmBase64) {
    server_.Script(Resposta("EnviarArquivoXMLMDFe", "<a:Objeto>tok-9</a:Objeto><a:Status>true</a:Status>"));
    Record req(*PortaMDFe().Request("EnviarArquivoXMLMDFe"));
    // Four bytes make two base64 groups: the first three become PGEv and the last one Pg==.
    // Encoded this way, the file's own markup cannot mix with the envelope's.
    req.Set("arquivo", qk::soap::Bytes{'<', 'a', '/', '>'});
    RecordPtr r = Cliente(PortaMDFe()).Invoca(req);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Text("Objeto"), "tok-9");
    EXPECT_NE(Corpo().find("<arquivo>PGEvPg==</arquivo>"), std::string::npos);
}

// A fault, an HTTP error, a nil or missing result raise or come back as
// errors; nothing is ever an empty success.
TEST_F(ChamadasTransporte, FalhasSaoErros) {
    struct Caso {
        const char* nome;
        ScriptedReply resposta;
        qk::soap::SoapError::Kind tipo;
    };
    const std::string falha = "<s:Envelope xmlns:s=\"" + kEnv + "\"><s:Body><s:Fault><faultcode>s:Client</faultcode>"
                              "<faultstring>Chave inválida</faultstring></s:Fault></s:Body></s:Envelope>";
    const std::string semResultado = "<s:Envelope xmlns:s=\"" + kEnv + "\"><s:Body><ConsultaStatusMDFePorChaveCTeResponse "
                                     "xmlns=\"" + Svc() + "\"/></s:Body></s:Envelope>";
    const std::string nil = "<s:Envelope xmlns:s=\"" + kEnv + "\"><s:Body><ConsultaStatusMDFePorChaveCTeResponse xmlns=\"" +
                            Svc() + "\"><ConsultaStatusMDFePorChaveCTeResult xmlns:i=\"" + kXsi +
                            "\" i:nil=\"true\"/></ConsultaStatusMDFePorChaveCTeResponse></s:Body></s:Envelope>";
    // The kind follows the body before the status: HTTP 500 with a SOAP fault is Fault, while 503
    // with plain text is Http. Well-formed replies that break the contract, with the result
    // missing, nil or holding an unknown enumeration name, are all Contract.
    const Caso casos[] = {
        {"falha SOAP", Xml(falha, 500), qk::soap::SoapError::Kind::Fault},
        {"HTTP 503", Xml("indisponível", 503), qk::soap::SoapError::Kind::Http},
        {"sem resultado", Xml(semResultado), qk::soap::SoapError::Kind::Contract},
        {"resultado nil", Xml(nil), qk::soap::SoapError::Kind::Contract},
        {"enumeração desconhecida",
         Resposta("ConsultaStatusMDFePorChaveCTe", "<a:Objeto>Fechado</a:Objeto>"), qk::soap::SoapError::Kind::Contract},
    };
    for (const Caso& c : casos) {
        server_.Script(c.resposta);
        // chaveCTe is left unset on purpose of the table: the request is still sent, so the error
        // has to come from the scripted reply.
        Record req(*PortaMDFe().Request("ConsultaStatusMDFePorChaveCTe"));
        SoapError err;
        EXPECT_FALSE(Cliente(PortaMDFe()).Chama(req, err)) << c.nome;
        EXPECT_EQ(err.kind, c.tipo) << c.nome << ": " << err.text;
        EXPECT_FALSE(err.text.empty()) << c.nome;
        // The case makes two calls, one through Chama and one through Invoca, and the reply is
        // scripted anew for the second. Both must report the same kind of error.
        server_.Script(c.resposta);
        try {
            Cliente(PortaMDFe()).Invoca(req);
            ADD_FAILURE() << c.nome << ": nada lançado";
        } catch (const qk::soap::SoapException& e) {
            EXPECT_EQ(e.error.kind, c.tipo) << c.nome;
        }
    }
}

// A request of another port type's operation is refused before anything is sent.
TEST_F(ChamadasTransporte, RequisicaoDeOutroTipoDePortaRecusada) {
    // The request comes from the CTe contract but goes to a client of the NFe port. No reply is
    // scripted, since no request may reach the server, which the last check confirms.
    Record deOutra(*PortaCTe().Request("BuscarNotaFiscal"));
    SoapError err;
    EXPECT_FALSE(Cliente(PortaNFe()).Chama(deOutra, err));
    EXPECT_EQ(err.kind, qk::soap::SoapError::Kind::Serialise);
    EXPECT_EQ(err.text, "A operação BuscarNotaFiscal não está registrada em INFe.");
    EXPECT_TRUE(server_.Received().empty());
}

TEST(ConfiguracaoTransporte, EnderecoPorTipoDePorta) {
    std::map<std::string, std::string> valores{{"transporte_cte/url", "https://tms.example/CTe.svc"},
                                               {"transporte_cte/timeout", "45"}};
    // Works as a settings reader: an absent key yields the caller's default, so
    // LeEnderecoTransporte itself has to notice that an address is missing.
    auto leitor = [&](const std::string& k, const std::string& d) {
        auto it = valores.find(k);
        return it == valores.end() ? d : it->second;
    };
    std::string erro;
    auto cte = LeEnderecoTransporte(leitor, PortaCTe(), erro);
    ASSERT_TRUE(cte) << erro;
    EXPECT_EQ(cte->url, "https://tms.example/CTe.svc");
    // The setting is in seconds and the field in milliseconds, so "45" becomes 45000. The
    // connection limit has no entry in the map and comes out as 10000.
    EXPECT_EQ(cte->http.totalTimeoutMs, 45000);
    EXPECT_EQ(cte->http.connectTimeoutMs, 10000);
    struct Caso {
        const qk::soap::PortContract& porta;
        const char* mensagem;
    };
    // Only the CTe keys exist in the map, so these two port types must fail rather than borrow its
    // address, and each message names the key to fill in.
    for (const Caso& c : {Caso{PortaNFe(), "O endereço do serviço de NF-e não está configurado (transporte_nfe/url)."},
                          Caso{PortaMDFe(), "O endereço do serviço de MDF-e não está configurado (transporte_mdfe/url)."}}) {
        // Cleared in each round, so that a message left by the previous port type cannot pass for
        // this one's.
        erro.clear();
        EXPECT_FALSE(LeEnderecoTransporte(leitor, c.porta, erro));
        EXPECT_EQ(erro, c.mensagem);
    }
}

} // namespace
} // namespace qk::services::transport
