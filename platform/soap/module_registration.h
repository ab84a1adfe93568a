#pragma once
// One module's registration with the SOAP run time: it runs once per load
// of the library, logs every registry call the module makes, in order, and
// answers lookups among the module's own classes only, so that two modules
// that declare a class for the same shared type never get each other's.
//
//   static qk::soap::ModuleRegistration g_nfe("WSNFe");
//   g_nfe.Initialize([](qk::soap::ModuleRegistration& r) {
//       r.RegisterInterface("INFe", ns, "utf-8", "", "");
//       r.RegisterDefaultSOAPAction("INFe", ns + "INFe/%operationName%");
//       r.RegisterXSClass(&kTokenNF, dcNs, "TokenNF");
//   });
//   g_nfe.Count("RegisterXSClass");   // from the log
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/registry.h"

namespace qk::soap {

struct RegistrationEntry {
    std::string operation;            // "RegisterInterface", "RegisterXSClass"…
    std::vector<std::string> args;    // the arguments as text (a type by its XML name)
    std::string Text() const;         // "RegisterXSClass(urn:x, Carga)"
};

class ModuleRegistration {
public:
    explicit ModuleRegistration(std::string module, TypeRegistry& types = TypeRegistry::Global(),
                                InvokableRegistry& ports = InvokableRegistry::Global());
    ModuleRegistration(const ModuleRegistration&) = delete;
    ModuleRegistration& operator=(const ModuleRegistration&) = delete;

    // The module's initialization: the first run goes through `body`, every
    // later run is a no-op (returns false) until Finalize moves the counter back.
    // Runs from two threads at once make one registration: the second waits.
    bool Initialize(const std::function<void(ModuleRegistration&)>& body);
    // The module's finalization: unregisters nothing.
    void Finalize();
    bool Registered() const { return counter_ < 0; }

    void RegisterInterface(const std::string& port, const std::string& ns, const std::string& encoding,
                           const std::string& documentation, const std::string& externalName);
    void RegisterInterfaceId(const std::string& port, const std::string& guid);
    void RegisterDefaultSOAPAction(const std::string& port, const std::string& pattern);
    void RegisterInvokeOptions(const std::string& port, int options);
    void RegisterBinding(const std::string& port, Binding binding);
    void RegisterMethodInfo(const std::string& port, const std::string& method, const std::string& externalName,
                            const std::string& resultName, int options);
    void RegisterParamInfo(const std::string& port, const std::string& method, const std::string& param,
                           const std::string& externalName, const std::string& ns, const std::string& itemName,
                           int options);
    void RegisterXSClass(const RecordType* type, const std::string& ns, const std::string& name);
    void RegisterXSInfoArray(const std::string& ns, const std::string& name);
    void RegisterXSInfo(const EnumType* type, const std::string& ns, const std::string& name);
    // Logged as "RegisterXSInfo" too: the peers' run time has one call for enumerations and simple types.
    void RegisterXSInfoSimple(const std::string& ns, const std::string& name, Kind simple);
    void RegisterExternalPropName(const RecordType* type, const std::string& member, const std::string& itemName);

    // A record type as a contract registers it: the type, the item name of
    // each of its array members (of those `named` accepts, when given), then
    // its element form, when it has one.
    void RegisterRecordType(const RecordType& type, const RecordType* elementForm = nullptr,
                            const std::function<bool(const Member&)>& named = {});

    const std::string& Module() const { return module_; }
    const std::vector<RegistrationEntry>& Log() const { return log_; }
    int Count(std::string_view operation) const;
    // Among this module's classes, the first registered under that name.
    const RecordType* FindClass(std::string_view ns, std::string_view name) const;

private:
    void Add(std::string operation, std::vector<std::string> args);

    std::string module_;
    TypeRegistry& types_;
    InvokableRegistry& ports_;
    std::mutex initializing_;
    int counter_ = 0;
    std::vector<RegistrationEntry> log_;
    struct Class {
        std::string ns, name;
        const RecordType* type;
    };
    std::vector<Class> classes_;
};

} // namespace qk::soap
