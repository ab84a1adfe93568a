// Calls of the trip-monitoring service against a loopback server: one call
// through the SOAP port type with what goes on the wire and what comes
// back, a call without result, an array result, every failure raised, and
// the two plain-HTTP bindings refused with nothing sent.
#include <gtest/gtest.h>

#include "services/trip_monitoring/cliente.h"
#include "services/trip_monitoring/registros.h"
#include "tests/support/soap_loopback.h"

namespace qk::services::trip_monitoring {
namespace {

using qk::http::testing::ScriptedReply;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::SoapError;
using qk::soap::SoapException;

using qk::testing::Xml;

const std::string& kEnv = qk::testing::kEnvelopeNs;

// Scripts a reply of the given operation; conteudo is markup, and an empty text stands for a reply
// that carries no result element.
ScriptedReply Resposta(const std::string& operacao, const std::string& conteudo) {
    return Xml(qk::testing::RespostaDocumento(Ns(), operacao, conteudo));
}

class ChamadasSivira : public qk::testing::ChamadasSoap {
protected:
    // Runs before each test of the fixture, so the registration has to bear being repeated within
    // one process.
    void SetUp() override { RegistraWSIntegracaoRavex(); }

    // Gives a new client for each call. The time limit is a parameter so that the failure test can
    // shorten it and not wait out a server that stays silent.
    ClienteSivira Cliente(int totalMs = 5000) { return ClienteSivira(Endereco("/sivirafull/Service.asmx", totalMs)); }
    // Builds the request record of an operation with the two credentials filled in, leaving the
    // other members to the test. The password contains an ampersand, so the bodies compared below
    // also show that text is escaped: s&nha must travel as s&amp;nha.
    static RecordPtr Pedido(const std::string& operacao) {
        auto r = std::make_unique<Record>(*Requisicao(operacao));
        r->Set("Login", std::string("erp"));
        r->Set("Senha", std::string("s&nha"));
        return r;
    }
};

TEST_F(ChamadasSivira, RetornarStatusVeiculo) {
    // The reply is scripted before the call, since Chama waits for the answer and the server must
    // already have one to give.
    server_.Script(Resposta("RetornarStatusVeiculo", "<RetornarStatusVeiculoResult><Placa>IXX1A23</Placa>"
                                                     "<Status>Em viagem</Status><CodigoStatus>2</CodigoStatus>"
                                                     "</RetornarStatusVeiculoResult>"));
    RecordPtr req = Pedido("RetornarStatusVeiculo");
    req->Set("Placa", std::string("IXX1A23"));
    RecordPtr r = Cliente().Chama(*req);
    const Record* status = r->Child("RetornarStatusVeiculoResult");
    ASSERT_TRUE(status);
    // The result is read as the declared StatusVeiculo type, compared by address.
    EXPECT_EQ(&status->Type(), &StatusVeiculo);
    EXPECT_EQ(status->Text("Status"), "Em viagem");
    EXPECT_EQ(status->IntValue("CodigoStatus"), 2);
    std::string acao;
    // Compares the whole body, so the XML declaration, the prefixes, the member order and the
    // final line break are all fixed by this test. Corpo also hands back the action header through
    // the pointer.
    EXPECT_EQ(Corpo(&acao), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"" + kEnv +
                                "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body xmlns=\"" + Ns() +
                                "\"><RetornarStatusVeiculo><Login>erp</Login><Senha>s&amp;nha</Senha>"
                                "<Placa>IXX1A23</Placa></RetornarStatusVeiculo></s:Body></s:Envelope>\n");
    // The action is the namespace, a slash and the operation name, and the quotation marks are
    // part of the header value.
    EXPECT_EQ(acao, "\"" + Ns() + "/RetornarStatusVeiculo\"");
}

TEST_F(ChamadasSivira, ResultadoEmArrayEVazio) {
    server_.Script(Resposta("RetornarAnomalias", "<RetornarAnomaliasResult><Anomalia><TipoRetorno>1</TipoRetorno>"
                                                 "<Motivo>Avaria</Motivo><ItensDevolvidos><ItemAnomalia><Codigo>P-1</Codigo>"
                                                 "<QtdeDevolvida>2.000</QtdeDevolvida></ItemAnomalia></ItensDevolvidos>"
                                                 "</Anomalia></RetornarAnomaliasResult>"));
    RecordPtr req = Pedido("RetornarAnomalias");
    req->Set("CNPJEmissor", std::string("12345678000199"));
    req->Set("viagemFechadas", true);
    req->Set("periodoHoras", int32_t{24});
    RecordPtr r = Cliente().Chama(*req);
    auto& anomalias = std::get<std::vector<RecordPtr>>(r->Get("RetornarAnomaliasResult"));
    ASSERT_EQ(anomalias.size(), 1u);
    EXPECT_EQ(anomalias[0]->Text("Motivo"), "Avaria");
    auto& itens = std::get<std::vector<RecordPtr>>(anomalias[0]->Get("ItensDevolvidos"));
    ASSERT_EQ(itens.size(), 1u);
    // The decimal keeps its scale: 2.000 must not be shortened to 2.
    EXPECT_EQ(std::get<std::unique_ptr<qk::soap::Decimal>>(itens[0]->Get("QtdeDevolvida"))->Text(), "2.000");
    // viagensCanceladas was never assigned and is still expected as false, between the two members
    // that were. An unset boolean of this request is therefore written and not left out.
    EXPECT_NE(Corpo().find("<RetornarAnomalias><Login>erp</Login><Senha>s&amp;nha</Senha><CNPJEmissor>12345678000199"
                           "</CNPJEmissor><viagemFechadas>true</viagemFechadas><viagensCanceladas>false"
                           "</viagensCanceladas><periodoHoras>24</periodoHoras></RetornarAnomalias>"),
              std::string::npos);

    server_.ClearReceived();
    // An empty result element is a valid empty array. This differs from a missing or nil result,
    // which the failure test expects to raise an exception.
    server_.Script(Resposta("RetornarNFsEntregues", "<RetornarNFsEntreguesResult/>"));
    RecordPtr vazio = Cliente().Chama(*Pedido("RetornarNFsEntregues"));
    EXPECT_TRUE(std::get<std::vector<RecordPtr>>(vazio->Get("RetornarNFsEntreguesResult")).empty());
}

TEST_F(ChamadasSivira, GravarLogSemResultado) {
    server_.Script(Resposta("GravarLog", ""));
    RecordPtr req = Pedido("GravarLog");
    // The literal is split after \xAD because a hexadecimal escape takes in as many hex digits as
    // follow, and the c of "cio" is one of them.
    req->Set("Texto", std::string("in\xC3\xAD" "cio"));
    RecordPtr r = Cliente().Chama(*req);
    ASSERT_TRUE(r);
    // An operation without a result still returns a record, one with no members, so callers get no
    // null pointer here.
    EXPECT_EQ(r->Size(), 0u);
    std::string acao;
    // Arquivo was not assigned and goes out as an empty element, while Texto carries its accented
    // letter as raw UTF-8.
    EXPECT_NE(Corpo(&acao).find("<GravarLog><Login>erp</Login><Senha>s&amp;nha</Senha><Texto>in\xC3\xAD" "cio</Texto>"
                                "<Arquivo></Arquivo></GravarLog>"),
              std::string::npos);
    EXPECT_EQ(acao, "\"" + Ns() + "/GravarLog\"");
}

TEST_F(ChamadasSivira, FalhasLevantamExcecao) {
    struct Caso { const char* nome; ScriptedReply resposta; SoapError::Kind kind; std::string trecho; };
    const std::string env = "<soap:Envelope xmlns:soap=\"" + kEnv + "\"><soap:Body>";
    // A fault sent with HTTP 500 is reported as the fault and not as an HTTP error, whereas 404
    // with a plain page is an HTTP error. For Autenticar a nil result, a missing one and the reply
    // of another operation all break the contract. The last row delays its answer by 3000 ms.
    Caso casos[] = {
        {"falha SOAP", Xml(env + "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Login ou senha "
                                 "inv\xC3\xA1lidos</faultstring></soap:Fault></soap:Body></soap:Envelope>", 500),
         SoapError::Kind::Fault, "Login ou senha inv\xC3\xA1lidos"},
        {"HTTP 404", Xml("<html/>", 404), SoapError::Kind::Http, "HTTP 404"},
        {"resultado nulo", Resposta("Autenticar", "<AutenticarResult xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                                  "xsi:nil=\"true\"/>"),
         SoapError::Kind::Contract, "sem resultado"},
        {"sem resultado", Resposta("Autenticar", ""), SoapError::Kind::Contract, "sem resultado"},
        {"outra resposta", Resposta("CancelarViagem", "<CancelarViagemResult/>"), SoapError::Kind::Contract,
         "AutenticarResponse"},
        {"nunca responde", {.status = 200, .body = "", .delayMs = 3000}, SoapError::Kind::Transport, ""},
    };
    for (Caso& c : casos) {
        server_.Script(c.resposta);
        try {
            // The limit of 800 ms is well below the 3000 ms delay of the last row, so that call
            // ends as a transport error before the answer arrives.
            Cliente(800).Chama(*Pedido("Autenticar"));
            ADD_FAILURE() << c.nome << ": nenhuma exceção";
        } catch (const SoapException& e) {
            EXPECT_EQ(e.error.kind, c.kind) << c.nome << ": " << e.error.text;
            // An empty trecho is found in any text, so for the row that never answers only the
            // kind of error is really checked.
            EXPECT_NE(e.error.text.find(c.trecho), std::string::npos) << c.nome << ": " << e.error.text;
        }
    }
}

TEST_F(ChamadasSivira, LigacoesHttpSimplesSaoRecusadas) {
    for (const qk::soap::PortContract* porta : {&PortaHttpGet(), &PortaHttpPost()}) {
        try {
            // The port is passed explicitly here; the other tests leave it out and go through the
            // client's default.
            Cliente().Chama(*Pedido("Autenticar"), *porta);
            ADD_FAILURE() << porta->Port() << ": nenhuma exceção";
        } catch (const SoapException& e) {
            EXPECT_EQ(e.error.kind, SoapError::Kind::Refused) << porta->Port();
            EXPECT_NE(e.error.text.find(porta->Port()), std::string::npos) << e.error.text;
        }
    }
    // Checked after both ports, so neither attempt may have reached the server, not even with an
    // empty request.
    EXPECT_TRUE(server_.Received().empty());
}

TEST_F(ChamadasSivira, ImportacaoSemORegistroNaoEhEnviada) {
    try {
        // Pedido fills the credentials alone, so the Viagem record that this operation needs is
        // missing when the request is written.
        Cliente().Chama(*Pedido("ImportarViagem"));
        ADD_FAILURE() << "nenhuma exceção";
    } catch (const SoapException& e) {
        EXPECT_EQ(e.error.kind, SoapError::Kind::Serialise);
        // The path names the operation and then the member, which tells the caller what to fill
        // in.
        EXPECT_EQ(e.error.path, "ImportarViagem/Viagem");
    }
    // The request is refused while it is being written, before a partial document can go out.
    EXPECT_TRUE(server_.Received().empty());
}

} // namespace
} // namespace qk::services::trip_monitoring
