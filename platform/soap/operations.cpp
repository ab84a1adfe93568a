/*
 * Turns a table of operations into request and reply record types, registers that table with the
 * run time and makes calls by it. The PortContract constructor builds both types for each
 * operation, and lookups by name then share one slot number across three parallel containers. A
 * call goes through its refusals first and is then sent as rpc or document, whichever the
 * registered port type says. Requests have to be created from the contract's own Request type,
 * because ownership is checked by address.
 */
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
    m.enumeration = p.enumeration;
    m.itemName = p.itemName;
    m.itemNs = p.itemNs;
    return m;
}

// The namespace of a parameter's type: a record's or an enumeration's, an
// array type's, or the one the parameter names; none for a simple type.
std::string TypeNamespace(const Parameter& p) {
    // The order decides: an explicit ns wins over an array's itemNs, and that over the item type's
    // own namespace. A RecordArray with itemNs "urn:a" whose record has ns "urn:b" gives "urn:a".
    if (!p.ns.empty()) return p.ns;
    if (IsArrayKind(p.kind) && !p.itemNs.empty()) return p.itemNs;
    if (p.record && (p.kind == Kind::Record || p.kind == Kind::RecordArray)) return p.record->ns;
    if (p.enumeration && (p.kind == Kind::Enum || p.kind == Kind::EnumArray)) return p.enumeration->ns;
    return {};
}

} // namespace

PortContract::PortContract(std::string port, std::string ns, std::vector<Operation> operations, PortOptions options)
    : port_(std::move(port)), ns_(std::move(ns)), operations_(std::move(operations)), options_(std::move(options)) {
    for (const Operation& op : operations_) {
        // The index is the map's size before the insertion, so it matches the position in
        // operations_ as long as the operation names are distinct.
        slots_.emplace(op.name, slots_.size());
        RecordType& request = requests_.emplace_back(RecordType{ns_, op.name, {}});
        RecordType& response = responses_.emplace_back(RecordType{ns_, op.name + "Response", {}});
        // The result goes in before the parameters, so it is member 0 of the reply, which
        // CallForResult relies on.
        if (op.result) response.members.push_back(MemberOf(*op.result));
        for (const Parameter& p : op.parameters) {
            // InOut passes both tests. With a result r and parameters a (In), b (InOut) and c
            // (Out), the request has a, b and the reply has r, b, c.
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
    auto it = slots_.find(operation);
    return it == slots_.end() ? 0 : int(it->second + 1);
}

const RecordType* PortContract::Request(std::string_view operation) const {
    int slot = Slot(operation);
    return slot ? &requests_[size_t(slot - 1)] : nullptr;
}

const RecordType* PortContract::Response(std::string_view operation) const {
    int slot = Slot(operation);
    return slot ? &responses_[size_t(slot - 1)] : nullptr;
}

// Compares addresses, not names: a record of another contract's type does not pass even if its
// operation has the same name, and an unknown name gives nullptr, which matches no type.
bool PortContract::Owns(const Record& request) const { return Request(request.Type().name) == &request.Type(); }

bool PortContract::CarriesCredentials(std::string_view operation) const {
    const Operation* op = Find(operation);
    if (!op) return false;
    for (const Parameter& p : op->parameters)
        if (p.credential && p.direction != Direction::Out) return true;
    return false;
}

std::optional<ParamInfo> Registration(const Parameter& p) {
    const std::string ns = TypeNamespace(p);
    // A type namespace or either of the two option bits is enough to be registered. A plain Int
    // with options 0 gives nothing; the same Int with kNillable is registered with an empty ns.
    if (p.unregistered || (!(p.options & (kNillable | kUnqualified)) && ns.empty())) return std::nullopt;
    ParamInfo info;
    info.name = p.name;
    info.ns = p.options & kUnqualified ? std::string() : ns;
    if (IsArrayKind(p.kind)) info.itemName = p.itemName;
    // Whether the element may be left out is the operation's, not the registration's.
    info.options = p.options & ~kOptional;
    return info;
}

void RegisterPort(const PortContract& contract, ModuleRegistration& r) {
    const std::string& port = contract.Port();
    const PortOptions& o = contract.Options();
    r.RegisterInterface(port, contract.Namespace(), o.encoding, "", "");
    if (!o.interfaceId.empty()) r.RegisterInterfaceId(port, o.interfaceId);
    r.RegisterDefaultSOAPAction(port, o.soapAction);
    if (o.document) r.RegisterInvokeOptions(port, int(InvokeOption::Document));
    if (o.binding != Binding::Soap) r.RegisterBinding(port, o.binding);
    if (!o.registersOperations) return;
    for (const Operation& op : contract.Operations()) {
        r.RegisterMethodInfo(port, op.name, "", op.result ? op.result->name : std::string(),
                             op.result ? op.result->options : 0);
        auto registerParam = [&](const Parameter& p) {
            if (auto info = Registration(p))
                r.RegisterParamInfo(port, op.name, info->name, "", info->ns, info->itemName, info->options);
        };
        for (const Parameter& p : op.parameters) registerParam(p);
        if (op.result) registerParam(*op.result);
    }
}

RecordPtr CallOperation(SoapClient& client, const PortContract& contract, const Record& request, SoapError& error) {
    error = {};
    const PortType* port = InvokableRegistry::Global().Find(contract.Port());
    if (!port) {
        error = RefusedError("O tipo de porta " + contract.Port() + " não está registrado. Nada foi enviado.");
        return nullptr;
    }
    return CallOperation(client, *port, contract, request, error);
}

RecordPtr CallOperation(SoapClient& client, const PortType& port, const PortContract& contract, const Record& request,
                        SoapError& error) {
    error = {};
    if (auto refusal = client.Refusal(&port)) {
        error = *refusal;
        return nullptr;
    }
    const std::string& operation = request.Type().name;
    // Past this check the name is known to be an operation of the contract, so the results of Find
    // and Response below can be dereferenced without a null test.
    if (!contract.Owns(request) || port.name != contract.Port()) {
        error = contract.Options().registersOperations
                    ? SerialiseError("", "A operação " + operation + " não está registrada em " + port.name + ".")
                    : RefusedError("A operação " + operation + " não pertence ao tipo de porta " + port.name +
                                   ". Nada foi enviado.");
        return nullptr;
    }
    // Passwords and tokens travel in the body here, where the HTTP client
    // cannot see them: the same rule as for Basic authentication.
    const Endpoint& endpoint = client.GetEndpoint();
    QUrl url(QString::fromStdString(endpoint.url));
    if (contract.CarriesCredentials(operation) && url.scheme().toLower() == QLatin1String("http") &&
        !endpoint.http.allowPlainCredentials && !http::IsLoopbackHost(url.host().toStdString())) {
        error = RefusedError("Credenciais não são enviadas sem criptografia (http) para " + url.host().toStdString() +
                             ": use https no endereço do serviço. Nada foi enviado.");
        return nullptr;
    }
    const Operation& op = *contract.Find(operation);
    const RecordType& response = *contract.Response(operation);
    // The style comes from the registered port type, not from contract.Options(). The rpc call is
    // told only whether a result is expected; the document call needs its element name, empty for
    // a procedure.
    if (!port.Document()) return client.CallRpc(port, request, response, op.result.has_value(), error);
    return client.CallDocument(port, request, response, op.result ? op.result->name : std::string(), error);
}

// The result's kind is checked before anything is sent. Afterwards a null is swapped into member
// 0, so the reply is destroyed without the record that the caller now owns.
RecordPtr CallForResult(SoapClient& client, const PortContract& contract, const Record& request, SoapError& error) {
    const Operation* op = contract.Find(request.Type().name);
    // An operation the contract does not know is let through here, so that CallOperation refuses
    // it with its own error.
    if (op && (!op->result || op->result->kind != Kind::Record)) {
        error = SerialiseError("", "A operação " + op->name + " não responde com um registro.");
        return nullptr;
    }
    RecordPtr reply = CallOperation(client, contract, request, error);
    if (!reply) return nullptr;
    // The result stands first in the reply, and a reply without it is an error.
    return std::move(std::get<RecordPtr>(reply->Set(0, RecordPtr())));
}

} // namespace qk::soap
