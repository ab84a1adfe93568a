/*
 * Builds the parameter, operation and port tables of a WCF service, and lists the types that a
 * finished port reaches. The parameter helpers start from Value, or from ArrayOf for arrays, and
 * add what their kind needs; Op attaches the result and Port the options. TypesReached then walks
 * the finished contract. Record and enumeration types are held by address throughout, so they must
 * outlive the tables and any Reach made from them.
 */
#include "platform/soap/wcf.h"

#include <set>

namespace qk::soap::wcf {
namespace {

Parameter Value(std::string name, Kind kind, int options = 0) {
    Parameter p;
    p.name = std::move(name);
    p.kind = kind;
    p.options = options;
    return p;
}

// Arrays are nillable whatever their items are. `itemName` matters beyond the item element: Walker
// builds the array type's name from it.
Parameter ArrayOf(std::string name, Kind kind, std::string item, const std::string& ns) {
    Parameter p = Value(std::move(name), kind, kNillable);
    p.itemName = std::move(item);
    p.itemNs = ns;
    return p;
}

// Collects types into a Reach it does not own. The sets tell what was already seen, while the
// vectors keep the order of first meeting. Records and enumerations are told apart by address,
// arrays by namespace and name.
class Walker {
public:
    explicit Walker(Reach& reach) : reach_(reach) {}

    void Record(const RecordType& t) {
        // Marked as seen before its members are visited, so a record that contains itself,
        // directly or through others, does not recurse for ever.
        if (!records_.insert(&t).second) return;
        reach_.records.push_back(&t);
        // The record is already listed, so a derived type comes before its base.
        if (t.base) Record(*t.base);
        for (const Member& m : t.members) {
            // An item without a namespace of its own takes that of the record holding the member.
            // An item name "Carga" gives "ArrayOfCarga".
            if (IsArrayKind(m.kind)) Array(m.itemNs.empty() ? t.ns : m.itemNs, "ArrayOf" + m.itemName);
            if ((m.kind == Kind::Record || m.kind == Kind::RecordArray) && m.record) Record(*m.record);
            if ((m.kind == Kind::Enum || m.kind == Kind::EnumArray) && m.enumeration) Enumeration(*m.enumeration);
        }
    }
    void Param(const Parameter& p) {
        // A parameter has no enclosing record, so the fallback is the namespace of the item's own
        // record type.
        if (IsArrayKind(p.kind))
            Array(p.itemNs.empty() && p.record ? p.record->ns : p.itemNs, "ArrayOf" + p.itemName);
        if ((p.kind == Kind::Record || p.kind == Kind::RecordArray) && p.record) Record(*p.record);
        if (p.kind == Kind::Enum && p.enumeration) Enumeration(*p.enumeration);
        // A namespace on a Bytes parameter marks a message stream, as Stream sets it. It is listed
        // among the arrays; plain bytes add nothing.
        if (p.kind == Kind::Bytes && !p.ns.empty()) Array(p.ns, "StreamBody");
    }

private:
    void Array(const std::string& ns, const std::string& name) {
        Reach::Array a{ns, name};
        if (arrays_.insert(a).second) reach_.arrays.push_back(a);
    }
    void Enumeration(const EnumType& e) {
        if (enums_.insert(&e).second) reach_.enumerations.push_back(&e);
    }

    Reach& reach_;
    std::set<const RecordType*> records_;
    std::set<Reach::Array> arrays_;
    std::set<const EnumType*> enums_;
};

} // namespace

Parameter Int(std::string name) { return Value(std::move(name), Kind::Int); }
Parameter Long(std::string name) { return Value(std::move(name), Kind::Long); }
Parameter Bool(std::string name) { return Value(std::move(name), Kind::Boolean); }
Parameter Dec(std::string name) { return Value(std::move(name), Kind::Decimal); }
Parameter NullableBool(std::string name) { return Value(std::move(name), Kind::Boolean, kNillable); }
Parameter NullableDec(std::string name) { return Value(std::move(name), Kind::Decimal, kNillable); }
Parameter Text(std::string name) { return Value(std::move(name), Kind::String, kNillable); }
Parameter Timestamp(std::string name) { return Value(std::move(name), Kind::DateTime, kNillable); }

// Keeps the address of `type`, not a copy; a temporary passed here would leave the parameter
// pointing at nothing.
Parameter Rec(std::string name, const RecordType& type) {
    Parameter p = Value(std::move(name), Kind::Record, kNillable);
    p.record = &type;
    return p;
}

Parameter Recs(std::string name, const RecordType& item) {
    Parameter p = ArrayOf(std::move(name), Kind::RecordArray, item.name, item.ns);
    p.record = &item;
    return p;
}

Parameter Texts(std::string name, const std::string& arraysNs) {
    return ArrayOf(std::move(name), Kind::StringArray, "string", arraysNs);
}

Parameter Ints(std::string name, const std::string& arraysNs) {
    return ArrayOf(std::move(name), Kind::IntArray, "int", arraysNs);
}

Parameter Enum(std::string name, const EnumType& type) {
    Parameter p = Value(std::move(name), Kind::Enum);
    p.enumeration = &type;
    return p;
}

Parameter Stream(std::string name, const std::string& messageNs) {
    Parameter p = Value(std::move(name), Kind::Bytes);
    p.ns = messageNs;
    return p;
}

Operation Op(std::string name, const RecordType& reply, std::vector<Parameter> parameters) {
    // Uses `name` before the return statement moves it away.
    Parameter result = Rec(name + "Result", reply);
    result.direction = Direction::Out;
    // Replaces the options Rec had set, so kNillable has to be repeated.
    result.options = kOptional | kNillable;
    return {std::move(name), std::move(parameters), std::move(result)};
}

PortContract Port(std::string name, std::string ns, std::vector<Operation> operations, std::string interfaceId) {
    // Nothing is put between `ns` and `name`, so the namespace must bring its own trailing "/".
    // The text is built here, before both strings are moved; "%operationName%" stays in it as a
    // placeholder.
    PortOptions options{.soapAction = ns + name + "/%operationName%",
                        .document = true,
                        .registersOperations = true,
                        .interfaceId = std::move(interfaceId)};
    return PortContract(std::move(name), std::move(ns), std::move(operations), std::move(options));
}

// Visits operations in their order, the parameters of each before its result, which fixes the
// order of the lists. One Walker serves the whole port, so a type shared by several operations
// appears once.
Reach TypesReached(const PortContract& port) {
    Reach reach;
    Walker walk(reach);
    for (const Operation& op : port.Operations()) {
        for (const Parameter& p : op.parameters) walk.Param(p);
        if (op.result) walk.Param(*op.result);
    }
    return reach;
}

} // namespace qk::soap::wcf
