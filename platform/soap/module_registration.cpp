/*
 * Runs a module's registrations once, passing each to the type or port registry and keeping a text
 * log of it. Initialize clears the log and calls the body, which calls the Register methods; these
 * add a log entry first and then forward to the registry. RegisterXSClass also records the class,
 * so that FindClass can look it up later. Count and FindClass read what the latest run left
 * behind, and Finalize allows another run.
 */
#include "platform/soap/module_registration.h"

namespace qk::soap {

// Gives the entry as a call, such as RegisterXSInfo(urn:x, T). Arguments are neither quoted nor
// escaped, so an empty one shows as nothing between two commas.
std::string RegistrationEntry::Text() const {
    std::string out = operation + "(";
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

// Both registries are held from the caller and receive every registration made through this
// object.
ModuleRegistration::ModuleRegistration(std::string module, TypeRegistry& types, InvokableRegistry& ports)
    : module_(std::move(module)), types_(types), ports_(ports) {}

bool ModuleRegistration::Initialize(const std::function<void(ModuleRegistration&)>& body) {
    std::lock_guard lock(initializing_);
    // The counter goes below zero on the first run; a later run finds it there and returns.
    if (counter_ < 0) return false;
    // Set before the body runs, while the lock is held until the body returns, so another thread
    // waits for a complete registration and then gets false.
    counter_ = -1;
    log_.clear();
    classes_.clear();
    body(*this);
    return true;
}

// Rearms Initialize without undoing anything: the log and class list stay readable until the next
// run clears them, and the registries are not touched.
void ModuleRegistration::Finalize() {
    std::lock_guard lock(initializing_);
    if (counter_ < 0) counter_ = 0;
}

void ModuleRegistration::Add(std::string operation, std::vector<std::string> args) {
    log_.push_back({std::move(operation), std::move(args)});
}

void ModuleRegistration::RegisterInterface(const std::string& port, const std::string& ns, const std::string& encoding,
                                           const std::string& documentation, const std::string& externalName) {
    Add("RegisterInterface", {port, ns, encoding, documentation, externalName});
    ports_.RegisterInterface(port, ns, encoding, documentation, externalName);
}

void ModuleRegistration::RegisterInterfaceId(const std::string& port, const std::string& guid) {
    Add("RegisterInterfaceId", {port, guid});
    ports_.RegisterInterfaceId(port, guid);
}

void ModuleRegistration::RegisterDefaultSOAPAction(const std::string& port, const std::string& pattern) {
    Add("RegisterDefaultSOAPAction", {port, pattern});
    ports_.RegisterDefaultSOAPAction(port, pattern);
}

void ModuleRegistration::RegisterInvokeOptions(const std::string& port, int options) {
    Add("RegisterInvokeOptions", {port, std::to_string(options)});
    ports_.RegisterInvokeOptions(port, options);
}

void ModuleRegistration::RegisterBinding(const std::string& port, Binding binding) {
    // Indexed by the enumerator's integer value, so the names must follow the order of Binding,
    // and a new enumerator needs its name here.
    static const char* const names[] = {"Soap", "HttpGet", "HttpPost"};
    Add("RegisterBinding", {port, names[int(binding)]});
    ports_.RegisterBinding(port, binding);
}

void ModuleRegistration::RegisterMethodInfo(const std::string& port, const std::string& method,
                                            const std::string& externalName, const std::string& resultName,
                                            int options) {
    // Log arguments are all text, so options are logged in decimal while the registry receives the
    // integer.
    Add("RegisterMethodInfo", {port, method, externalName, resultName, std::to_string(options)});
    ports_.RegisterMethodInfo(port, method, externalName, resultName, options);
}

void ModuleRegistration::RegisterParamInfo(const std::string& port, const std::string& method,
                                           const std::string& param, const std::string& externalName,
                                           const std::string& ns, const std::string& itemName, int options) {
    Add("RegisterParamInfo", {port, method, param, externalName, ns, itemName, std::to_string(options)});
    ports_.RegisterParamInfo(port, method, param, externalName, ns, itemName, options);
}

void ModuleRegistration::RegisterXSClass(const RecordType* type, const std::string& ns, const std::string& name) {
    Add("RegisterXSClass", {ns, name});
    types_.RegisterXSClass(type, ns, name);
    // Keeps the pointer, not a copy, so the record type must live as long as FindClass may be
    // used. The log entry carries just the namespace and name.
    classes_.push_back({ns, name, type});
}

void ModuleRegistration::RegisterXSInfoArray(const std::string& ns, const std::string& name) {
    // Logged as RegisterXSInfo, like the enum and simple-type variants below, so
    // Count("RegisterXSInfo") gives the sum of the three.
    Add("RegisterXSInfo", {ns, name});
    types_.RegisterXSInfoArray(ns, name);
}

void ModuleRegistration::RegisterXSInfo(const EnumType* type, const std::string& ns, const std::string& name) {
    Add("RegisterXSInfo", {ns, name});
    types_.RegisterXSInfo(type, ns, name);
}

void ModuleRegistration::RegisterXSInfoSimple(const std::string& ns, const std::string& name, Kind simple) {
    Add("RegisterXSInfo", {ns, name});
    types_.RegisterXSInfoSimple(ns, name, simple);
}

void ModuleRegistration::RegisterExternalPropName(const RecordType* type, const std::string& member,
                                                  const std::string& itemName) {
    // Reads the type's name for the log, so the type must not be null here.
    Add("RegisterExternalPropName", {type->name, member, itemName});
    types_.RegisterExternalPropName(type, member, itemName);
}

// Registers a record with its array members' item names, then its element form, if given, under
// the same namespace and name. An empty `named` selects every array member; otherwise it picks
// which ones are registered. A record with one array and one string member, plus an element form,
// logs three entries: class, property name, class.
void ModuleRegistration::RegisterRecordType(const RecordType& type, const RecordType* elementForm,
                                            const std::function<bool(const Member&)>& named) {
    RegisterXSClass(&type, type.ns, type.name);
    for (const Member& m : type.members)
        if (IsArrayKind(m.kind) && (!named || named(m))) RegisterExternalPropName(&type, m.name, m.itemName);
    if (elementForm) RegisterXSClass(elementForm, type.ns, type.name);
}

int ModuleRegistration::Count(std::string_view operation) const {
    int n = 0;
    // Each exact match adds 1, since the comparison's bool converts to an int.
    for (const RegistrationEntry& e : log_) n += e.operation == operation;
    return n;
}

const RecordType* ModuleRegistration::FindClass(std::string_view ns, std::string_view name) const {
    // The first match wins: for a record registered with an element form, this finds the record
    // type itself, because RegisterRecordType adds it first. An unknown name gives null.
    for (const Class& c : classes_)
        if (c.ns == ns && c.name == name) return c.type;
    return nullptr;
}

} // namespace qk::soap
