/*
 * Keeps two process-wide tables, each behind its own mutex: the record, array, enumeration and
 * simple types known under a namespace and XML name, and the port types with their methods and
 * parameters. On the port side order matters: the interface is registered first, then its methods,
 * then their parameters, and a call that finds no port or method to attach to throws
 * std::logic_error. The lock covers only the registration or lookup itself. A PortType handed out
 * by pointer is read without it, so registration has to be over before such reading begins.
 */
#include "platform/soap/registry.h"

#include <cctype>
#include <stdexcept>

namespace qk::soap {

// The static is built on the first call, so registrations made by static initialisers of other
// source files work in whatever order those files are initialised.
TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

// Keeps the pointer, not a copy, so the type must outlive the registry, as a static table does. A
// repeated name is no error: it is appended behind the earlier types.
void TypeRegistry::RegisterXSClass(const RecordType* type, const std::string& ns, const std::string& name) {
    std::lock_guard lock(mutex_);
    classes_[{ns, name}].push_back(type);
}

void TypeRegistry::RegisterXSInfoArray(const std::string& ns, const std::string& name) {
    std::lock_guard lock(mutex_);
    // The map creates a missing count at 0, so the first registration gives 1 and a twin gives 2.
    ++arrays_[{ns, name}];
}

void TypeRegistry::RegisterXSInfo(const EnumType* type, const std::string& ns, const std::string& name) {
    std::lock_guard lock(mutex_);
    // Assignment makes the last registration of a name win, unlike the simple types, where emplace
    // leaves the first in place.
    enums_[{ns, name}] = type;
}

void TypeRegistry::RegisterXSInfoSimple(const std::string& ns, const std::string& name, Kind simple) {
    std::lock_guard lock(mutex_);
    simple_.emplace(Key{ns, name}, simple);    // the first registration stays
}

// An empty optional is needed for "not found" because Kind has no spare value: its zero is String,
// a valid answer.
std::optional<Kind> TypeRegistry::FindSimple(std::string_view ns, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = simple_.find({std::string(ns), std::string(name)});
    if (it == simple_.end()) return std::nullopt;
    return it->second;
}

void TypeRegistry::RegisterExternalPropName(const RecordType* type, const std::string& member,
                                            const std::string& itemName) {
    // Find searches only the type's own members, so an inherited array member has to be registered
    // on the ancestor that declares it. The check comes before the insertion, so a failed
    // registration leaves the table as it was.
    int i = type->Find(member);
    // The table and the registration must tell the same item name, or a
    // reply would be read with one name and written with another.
    if (i < 0 || type->members[size_t(i)].itemName != itemName)
        throw std::logic_error("SOAP registration: " + type->name + "." + member + " is no array member with items " +
                               itemName);
    std::lock_guard lock(mutex_);
    externalNames_[{type, member}] = itemName;
}

const RecordType* TypeRegistry::FindClass(std::string_view ns, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find({std::string(ns), std::string(name)});
    // front() needs a list with at least one entry. That holds because a key enters the map only
    // together with its first push_back.
    return it == classes_.end() ? nullptr : it->second.front();
}

const EnumType* TypeRegistry::FindEnum(std::string_view ns, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = enums_.find({std::string(ns), std::string(name)});
    return it == enums_.end() ? nullptr : it->second;
}

bool TypeRegistry::HasArray(std::string_view ns, std::string_view name) const {
    std::lock_guard lock(mutex_);
    return arrays_.count({std::string(ns), std::string(name)}) > 0;
}

int TypeRegistry::ArrayRegistrations(std::string_view ns, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = arrays_.find({std::string(ns), std::string(name)});
    return it == arrays_.end() ? 0 : it->second;
}

int TypeRegistry::ClassRegistrations(std::string_view ns, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find({std::string(ns), std::string(name)});
    return it == classes_.end() ? 0 : int(it->second.size());
}

std::string TypeRegistry::ExternalPropName(const RecordType* type, std::string_view member) const {
    std::lock_guard lock(mutex_);
    // A type that extends another (an element form of a record type) inherits the item names of its ancestors.
    for (const RecordType* t = type; t; t = t->base) {
        // The key is the type's address plus the member name. Walking from the type itself up
        // through its bases lets the nearest registration win over one further up.
        auto it = externalNames_.find({t, std::string(member)});
        if (it != externalNames_.end()) return it->second;
    }
    return {};
}

// The list is returned as a copy made under the lock, so the caller can walk it while other names
// are being registered.
std::vector<const RecordType*> TypeRegistry::FindClasses(std::string_view ns, std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find({std::string(ns), std::string(name)});
    return it == classes_.end() ? std::vector<const RecordType*>() : it->second;
}

TypeRegistry::Totals TypeRegistry::Count() const {
    std::lock_guard lock(mutex_);
    // The initialisers are positional and must follow the order in which Totals declares its
    // fields. The map sizes count distinct names; twins show only in classRegistrations, so one
    // name registered twice gives classes 1 and classRegistrations 2.
    Totals t{int(classes_.size()), int(arrays_.size()), int(enums_.size()), int(externalNames_.size()),
             int(simple_.size())};
    for (auto& [k, types] : classes_) t.classRegistrations += int(types.size());
    return t;
}

// Each comparison adds 1 or 0. External names are left at zero because their keys hold a type and
// a member, not a namespace; classRegistrations is not filled here either.
TypeRegistry::Totals TypeRegistry::CountIn(std::string_view ns) const {
    std::lock_guard lock(mutex_);
    Totals t;
    for (auto& [k, v] : classes_) t.classes += k.ns == ns;
    for (auto& [k, v] : arrays_) t.arrays += k.ns == ns;
    for (auto& [k, v] : enums_) t.enumerations += k.ns == ns;
    for (auto& [k, v] : simple_) t.simpleTypes += k.ns == ns;
    return t;
}

// The first method of that name is the answer, the same one to which RegisterParamInfo attaches
// parameters. The pointer leads into the methods vector, so registering another method can
// invalidate it.
const MethodInfo* PortType::FindMethod(std::string_view name) const {
    for (const MethodInfo& m : methods)
        if (m.name == name) return &m;
    return nullptr;
}

std::string PortType::SoapAction(std::string_view operation) const {
    // The flag tells an empty pattern that was registered, which yields an empty action, from no
    // pattern at all. In the latter case ns "urn:a" and operation "Send" give "urn:a#Send".
    if (!hasDefaultSoapAction && soapActionPattern.empty()) return ns + "#" + std::string(operation);
    std::string action = soapActionPattern;
    static const std::string placeholder = "%operationName%";
    // The search resumes behind the inserted name, so an operation name is never itself scanned
    // for the placeholder and the loop ends. "urn:a/%operationName%" with "Send" becomes
    // "urn:a/Send".
    for (size_t at = action.find(placeholder); at != std::string::npos;
         at = action.find(placeholder, at + operation.size()))
        action.replace(at, placeholder.size(), operation);
    return action;
}

InvokableRegistry& InvokableRegistry::Global() {
    static InvokableRegistry registry;
    return registry;
}

// Takes no lock itself: callers must already hold mutex_, which is not recursive. The reference
// stays good while other ports are added, since each port type is a separate heap object owned by
// the map.
PortType& InvokableRegistry::Port(const std::string& port) {
    auto it = ports_.find(port);
    if (it == ports_.end()) throw std::logic_error("SOAP registration: port type " + port + " is not registered");
    return *it->second;
}

void InvokableRegistry::RegisterInterface(const std::string& port, const std::string& ns, const std::string& encoding,
                                          const std::string& documentation, const std::string& externalName) {
    std::lock_guard lock(mutex_);
    auto p = std::make_unique<PortType>();
    p->name = port;
    p->ns = ns;
    p->encoding = encoding;
    p->documentation = documentation;
    p->externalName = externalName;
    // Registering a name again replaces the whole port type, so methods, options and identifier
    // gathered under the old one are gone and must be registered anew.
    ports_[port] = std::move(p);
}

namespace {

// 38 characters are 32 digits, 4 dashes and 2 braces. With the opening brace at 0, groups of 8, 4,
// 4 and 4 digits put the dashes at 9, 14, 19 and 24, and the last 12 digits fill 25 to 36.
bool IsGuid(std::string_view g) {
    if (g.size() != 38 || g.front() != '{' || g.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? g[i] != '-' : !std::isxdigit(static_cast<unsigned char>(g[i]))) return false;
    }
    return true;
}

// The casts to unsigned char are required: toupper is undefined for negative values, which a plain
// char can hold.
bool SameGuid(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

} // namespace

void InvokableRegistry::RegisterInterfaceId(const std::string& port, const std::string& guid) {
    if (!IsGuid(guid)) throw std::logic_error("SOAP registration: " + guid + " is not an interface identifier");
    std::lock_guard lock(mutex_);
    Port(port).interfaceId = guid;
}

void InvokableRegistry::RegisterDefaultSOAPAction(const std::string& port, const std::string& pattern) {
    std::lock_guard lock(mutex_);
    PortType& p = Port(port);
    p.soapActionPattern = pattern;
    p.hasDefaultSoapAction = true;
}

void InvokableRegistry::RegisterInvokeOptions(const std::string& port, int options) {
    std::lock_guard lock(mutex_);
    // Options accumulate and cannot be cleared: registering 1 and later 2 leaves 3, which is
    // Document together with Soap12.
    Port(port).invokeOptions |= options;
}

void InvokableRegistry::RegisterBinding(const std::string& port, Binding binding) {
    std::lock_guard lock(mutex_);
    Port(port).binding = binding;
}

void InvokableRegistry::RegisterMethodInfo(const std::string& port, const std::string& method,
                                           const std::string& externalName, const std::string& resultName,
                                           int options) {
    std::lock_guard lock(mutex_);
    // The parameter list starts empty and is filled by later RegisterParamInfo calls, whose order
    // becomes the order of params.
    Port(port).methods.push_back({method, externalName, resultName, options, {}});
}

void InvokableRegistry::RegisterParamInfo(const std::string& port, const std::string& method, const std::string& param,
                                          const std::string& externalName, const std::string& ns,
                                          const std::string& itemName, int options) {
    std::lock_guard lock(mutex_);
    PortType& p = Port(port);
    for (MethodInfo& m : p.methods)
        if (m.name == method) {
            m.params.push_back({param, externalName, ns, itemName, options});
            return;
        }
    throw std::logic_error("SOAP registration: " + port + "." + method + " is not registered");
}

const PortType* InvokableRegistry::Find(std::string_view port) const {
    std::lock_guard lock(mutex_);
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = ports_.find(port);
    return it == ports_.end() ? nullptr : it->second.get();
}

const PortType* InvokableRegistry::FindById(std::string_view guid) const {
    std::lock_guard lock(mutex_);
    // Ports without an identifier are skipped, otherwise an empty guid would match the first of
    // them. The scan is linear, in order of port name.
    for (const auto& [name, port] : ports_)
        if (!port->interfaceId.empty() && SameGuid(port->interfaceId, guid)) return port.get();
    return nullptr;
}

} // namespace qk::soap
