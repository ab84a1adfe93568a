#pragma once
// The loopback peer of the SOAP service tests: a server on this machine that
// records each request and answers with the replies a test scripts, the
// address a client of it takes, and the one request a call sent.
//
//   class ChamadasCargas : public qk::testing::ChamadasSoap { … };
//   server_.Script(qk::testing::Xml(envelope));
//   qk::soap::RecordPtr r = ClienteCargas(Endereco("/Cargas.svc")).Chama(req, err);
//   std::string acao;
//   std::string corpo = Corpo(&acao);   // the body sent, and its SOAPAction header
#include <gtest/gtest.h>

#include <string>

#include "platform/http/testing/loopback_server.h"
#include "platform/soap/client.h"

namespace qk::testing {

inline const std::string kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline const std::string kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
// An rpc/encoded envelope as the peers write it, up to the body's entries and after them.
inline const std::string kAberturaRpc =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
    "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">";
inline const std::string kFechoRpc = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

// A peer's reply: `body` as text/xml in `charset`.
inline http::testing::ScriptedReply Xml(std::string body, int status = 200, const std::string& charset = "utf-8") {
    return {.status = status, .headers = {{"Content-Type", "text/xml; charset=" + charset}}, .body = std::move(body)};
}

// A document/literal reply to `operacao`: `conteudo` inside its response element, in the namespace `ns`.
inline std::string RespostaDocumento(const std::string& ns, const std::string& operacao, const std::string& conteudo) {
    return "<soap:Envelope xmlns:soap=\"" + kEnvelopeNs + "\"><soap:Body><" + operacao + "Response xmlns=\"" + ns +
           "\">" + conteudo + "</" + operacao + "Response></soap:Body></soap:Envelope>";
}

// A .NET service's reply to `operacao`, in the service namespace `servico`:
// `resultado` inside "<operacao>Result", which declares the prefixes it uses
// (`declaracoes`, as " xmlns:a=\"…\"").
inline std::string RespostaWcf(const std::string& servico, const std::string& operacao, const std::string& declaracoes,
                               const std::string& resultado) {
    return "<s:Envelope xmlns:s=\"" + kEnvelopeNs + "\"><s:Body><" + operacao + "Response xmlns=\"" + servico + "\"><" +
           operacao + "Result" + declaracoes + ">" + resultado + "</" + operacao + "Result></" + operacao +
           "Response></s:Body></s:Envelope>";
}

// The address of `server` at `path`: two seconds to connect, `totalMs` for the whole call.
inline soap::Endpoint EnderecoLocal(const http::testing::LoopbackServer& server, const std::string& path,
                                    int totalMs = 5000) {
    soap::Endpoint e;
    e.url = server.Url(path);
    e.http.connectTimeoutMs = 2000;
    e.http.totalTimeoutMs = totalMs;
    return e;
}

class ChamadasSoap : public ::testing::Test {
protected:
    soap::Endpoint Endereco(const std::string& path, int totalMs = 5000) const {
        return EnderecoLocal(server_, path, totalMs);
    }
    // The one request the server received (a failure when there were more or none).
    http::testing::ReceivedRequest UmaRequisicao() {
        auto r = server_.Received();
        if (r.size() != 1) {
            ADD_FAILURE() << r.size() << " requisições";
            return {};
        }
        return r[0];
    }
    // Its body, and its SOAP action in `acao`.
    std::string Corpo(std::string* acao = nullptr) {
        http::testing::ReceivedRequest r = UmaRequisicao();
        if (acao) *acao = r.Header("SOAPAction").value_or("");
        return r.body;
    }

    http::testing::LoopbackServer server_;
};

} // namespace qk::testing
