#include "platform/soap/client.h"

namespace qk::soap {

SoapClient::SoapClient(Endpoint endpoint) : endpoint_(std::move(endpoint)), http_(endpoint_.http) {}

RecordPtr SoapClient::Call(const std::string& soapAction, const Record& request, const RecordType& responseType,
                           const std::string& resultMember, SoapError& error) {
    error = {};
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
    http::Request req;
    req.method = "POST";
    req.url = endpoint_.url;
    req.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"" + soapAction + "\""}};
    req.body = std::move(body);
    req.basicAuth = endpoint_.basicAuth;
    req.user = endpoint_.user;
    req.password = endpoint_.password;
    http::Response resp = http_.Send(req);

    if (resp.failure != http::Failure::None && resp.failure != http::Failure::HttpStatus) {
        error.kind = SoapError::Kind::Transport;
        error.text = resp.errorText;
        return nullptr;
    }
    if (resp.failure == http::Failure::HttpStatus) {
        // A SOAP 1.1 fault comes with status 500; anything else is the HTTP error it says.
        if (resp.status == 500) {
            SoapError parsed;
            ParseResponse(resp.body, responseType, endpoint_.limits, parsed);
            if (parsed.kind == SoapError::Kind::Fault) {
                error = parsed;
                error.httpStatus = 500;
                return nullptr;
            }
        }
        error.kind = SoapError::Kind::Http;
        error.httpStatus = resp.status;
        error.text = "O serviço respondeu HTTP " + std::to_string(resp.status) +
                     (resp.reason.empty() ? std::string() : " " + resp.reason) + ".";
        return nullptr;
    }
    RecordPtr reply = ParseResponse(resp.body, responseType, endpoint_.limits, error);
    if (!reply) return nullptr;
    Value taken = reply->Set(size_t(result), RecordPtr());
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
    const std::string& operation = request.Type().name;
    const MethodInfo* method = port.FindMethod(operation);
    if (!method) {
        error = {};
        error.kind = SoapError::Kind::Serialise;
        error.text = "A operação " + operation + " não está registrada em " + port.name + ".";
        return nullptr;
    }
    return Call(port.SoapAction(operation), request, responseType, method->resultName, error);
}

} // namespace qk::soap
