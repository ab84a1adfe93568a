// Calls of ISMP against a loopback server that records each request and
// answers with a canned reply: what goes on the wire, what comes back, and
// that every failure raises.
#include <gtest/gtest.h>

#include "services/risk_management/cliente.h"
#include "services/risk_management/ismp.h"
#include "services/risk_management/modelos.h"
#include "tests/support/soap_loopback.h"

namespace qk::services::risk_management {
namespace {

using qk::http::testing::LoopbackServer;
using qk::http::testing::ScriptedReply;
using qk::soap::Record;
using qk::soap::RecordPtr;
using qk::soap::SoapError;
using qk::soap::SoapException;

using qk::testing::Xml;

const std::string& kEnv = qk::testing::kEnvelopeNs;

std::string Svc() { return NamespacesCarregados().servico; }

// The service's reply to `operacao` with `resultado` as the Result element's content.
ScriptedReply Resposta(const std::string& operacao, const std::string& resultado) {
    const std::string prefixos = " xmlns:a=\"" + DataContract("ApisulLog.Integracao.Modelo.Retorno") + "\" xmlns:b=\"" +
                                 DataContract("ApisulLog.Modelo.Retorno") + "\"";
    return Xml(qk::testing::RespostaWcf(Svc(), operacao, prefixos, resultado));
}

class ChamadasISMP : public qk::testing::ChamadasSoap {
protected:
    void SetUp() override { RegistraApisulLogProd(); }

    qk::soap::Endpoint Endereco(int totalMs = 5000) { return ChamadasSoap::Endereco("/SMP.svc", totalMs); }
};

TEST_F(ChamadasISMP, InserePontoSMPEnviaTokenListaEIdentificadorDe64Bits) {
    server_.Script(Resposta("InserePontoSMP",
        "<b:MensagensErro/><b:TransacaoOk>true</b:TransacaoOk><b:MensagensSucesso><b:RetornoMensagem><b:Codigo>0</b:Codigo>"
        "<b:Mensagem>Pontos inseridos</b:Mensagem></b:RetornoMensagem></b:MensagensSucesso>"));
    Record req(*Requisicao("InserePontoSMP"));
    req.Set("token", int32_t{4711});
    std::vector<RecordPtr> pontos;
    pontos.push_back(std::make_unique<Record>(SMPPontoModeloIntegracao));
    pontos[0]->Set("Cidade", std::string("Porto Alegre"));
    pontos[0]->Set("IdTipoPontoSMP", uint8_t{2});
    req.Set("listPontoSMP", std::move(pontos));
    req.Set("idSMP", int64_t{5000000000});
    RecordPtr r = ClienteISMP(Endereco()).Chama(req);
    ASSERT_TRUE(r);
    EXPECT_EQ(&r->Type(), &RetornoInserePontoSMP);
    EXPECT_TRUE(std::get<bool>(r->Get("TransacaoOk")));
    EXPECT_TRUE(std::get<std::vector<RecordPtr>>(r->Get("MensagensErro")).empty());
    auto& sucesso = std::get<std::vector<RecordPtr>>(r->Get("MensagensSucesso"));
    ASSERT_EQ(sucesso.size(), 1u);
    EXPECT_EQ(sucesso[0]->Text("Mensagem"), "Pontos inseridos");
    EXPECT_FALSE(r->Present("MensagensAviso"));

    std::string acao;
    std::string corpo = Corpo(&acao);
    EXPECT_EQ(acao, "\"" + Svc() + "ISMP/InserePontoSMP\"");
    const std::string modelo = DataContract("ApisulLog.Integracao.Modelo");
    EXPECT_EQ(corpo, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"" + kEnv +
                         "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><s:Body xmlns=\"" + Svc() +
                         "\"><InserePontoSMP><token>4711</token><listPontoSMP xmlns:a=\"" + modelo +
                         "\"><a:SMPPontoModeloIntegracao><a:Cidade>Porto Alegre</a:Cidade>"
                         "<a:IdTipoPontoSMP>2</a:IdTipoPontoSMP></a:SMPPontoModeloIntegracao></listPontoSMP>"
                         "<idSMP>5000000000</idSMP></InserePontoSMP></s:Body></s:Envelope>\n");
}

TEST_F(ChamadasISMP, BuscaListaSMPEnviaSoOTokenMesmoZero) {
    server_.Script(Resposta("BuscaListaSMP",
        "<b:TransacaoOk>true</b:TransacaoOk><a:ListaResumidaSMPs xmlns:c=\"" + DataContract("ApisulLog.Integracao.Modelo") +
        "\"><c:SMPResumidaModeloIntegracao><c:NumeroSMP>31</c:NumeroSMP><c:Placa>IXX1A23</c:Placa>"
        "</c:SMPResumidaModeloIntegracao></a:ListaResumidaSMPs>"));
    Record req(*Requisicao("BuscaListaSMP"));
    RecordPtr r = ClienteISMP(Endereco()).Chama(req);
    auto& lista = std::get<std::vector<RecordPtr>>(r->Get("ListaResumidaSMPs"));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]->IntValue("NumeroSMP"), 31);
    EXPECT_EQ(lista[0]->Text("Placa"), "IXX1A23");
    EXPECT_NE(Corpo().find("<BuscaListaSMP><token>0</token></BuscaListaSMP>"), std::string::npos);
}

TEST_F(ChamadasISMP, FalhasLevantamExcecao) {
    struct Caso { const char* nome; ScriptedReply resposta; SoapError::Kind kind; std::string trecho; };
    const std::string env = "<s:Envelope xmlns:s=\"" + kEnv + "\"><s:Body>";
    const std::string resp = "<CancelaSMPResponse xmlns=\"" + Svc() + "\">";
    Caso casos[] = {
        {"falha SOAP", Xml(env + "<s:Fault><faultcode>s:Client</faultcode><faultstring>Token inv\xC3\xA1lido"
                                 "</faultstring></s:Fault></s:Body></s:Envelope>", 500),
         SoapError::Kind::Fault, "Token inv\xC3\xA1lido"},
        {"HTTP 502", Xml("<html>Bad Gateway</html>", 502), SoapError::Kind::Http, "HTTP 502"},
        {"resultado nulo", Xml(env + resp + "<CancelaSMPResult xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                        "i:nil=\"true\"/></CancelaSMPResponse></s:Body></s:Envelope>"),
         SoapError::Kind::Contract, "sem resultado"},
        {"sem resultado", Xml(env + resp + "</CancelaSMPResponse></s:Body></s:Envelope>"),
         SoapError::Kind::Contract, "sem resultado"},
        {"nunca responde", {.status = 200, .body = "", .delayMs = 3000}, SoapError::Kind::Transport, ""},
    };
    for (Caso& c : casos) {
        server_.Script(c.resposta);
        Record req(*Requisicao("CancelaSMP"));
        req.Set("token", int32_t{1});
        try {
            ClienteISMP(Endereco(800)).Chama(req);
            ADD_FAILURE() << c.nome << ": nenhuma exceção";
        } catch (const SoapException& e) {
            EXPECT_EQ(e.error.kind, c.kind) << c.nome << ": " << e.error.text;
            EXPECT_FALSE(e.error.text.empty()) << c.nome;
            EXPECT_NE(e.error.text.find(c.trecho), std::string::npos) << c.nome << ": " << e.error.text;
        }
    }
}

TEST_F(ChamadasISMP, ServicoForaDoArRaisesTransport) {
    qk::soap::Endpoint e = Endereco(1000);
    e.url = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/SMP.svc";
    Record req(*Requisicao("BuscaListaSMP"));
    try {
        ClienteISMP(e).Chama(req);
        ADD_FAILURE() << "nenhuma exceção";
    } catch (const SoapException& ex) {
        EXPECT_EQ(ex.error.kind, SoapError::Kind::Transport);
    }
}

TEST_F(ChamadasISMP, CredenciaisNoEnderecoSaoRecusadas) {
    qk::soap::Endpoint e = Endereco();
    e.url = "http://erp:segredo@127.0.0.1:" + std::to_string(server_.Port()) + "/SMP.svc";
    Record req(*Requisicao("BuscaListaSMP"));
    try {
        ClienteISMP(e).Chama(req);
        ADD_FAILURE() << "nenhuma exceção";
    } catch (const SoapException& ex) {
        EXPECT_EQ(ex.error.kind, SoapError::Kind::Refused);
    }
    EXPECT_TRUE(server_.Received().empty());
}

TEST_F(ChamadasISMP, RequisicaoDeOutroContratoNaoEhEnviada) {
    Record req(SMPModeloIntegracao);
    EXPECT_THROW(ClienteISMP(Endereco()).Chama(req), SoapException);
    EXPECT_TRUE(server_.Received().empty());
}

} // namespace
} // namespace qk::services::risk_management
