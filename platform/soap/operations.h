#pragma once
// The operations of a port type as its contract declares them (slot order,
// each parameter with its direction and kind, the result), and the request
// and reply messages made from them, for port types that register nothing
// per operation. One call goes through whichever style the port type was
// registered with.
//
//   static const qk::soap::PortContract kCep("IKVBCep", "urn:U_KVB-IKVBCep", {
//       {"ConsultaCep", {hashAut, {"cep"}, {"pInfo"}},   // hashAut: a Parameter with credential = true
//        Parameter{"return", Kind::RecordArray, Direction::Out, &kCepStruct, kNillable, "item"}}});
//   qk::soap::Record req(*kCep.Request("ConsultaCep"));   // in and in-out parameters
//   qk::soap::RecordPtr reply = qk::soap::CallOperation(client, *port, kCep, req, err);
//   // reply: kCep.Response("ConsultaCep"): the result, then in-out and out parameters
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/client.h"
#include "platform/soap/record.h"

namespace qk::soap {

enum class Direction { In, InOut, Out };

struct Parameter {
    std::string name;
    Kind kind = Kind::String;
    Direction direction = Direction::In;
    const RecordType* record = nullptr;   // Record, RecordArray
    int options = 0;                      // 0: always written
    std::string itemName;                 // arrays
    std::string ns;                       // document style: "" = the port type's, unless kUnqualified
    // A password, access code or token: the call refuses to send it over
    // plain http to another machine unless the endpoint allows it.
    bool credential = false;
};

struct Operation {
    std::string name;
    std::vector<Parameter> parameters;    // declared order
    // The result, named as its accessor (rpc) or element (document); none for a procedure.
    std::optional<Parameter> result;
};

class PortContract {
public:
    PortContract(std::string port, std::string ns, std::vector<Operation> operations);
    PortContract(const PortContract&) = delete;
    PortContract& operator=(const PortContract&) = delete;

    const std::string& Port() const { return port_; }
    const std::string& Namespace() const { return ns_; }
    const std::vector<Operation>& Operations() const { return operations_; }
    const Operation* Find(std::string_view operation) const;
    // 1 for the first operation; 0 for a name the port type does not have.
    int Slot(std::string_view operation) const;

    // The request: an element named after the operation in the port type's
    // namespace, with the in and in-out parameters as members in declared
    // order. The reply: the operation's name + "Response", with the result
    // (when there is one), then the in-out and out parameters.
    const RecordType* Request(std::string_view operation) const;
    const RecordType* Response(std::string_view operation) const;
    // Whether the request of `operation` carries a credential parameter.
    bool CarriesCredentials(std::string_view operation) const;

private:
    std::string port_;
    std::string ns_;
    std::vector<Operation> operations_;
    std::deque<RecordType> requests_;     // stable addresses, one per operation, same order
    std::deque<RecordType> responses_;
};

// The call of `request`'s operation on a port type registered as `port`:
// rpc/encoded unless the port type has the document option; the reply as a
// record of the operation's Response type. Refused, nothing sent: a request
// that is not that operation's, and credentials over plain http to another
// machine (unless the endpoint allows it). A fault, a transport failure or
// a nil or missing result is an error, never an empty success.
RecordPtr CallOperation(SoapClient& client, const PortType& port, const PortContract& contract, const Record& request,
                        SoapError& error);

} // namespace qk::soap
