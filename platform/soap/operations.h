#pragma once
// A port type as data: its operations in slot order, each parameter with its
// direction and kind, the result, and how the port type is registered. One
// engine walks that table for everything a service needs: the request and
// reply element of each operation, the registration with the run time, and
// the call, in whichever style the port type was registered with. A service
// is its tables and a thin client.
//
//   static const qk::soap::PortContract kCep("IKVBCep", "urn:U_KVB-IKVBCep", {
//       {"ConsultaCep", {hashAut, {"cep"}, {"pInfo"}},   // hashAut: a Parameter with credential = true
//        Parameter{"return", Kind::RecordArray, Direction::Out, &kCepStruct, kNillable, "item"}}},
//       {.soapAction = "urn:U_KVB-IKVBCep#%operationName%"});
//   qk::soap::RegisterPort(kCep, module);                  // in the module's initialization
//   qk::soap::Record req(*kCep.Request("ConsultaCep"));    // in and in-out parameters
//   qk::soap::RecordPtr reply = qk::soap::CallOperation(client, kCep, req, err);
//   // reply: kCep.Response("ConsultaCep"): the result, then in-out and out parameters
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/client.h"
#include "platform/soap/module_registration.h"
#include "platform/soap/record.h"

namespace qk::soap {

enum class Direction { In, InOut, Out };

struct Parameter {
    std::string name;
    Kind kind = Kind::String;
    Direction direction = Direction::In;
    const RecordType* record = nullptr;   // Record, RecordArray: the item's type
    int options = 0;                      // 0: always written
    std::string itemName;                 // arrays
    // The namespace of the parameter's type where its kind does not tell it
    // (a stream body's).
    std::string ns;
    // A password, access code or token: the call refuses to send it over
    // plain http to another machine unless the endpoint allows it.
    bool credential = false;
    const EnumType* enumeration = nullptr;   // Enum, EnumArray
    std::string itemNs;                      // arrays: the array type's namespace
    // Registered by no rule: a port type's exception (see Registration).
    bool unregistered = false;
};

struct Operation {
    std::string name;
    std::vector<Parameter> parameters;    // declared order
    // The result, named as its accessor (rpc) or element (document); none for a procedure.
    std::optional<Parameter> result;
};

// How a port type is registered with the run time.
struct PortOptions {
    std::string encoding = "utf-8";       // the WSDL encoding ("" registers none)
    std::string soapAction;               // the default action, "%operationName%" standing for the operation
    bool document = false;                // document/literal; rpc/encoded otherwise
    Binding binding = Binding::Soap;
    // Whether each operation's result element and parameters are registered
    // one by one (the port types of .NET and Java services).
    bool registersOperations = false;
    std::string interfaceId;              // "{84AE44A1-…}", or none
};

class PortContract {
public:
    PortContract(std::string port, std::string ns, std::vector<Operation> operations, PortOptions options = {});
    PortContract(const PortContract&) = delete;
    PortContract& operator=(const PortContract&) = delete;

    const std::string& Port() const { return port_; }
    const std::string& Namespace() const { return ns_; }
    const PortOptions& Options() const { return options_; }
    const std::vector<Operation>& Operations() const { return operations_; }
    const Operation* Find(std::string_view operation) const;
    // 1 for the first operation; 0 for a name the port type does not have.
    int Slot(std::string_view operation) const;

    // The request: an element named after the operation in the port type's
    // namespace, with the in and in-out parameters as members in declared
    // order. The reply: the operation's name + "Response", with the result
    // (when there is one), then the in-out and out parameters. nullptr for a
    // name that is no operation of the port type.
    const RecordType* Request(std::string_view operation) const;
    const RecordType* Response(std::string_view operation) const;
    // Whether `request` is a record of one of this port type's requests.
    bool Owns(const Record& request) const;
    // Whether the request of `operation` carries a credential parameter.
    bool CarriesCredentials(std::string_view operation) const;

private:
    std::string port_;
    std::string ns_;
    std::vector<Operation> operations_;
    PortOptions options_;
    std::map<std::string, size_t, std::less<>> slots_;   // name → index
    std::deque<RecordType> requests_;     // stable addresses, one per operation, same order
    std::deque<RecordType> responses_;
};

// What a port type that registers its operations registers of a parameter or
// result: nothing for a required value of a simple type (an int, a Boolean,
// a decimal that cannot be nil); otherwise its name, the namespace of its
// type (none for a simple type or an unqualified element), the item name of
// an array, and its nillable and unqualified bits.
std::optional<ParamInfo> Registration(const Parameter& p);

// Registers the port type: its interface (namespace, encoding), its
// identifier, its default SOAP action, the document option, a plain-HTTP
// binding; then, where the port type says so, each operation with its result
// element, its registered parameters and its result.
void RegisterPort(const PortContract& contract, ModuleRegistration& r);

// The call of `request`'s operation on the port type registered as the
// contract's: rpc/encoded unless the port type has the document option; the
// reply as a record of the operation's Response type. Refused, nothing sent:
// a port type that is not registered or that the client does not call, a
// request that is not one of the contract's (where the port type registers
// its operations, an operation not registered in it), and credentials over
// plain http to another machine (unless the endpoint allows it). A fault, a
// transport failure or a nil or missing result is an error, never an empty
// success.
RecordPtr CallOperation(SoapClient& client, const PortContract& contract, const Record& request, SoapError& error);
// The same on a port type of another registry.
RecordPtr CallOperation(SoapClient& client, const PortType& port, const PortContract& contract, const Record& request,
                        SoapError& error);
// The same for an operation whose reply only wraps its result record: that
// record alone, taken out of the reply.
RecordPtr CallForResult(SoapClient& client, const PortContract& contract, const Record& request, SoapError& error);

} // namespace qk::soap
