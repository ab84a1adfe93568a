#include "platform/soap/client.h"

#include <QUrl>

#include "platform/soap/encoded.h"

namespace qk::soap {
namespace {

SoapError Refused(const std::string& text) {
    SoapError e;
    e.kind = SoapError::Kind::Refused;
    e.text = text;
    return e;
}

} // namespace

SoapClient::SoapClient(Endpoint endpoint) : endpoint_(std::move(endpoint)), http_(endpoint_.http) {}

std::optional<SoapError> SoapClient::Refusal(const PortType* port) const {
    // Credentials travel as Basic authentication or as call parameters; an
    // address that carries them would leave them in logs and proxies.
    QUrl url(QString::fromStdString(endpoint_.url));
    if (!url.userInfo().isEmpty())
        return Refused("O endereço do serviço traz credenciais; informe-as fora do endereço. Nada foi enviado.");
    if (port && port->binding != Binding::Soap)
        return Refused("O tipo de porta " + port->name + " é uma ligação HTTP simples, que o cliente SOAP não chama.");
    return std::nullopt;
}

bool SoapClient::Exchange(const std::string& soapAction, const std::string& contentType, std::string body,
                          const std::function<RecordPtr(const std::string&, SoapError&)>& parse, std::string& reply,
                          SoapError& error) {
    http::Request req;
    req.method = "POST";
    req.url = endpoint_.url;
    req.headers = {{"Content-Type", contentType}, {"SOAPAction", "\"" + soapAction + "\""}};
    req.body = std::move(body);
    req.basicAuth = endpoint_.basicAuth;
    req.user = endpoint_.user;
    req.password = endpoint_.password;
    http::Response resp = http_.Send(req);

    if (resp.failure != http::Failure::None && resp.failure != http::Failure::HttpStatus) {
        error.kind = SoapError::Kind::Transport;
        error.text = resp.errorText;
        return false;
    }
    if (resp.failure == http::Failure::HttpStatus) {
        // A SOAP 1.1 fault comes with status 500; anything else is the HTTP error it says.
        if (resp.status == 500) {
            SoapError parsed;
            parse(resp.body, parsed);
            if (parsed.kind == SoapError::Kind::Fault) {
                error = parsed;
                error.httpStatus = 500;
                return false;
            }
        }
        error.kind = SoapError::Kind::Http;
        error.httpStatus = resp.status;
        // The reason phrase is the peer's to choose, of any length: a message shows its start.
        QString reason = QString::fromStdString(resp.reason);
        if (reason.size() > 100) reason = reason.left(100) + QStringLiteral("…");
        error.text = "O serviço respondeu HTTP " + std::to_string(resp.status) +
                     (reason.isEmpty() ? std::string() : " " + reason.toStdString()) + ".";
        return false;
    }
    reply = std::move(resp.body);
    return true;
}

RecordPtr SoapClient::Call(const std::string& soapAction, const Record& request, const RecordType& responseType,
                           const std::string& resultMember, SoapError& error) {
    error = {};
    if (auto refusal = Refusal(nullptr)) {
        error = *refusal;
        return nullptr;
    }
    int result = responseType.Find(resultMember);
    if (result < 0 || responseType.members[size_t(result)].kind != Kind::Record) {
        error.kind = SoapError::Kind::Serialise;
        error.text = "A resposta " + responseType.name + " não tem o resultado " + resultMember + ".";
        return nullptr;
    }
    std::string body;
    if (auto e = BuildRequest(request, body)) {
        error = *e;
        return nullptr;
    }
    auto parse = [&](const std::string& xml, SoapError& err) {
        return ParseResponse(xml, responseType, endpoint_.limits, err);
    };
    std::string replyBody;
    if (!Exchange(soapAction, "text/xml; charset=utf-8", std::move(body), parse, replyBody, error)) return nullptr;
    RecordPtr reply = parse(replyBody, error);
    if (!reply) return nullptr;
    // The result member's slot: own members come after any ancestor's.
    size_t slot = size_t(reply->Members().Find(resultMember));
    Value taken = reply->Set(slot, RecordPtr());
    RecordPtr value = std::move(std::get<RecordPtr>(taken));
    if (!value) {
        error.kind = SoapError::Kind::Contract;
        error.path = "Envelope/Body/" + responseType.name + "/" + resultMember;
        error.text = "Resposta fora do contrato em " + error.path + ": resposta sem resultado";
        return nullptr;
    }
    return value;
}

RecordPtr SoapClient::Call(const PortType& port, const Record& request, const RecordType& responseType,
                           SoapError& error) {
    error = {};
    if (auto refusal = Refusal(&port)) {
        error = *refusal;
        return nullptr;
    }
    const std::string& operation = request.Type().name;
    const MethodInfo* method = port.FindMethod(operation);
    if (!method) {
        error.kind = SoapError::Kind::Serialise;
        error.text = "A operação " + operation + " não está registrada em " + port.name + ".";
        return nullptr;
    }
    return Call(port.SoapAction(operation), request, responseType, method->resultName, error);
}

namespace {

// A result that came as nil, absent, or as an object without content, is no result.
bool NoResult(const Record& reply, size_t slot) {
    const Value& v = reply.Get(slot);
    bool none = reply.IsNil(slot) || !reply.Present(slot);
    if (auto* r = std::get_if<RecordPtr>(&v)) none = none || !*r;
    if (auto* d = std::get_if<std::unique_ptr<Decimal>>(&v)) none = none || !*d;
    if (auto* t = std::get_if<std::unique_ptr<DateTime>>(&v)) none = none || !*t;
    if (auto* a = std::get_if<Variant>(&v)) none = none || a->IsEmpty();
    return none;
}

} // namespace

RecordPtr SoapClient::CallDocument(const PortType& port, const Record& request, const RecordType& responseType,
                                   const std::string& resultMember, SoapError& error) {
    error = {};
    if (auto refusal = Refusal(&port)) {
        error = *refusal;
        return nullptr;
    }
    int slot = -1;
    if (!resultMember.empty() && (slot = LayoutOf(responseType).Find(resultMember)) < 0) {
        error.kind = SoapError::Kind::Serialise;
        error.text = "A resposta " + responseType.name + " não tem o resultado " + resultMember + ".";
        return nullptr;
    }
    const std::string encoding = port.encoding.empty() ? std::string("utf-8") : port.encoding;
    auto latin1 = IsLatin1Encoding(encoding);
    std::string body;
    if (auto e = BuildRequest(request, body, {.encoding = encoding})) {
        error = *e;
        return nullptr;
    }
    auto parse = [&](const std::string& xml, SoapError& err) {
        return ParseResponse(xml, responseType, endpoint_.limits, err);
    };
    std::string replyBody;
    const std::string contentType = std::string("text/xml; charset=") + (*latin1 ? "ISO-8859-1" : "utf-8");
    if (!Exchange(port.SoapAction(request.Type().name), contentType, std::move(body), parse, replyBody, error))
        return nullptr;
    RecordPtr reply = parse(replyBody, error);
    if (!reply) return nullptr;
    if (slot >= 0 && NoResult(*reply, size_t(slot))) {
        error.kind = SoapError::Kind::Contract;
        error.path = "Envelope/Body/" + responseType.name + "/" + resultMember;
        error.text = "Resposta fora do contrato em " + error.path + ": resposta sem resultado";
        return nullptr;
    }
    return reply;
}

RecordPtr SoapClient::CallRpc(const PortType& port, const Record& request, const RecordType& responseType,
                              bool hasResult, SoapError& error) {
    error = {};
    if (auto refusal = Refusal(&port)) {
        error = *refusal;
        return nullptr;
    }
    if (port.Document()) {
        error = Refused("O tipo de porta " + port.name + " é document/literal; a chamada rpc não se aplica.");
        return nullptr;
    }
    const std::string encoding = port.encoding.empty() ? std::string("utf-8") : port.encoding;
    auto latin1 = IsLatin1Encoding(encoding);
    std::string body;
    if (auto e = BuildRpcMessage(request, body, {.encoding = encoding})) {
        error = *e;
        return nullptr;
    }
    auto parse = [&](const std::string& xml, SoapError& err) {
        return ParseRpcResponse(xml, responseType, endpoint_.limits, err);
    };
    std::string replyBody;
    const std::string contentType = std::string("text/xml; charset=") + (*latin1 ? "ISO-8859-1" : "utf-8");
    if (!Exchange(port.SoapAction(request.Type().name), contentType, std::move(body), parse, replyBody, error))
        return nullptr;
    RecordPtr reply = parse(replyBody, error);
    if (!reply) return nullptr;
    if (hasResult && NoResult(*reply, 0)) {
        error.kind = SoapError::Kind::Contract;
        error.path = "Envelope/Body/" + request.Type().name + "Response/" + reply->Members().entries[0].member->name;
        error.text = "Resposta fora do contrato em " + error.path + ": resposta sem resultado";
        return nullptr;
    }
    return reply;
}

RecordPtr SoapClient::Invoke(const PortType& port, const Record& request, const RecordType& responseType) {
    SoapError error;
    RecordPtr r = Call(port, request, responseType, error);
    if (!r) throw SoapException(error);
    return r;
}

RecordPtr SoapClient::InvokeDocument(const PortType& port, const Record& request, const RecordType& responseType,
                                     const std::string& resultMember) {
    SoapError error;
    RecordPtr r = CallDocument(port, request, responseType, resultMember, error);
    if (!r) throw SoapException(error);
    return r;
}

RecordPtr SoapClient::InvokeRpc(const PortType& port, const Record& request, const RecordType& responseType,
                                bool hasResult) {
    SoapError error;
    RecordPtr r = CallRpc(port, request, responseType, hasResult, error);
    if (!r) throw SoapException(error);
    return r;
}

} // namespace qk::soap
