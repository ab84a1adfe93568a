#pragma once
// Port types of .NET (WCF) services as their WSDL declares them, for the
// tables of such services: the parameters with the nil rules the data-contract
// serializer gives them, operations whose reply wraps one result element
// "<operation>Result", the port type's options, and the types a port type
// reaches (records, "ArrayOf…" array types, enumerations).
//
//   using namespace qk::soap::wcf;
//   static const qk::soap::PortContract icargas = Port("ICargas", serviceNs, {
//       Op("BuscarCarga", RetornoOfArrayOfCarga, {Rec("protocolo", Protocolos)}),
//       Op("EncerrarCarga", RetornoOfboolean, {Int("protocoloIntegracaoCarga"), Text("ObservacaoEncerramento")}),
//   });
#include <compare>
#include <string>
#include <vector>

#include "platform/soap/operations.h"

namespace qk::soap::wcf {

// Values: required, never nil, registered with nothing.
Parameter Int(std::string name);              // xs:int
Parameter Long(std::string name);             // xs:long
Parameter Bool(std::string name);             // xs:boolean
Parameter Dec(std::string name);              // xs:decimal
// Nullable values and the reference types: nillable, registered without a namespace.
Parameter NullableBool(std::string name);
Parameter NullableDec(std::string name);
Parameter Text(std::string name);             // xs:string
Parameter Timestamp(std::string name);        // xs:dateTime
// A record: nillable, registered with its type's namespace.
Parameter Rec(std::string name, const RecordType& type);
// Arrays: nillable; the items named after their type, in the array type's
// namespace (a record's own; the serialization-arrays namespace for values).
Parameter Recs(std::string name, const RecordType& item);
Parameter Texts(std::string name, const std::string& arraysNs);   // ArrayOfstring
Parameter Ints(std::string name, const std::string& arraysNs);    // ArrayOfint
// An enumeration value by its name: required, registered with its type's namespace.
Parameter Enum(std::string name, const EnumType& type);
// The bytes of a file as a message stream (StreamBody in `messageNs`): required.
Parameter Stream(std::string name, const std::string& messageNs);

// An operation whose reply holds one element, "<name>Result", optional and
// nillable, of the reply wrapper `reply`.
Operation Op(std::string name, const RecordType& reply, std::vector<Parameter> parameters);

// A port type of such a service: document/literal, "utf-8", the SOAP action
// the service namespace, the port type's name, "/" and the operation, each
// operation registered with its parameters and result.
PortContract Port(std::string name, std::string ns, std::vector<Operation> operations, std::string interfaceId = {});

// The types a port type reaches through its parameters, results, members and
// array items, each once, in the order first met.
struct Reach {
    struct Array {
        std::string ns, name;
        auto operator<=>(const Array&) const = default;
    };
    std::vector<const RecordType*> records;
    std::vector<Array> arrays;
    std::vector<const EnumType*> enumerations;
};
Reach TypesReached(const PortContract& port);

} // namespace qk::soap::wcf
