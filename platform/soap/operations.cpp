#include "platform/soap/operations.h"

#include <QUrl>

#include "platform/http/http_client.h"

namespace qk::soap {
namespace {

Member MemberOf(const Parameter& p) {
    Member m;
    m.name = p.name;
    m.kind = p.kind;
    m.options = p.options;
    m.record = p.record;
    m.itemName = p.itemName;
    return m;
}

SoapError Refused(const std::string& text) {
    SoapError e;
    e.kind = SoapError::Kind::Refused;
    e.text = text;
    return e;
}

} // namespace

PortContract::PortContract(std::string port, std::string ns, std::vector<Operation> operations)
    : port_(std::move(port)), ns_(std::move(ns)), operations_(std::move(operations)) {
    for (const Operation& op : operations_) {
        RecordType& request = requests_.emplace_back(RecordType{ns_, op.name, {}});
        RecordType& response = responses_.emplace_back(RecordType{ns_, op.name + "Response", {}});
        if (op.result) response.members.push_back(MemberOf(*op.result));
        for (const Parameter& p : op.parameters) {
            if (p.direction != Direction::Out) request.members.push_back(MemberOf(p));
            if (p.direction != Direction::In) response.members.push_back(MemberOf(p));
        }
    }
}

const Operation* PortContract::Find(std::string_view operation) const {
    int slot = Slot(operation);
    return slot ? &operations_[size_t(slot - 1)] : nullptr;
}

int PortContract::Slot(std::string_view operation) const {
    for (size_t i = 0; i < operations_.size(); ++i)
        if (operations_[i].name == operation) return int(i + 1);
    return 0;
}

const RecordType* PortContract::Request(std::string_view operation) const {
    int slot = Slot(operation);
    return slot ? &requests_[size_t(slot - 1)] : nullptr;
}

const RecordType* PortContract::Response(std::string_view operation) const {
    int slot = Slot(operation);
    return slot ? &responses_[size_t(slot - 1)] : nullptr;
}

bool PortContract::CarriesCredentials(std::string_view operation) const {
    const Operation* op = Find(operation);
    if (!op) return false;
    for (const Parameter& p : op->parameters)
        if (p.credential && p.direction != Direction::Out) return true;
    return false;
}

RecordPtr CallOperation(SoapClient& client, const PortType& port, const PortContract& contract, const Record& request,
                        SoapError& error) {
    error = {};
    const std::string& operation = request.Type().name;
    const Operation* op = contract.Find(operation);
    if (!op || contract.Request(operation) != &request.Type() || port.name != contract.Port()) {
        error = Refused("A operação " + operation + " não pertence ao tipo de porta " + port.name + ". Nada foi enviado.");
        return nullptr;
    }
    // Passwords and tokens travel in the body here, where the HTTP client
    // cannot see them: the same rule as for Basic authentication.
    const Endpoint& endpoint = client.GetEndpoint();
    QUrl url(QString::fromStdString(endpoint.url));
    if (contract.CarriesCredentials(operation) && url.scheme().toLower() == QLatin1String("http") &&
        !endpoint.http.allowPlainCredentials && !http::IsLoopbackHost(url.host().toStdString())) {
        error = Refused("Credenciais não são enviadas sem criptografia (http) para " + url.host().toStdString() +
                        ": use https no endereço do serviço. Nada foi enviado.");
        return nullptr;
    }
    const RecordType& response = *contract.Response(operation);
    if (!port.Document()) return client.CallRpc(port, request, response, op->result.has_value(), error);
    return client.CallDocument(port, request, response, op->result ? op->result->name : std::string(), error);
}

} // namespace qk::soap
