/*
 * Sends a request record as a SOAP message over HTTP and turns the reply into a record or a
 * SoapError. The calls that take an error clear it, then check the port type, address and result
 * name, so that a refused call sends nothing. They meet in Exchange, which writes, posts and
 * parses in document or rpc style. Back in the call, a named result is checked for a value; the
 * Invoke variants turn a null reply into an exception.
 */
#include "platform/soap/client.h"

#include <QUrl>

#include "platform/soap/encoded.h"

namespace qk::soap {
namespace {

std::string EncodingOf(const PortType& port) { return port.encoding.empty() ? std::string("utf-8") : port.encoding; }

// A result that came as nil, absent, or as an object without content, is no result.
bool NoResult(const Record& reply, size_t slot) {
    // Objects show their absence by a null pointer and a Variant by its empty state, so the slot's
    // flags alone do not settle it. Text and numbers count as results even when empty or zero.
    const Value& v = reply.Get(slot);
    bool none = reply.IsNil(slot) || !reply.Present(slot);
    if (auto* r = std::get_if<RecordPtr>(&v)) none = none || !*r;
    if (auto* d = std::get_if<std::unique_ptr<Decimal>>(&v)) none = none || !*d;
    if (auto* t = std::get_if<std::unique_ptr<DateTime>>(&v)) none = none || !*t;
    if (auto* a = std::get_if<Variant>(&v)) none = none || a->IsEmpty();
    return none;
}

SoapError NoResultError(const std::string& response, const std::string& member) {
    return ContractError("Envelope/Body/" + response + "/" + member, "resposta sem resultado");
}

SoapError NoSuchResult(const RecordType& responseType, const std::string& member) {
    return SerialiseError("", "A resposta " + responseType.name + " não tem o resultado " + member + ".");
}

} // namespace

// http_ reads its options from endpoint_, not from the moved-from parameter, so endpoint_ must
// stay declared before http_.
SoapClient::SoapClient(Endpoint endpoint) : endpoint_(std::move(endpoint)), http_(endpoint_.http) {}

std::optional<SoapError> SoapClient::Refusal(const PortType* port) const {
    // Credentials travel as Basic authentication or as call parameters; an
    // address that carries them would leave them in logs and proxies.
    QUrl url(QString::fromStdString(endpoint_.url));
    if (!url.userInfo().isEmpty())
        return RefusedError(
            "O endereço do serviço traz credenciais; informe-as fora do endereço. Nada foi enviado.");
    if (port && port->binding != Binding::Soap)
        return RefusedError("O tipo de porta " + port->name +
                            " é uma ligação HTTP simples, que o cliente SOAP não chama.");
    return std::nullopt;
}

RecordPtr SoapClient::Exchange(Style style, const std::string& soapAction, const std::string& encoding,
                               const Record& request, const RecordType& responseType, SoapError& error) {
    std::string body;
    const WriteOptions options{.encoding = encoding};
    // A request that cannot be written ends here, before the HTTP client is used.
    if (auto e = style == Style::Rpc ? BuildRpcMessage(request, body, options) : BuildRequest(request, body, options)) {
        error = *e;
        return nullptr;
    }
    auto parse = [&](const std::string& xml, SoapError& err) {
        return style == Style::Rpc ? ParseRpcResponse(xml, responseType, endpoint_.limits, err)
                                   : ParseResponse(xml, responseType, endpoint_.limits, err);
    };
    // Written, so the encoding is one of the two a message may have.
    const bool latin1 = *IsLatin1Encoding(encoding);
    http::Request req;
    req.method = "POST";
    req.url = endpoint_.url;
    req.headers = {{"Content-Type", std::string("text/xml; charset=") + (latin1 ? "ISO-8859-1" : "utf-8")},
                   {"SOAPAction", "\"" + soapAction + "\""}};
    req.body = std::move(body);
    req.basicAuth = endpoint_.basicAuth;
    req.user = endpoint_.user;
    req.password = endpoint_.password;
    http::Response resp = http_.Send(req);

    // HttpStatus means that a response came, whose body may hold a fault; other failures pass on
    // the HTTP client's own text.
    if (resp.failure != http::Failure::None && resp.failure != http::Failure::HttpStatus) {
        error.kind = SoapError::Kind::Transport;
        error.text = resp.errorText;
        return nullptr;
    }
    if (resp.failure == http::Failure::HttpStatus) {
        // A SOAP 1.1 fault comes with status 500; anything else is the HTTP error it says.
        if (resp.status == 500) {
            // The body is parsed into a separate error, so that a 500 page which is not SOAP is
            // reported as an HTTP error and not as a malformed envelope.
            SoapError parsed;
            parse(resp.body, parsed);
            if (parsed.kind == SoapError::Kind::Fault) {
                error = parsed;
                error.httpStatus = 500;
                return nullptr;
            }
        }
        error.kind = SoapError::Kind::Http;
        error.httpStatus = resp.status;
        // The reason phrase is the peer's to choose, of any length: a message shows its start.
        QString reason = QString::fromStdString(resp.reason);
        // A phrase of 250 characters becomes its first 100 and an ellipsis.
        if (reason.size() > 100) reason = reason.left(100) + QStringLiteral("…");
        error.text = "O serviço respondeu HTTP " + std::to_string(resp.status) +
                     (reason.isEmpty() ? std::string() : " " + reason.toStdString()) + ".";
        return nullptr;
    }
    // A reply without an HTTP error can still fail here, as a fault or a broken contract.
    return parse(resp.body, error);
}

RecordPtr SoapClient::Call(const std::string& soapAction, const Record& request, const RecordType& responseType,
                           const std::string& resultMember, SoapError& error) {
    error = {};
    if (auto refusal = Refusal(nullptr)) {
        error = *refusal;
        return nullptr;
    }
    // Looks among the type's own members, not its ancestors', and insists on a record, because the
    // std::get below would throw for another kind.
    int result = responseType.Find(resultMember);
    if (result < 0 || responseType.members[size_t(result)].kind != Kind::Record) {
        error = NoSuchResult(responseType, resultMember);
        return nullptr;
    }
    RecordPtr reply = Exchange(Style::Document, soapAction, "utf-8", request, responseType, error);
    if (!reply) return nullptr;
    // The result member's slot: own members come after any ancestor's.
    Value taken = reply->Set(size_t(reply->Members().Find(resultMember)), RecordPtr());
    // The slot now holds a null record and the result belongs to the caller, so the rest of the
    // reply can be destroyed.
    RecordPtr value = std::move(std::get<RecordPtr>(taken));
    if (!value) error = NoResultError(responseType.name, resultMember);
    return value;
}

RecordPtr SoapClient::Call(const PortType& port, const Record& request, const RecordType& responseType,
                           SoapError& error) {
    error = {};
    if (auto refusal = Refusal(&port)) {
        error = *refusal;
        return nullptr;
    }
    // The request type's name is the operation's name, which gives both the SOAP action and the
    // result member.
    const std::string& operation = request.Type().name;
    const MethodInfo* method = port.FindMethod(operation);
    if (!method) {
        error = SerialiseError("", "A operação " + operation + " não está registrada em " + port.name + ".");
        return nullptr;
    }
    // The overload clears error again and rechecks the address; the binding was checked here,
    // because it has no port type to look at.
    return Call(port.SoapAction(operation), request, responseType, method->resultName, error);
}

RecordPtr SoapClient::CallDocument(const PortType& port, const Record& request, const RecordType& responseType,
                                   const std::string& resultMember, SoapError& error) {
    error = {};
    if (auto refusal = Refusal(&port)) {
        error = *refusal;
        return nullptr;
    }
    // Minus one stands for no named result, in which case the reply is returned unchecked. The
    // slot is looked up in the full layout, so an inherited result member is found too.
    int slot = -1;
    if (!resultMember.empty() && (slot = LayoutOf(responseType).Find(resultMember)) < 0) {
        error = NoSuchResult(responseType, resultMember);
        return nullptr;
    }
    RecordPtr reply =
        Exchange(Style::Document, port.SoapAction(request.Type().name), EncodingOf(port), request, responseType, error);
    if (reply && slot >= 0 && NoResult(*reply, size_t(slot))) {
        error = NoResultError(responseType.name, resultMember);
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
        error = RefusedError("O tipo de porta " + port.name + " é document/literal; a chamada rpc não se aplica.");
        return nullptr;
    }
    RecordPtr reply =
        Exchange(Style::Rpc, port.SoapAction(request.Type().name), EncodingOf(port), request, responseType, error);
    // The result is the first member by position, so a response type used with hasResult must have
    // at least one member.
    if (reply && hasResult && NoResult(*reply, 0)) {
        // The path names the element by the rpc convention of operation plus Response, whatever
        // responseType is called.
        error = NoResultError(request.Type().name + "Response", reply->Members().entries[0].member->name);
        return nullptr;
    }
    return reply;
}

RecordPtr SoapClient::InvokeDocument(const PortType& port, const Record& request, const RecordType& responseType,
                                     const std::string& resultMember) {
    SoapError error;
    // A null reply comes with error filled, which ReplyOrThrow raises.
    RecordPtr reply = CallDocument(port, request, responseType, resultMember, error);
    return ReplyOrThrow(std::move(reply), error);
}

RecordPtr SoapClient::InvokeRpc(const PortType& port, const Record& request, const RecordType& responseType,
                                bool hasResult) {
    SoapError error;
    RecordPtr reply = CallRpc(port, request, responseType, hasResult, error);
    return ReplyOrThrow(std::move(reply), error);
}

} // namespace qk::soap
