#pragma once
// The two registries of the SOAP run time: remotable types (records, their
// element records, arrays and enumerations, by namespace and XML name) and
// invokable port types (operations, their parameters and result, SOAP
// action, invoke options). A contract fills them once when its library
// loads, with the operations named after the peers' own run time; the wire
// code only reads them.
//
//   auto& types = qk::soap::TypeRegistry::Global();
//   types.RegisterXSClass(&kCarga, ns, "Carga");
//   types.RegisterExternalPropName(&kCarga, "Pedidos", "Pedido");
//   auto& ports = qk::soap::InvokableRegistry::Global();
//   ports.RegisterInterface("ICargas", serviceNs, "utf-8", "", "");
//   ports.RegisterInterfaceId("ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}");
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/record.h"

namespace qk::soap {

class TypeRegistry {
public:
    static TypeRegistry& Global();

    // A record type or an element record (structured, not scalar).
    void RegisterXSClass(const RecordType* type, const std::string& ns, const std::string& name);
    // An array type (its item name comes through RegisterExternalPropName of the members that use it).
    void RegisterXSInfoArray(const std::string& ns, const std::string& name);
    void RegisterXSInfo(const EnumType* type, const std::string& ns, const std::string& name);
    // A named simple type derived from a built-in one (a text-valued result
    // type such as "ObterDadosNFeResult"): its values are of kind `simple`.
    void RegisterXSInfoSimple(const std::string& ns, const std::string& name, Kind simple);
    // The item name of an array member of a record type.
    void RegisterExternalPropName(const RecordType* type, const std::string& member, const std::string& itemName);

    // The first registration of that name wins: a record type registered
    // before its element form is what a lookup yields.
    const RecordType* FindClass(std::string_view ns, std::string_view name) const;
    // Every registration of that name, in registration order.
    std::vector<const RecordType*> FindClasses(std::string_view ns, std::string_view name) const;
    const EnumType* FindEnum(std::string_view ns, std::string_view name) const;
    // The kind of a registered simple type; nullopt when none has that name.
    std::optional<Kind> FindSimple(std::string_view ns, std::string_view name) const;
    bool HasArray(std::string_view ns, std::string_view name) const;
    // How many times that name was registered as an array type (a type and
    // its global element of the same name make two: twin registrations).
    int ArrayRegistrations(std::string_view ns, std::string_view name) const;
    // How many times that name was registered as a class (record type and element form make two).
    int ClassRegistrations(std::string_view ns, std::string_view name) const;
    // "" when the member has no external name; a type that extends another inherits its ancestors' names.
    std::string ExternalPropName(const RecordType* type, std::string_view member) const;

    struct Totals {
        int classes = 0, arrays = 0, enumerations = 0, externalNames = 0, simpleTypes = 0;
        int classRegistrations = 0;   // every RegisterXSClass, twins included
    };
    Totals Count() const;
    Totals CountIn(std::string_view ns) const;

private:
    struct Key {
        std::string ns, name;
        auto operator<=>(const Key&) const = default;
    };
    mutable std::mutex mutex_;
    // Every RegisterXSClass of a name, in order: the first is what a lookup
    // yields, the count is the twin registrations.
    std::map<Key, std::vector<const RecordType*>> classes_;
    std::map<Key, const EnumType*> enums_;
    std::map<Key, Kind> simple_;
    std::map<Key, int> arrays_;   // registrations of each array name
    std::map<std::pair<const RecordType*, std::string>, std::string> externalNames_;
};

enum class InvokeOption { Document = 1, Soap12 = 2 };

// How a port type is bound: SOAP, or one of the plain-HTTP bindings that a
// WSDL may describe beside it. The SOAP client calls only the first.
enum class Binding { Soap, HttpGet, HttpPost };

struct ParamInfo {
    std::string name;
    std::string externalName;
    std::string ns;          // empty: registered without a namespace
    std::string itemName;    // arrays
    int options = 0;
};

struct MethodInfo {
    std::string name;
    std::string externalName;
    std::string resultName;
    int options = 0;
    std::vector<ParamInfo> params;   // in registration order; the result last once registered
};

struct PortType {
    std::string name;
    std::string ns;
    std::string encoding;
    std::string documentation;
    std::string externalName;
    std::string soapActionPattern;   // with "%operationName%"
    // The interface's identifier, "{84AE44A1-D31A-3469-0250-07F89224BC94}"
    // as registered; empty when none was.
    std::string interfaceId;
    int invokeOptions = 0;           // as registered (RegisterInvokeOptions adds to them)
    bool hasDefaultSoapAction = false;   // a default action was registered, even an empty one
    Binding binding = Binding::Soap;
    std::vector<MethodInfo> methods;

    const MethodInfo* FindMethod(std::string_view name) const;
    // The SOAP action of an operation: the registered pattern with the
    // operation's name in place of every "%operationName%" (an empty pattern
    // stays empty); without a registered pattern, the namespace, "#" and the name.
    std::string SoapAction(std::string_view operation) const;
    // Document/literal when the document option is registered; rpc/encoded otherwise.
    bool Document() const { return invokeOptions & int(InvokeOption::Document); }
};

class InvokableRegistry {
public:
    static InvokableRegistry& Global();

    void RegisterInterface(const std::string& port, const std::string& ns, const std::string& encoding,
                           const std::string& documentation, const std::string& externalName);
    // The identifier of a registered port type's interface: a GUID in braces,
    // 8-4-4-4-12 hexadecimal digits; anything else is a programming error.
    void RegisterInterfaceId(const std::string& port, const std::string& guid);
    void RegisterDefaultSOAPAction(const std::string& port, const std::string& pattern);
    void RegisterInvokeOptions(const std::string& port, int options);
    void RegisterBinding(const std::string& port, Binding binding);
    void RegisterMethodInfo(const std::string& port, const std::string& method, const std::string& externalName,
                            const std::string& resultName, int options);
    // The parameter (or the result element) of a registered method.
    void RegisterParamInfo(const std::string& port, const std::string& method, const std::string& param,
                           const std::string& externalName, const std::string& ns, const std::string& itemName,
                           int options);

    const PortType* Find(std::string_view port) const;
    // The port type whose interface has that identifier (letter case ignored).
    const PortType* FindById(std::string_view guid) const;

private:
    PortType& Port(const std::string& port);
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<PortType>, std::less<>> ports_;
};

} // namespace qk::soap
