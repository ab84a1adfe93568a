#include "platform/soap/record.h"

#include <stdexcept>

namespace qk::soap {
namespace {

DestroyObserver g_observer = nullptr;

void CheckTable(const RecordType& type) {
    for (const Member& m : type.members) {
        bool needsRecord = m.kind == Kind::Record || m.kind == Kind::RecordArray;
        bool needsEnum = m.kind == Kind::Enum || m.kind == Kind::EnumArray;
        bool isArray = m.kind == Kind::RecordArray || m.kind == Kind::StringArray ||
                       m.kind == Kind::IntArray || m.kind == Kind::EnumArray;
        if ((needsRecord && !m.record) || (needsEnum && !m.enumeration) || (isArray && m.itemName.empty()))
            throw std::logic_error("SOAP record table " + type.name + ": member " + m.name +
                                   " lacks its nested type or item name");
    }
}

bool ValueEquals(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    switch (a.index()) {
    case 5: {
        auto& x = std::get<5>(a); auto& y = std::get<5>(b);
        return (!x && !y) || (x && y && *x == *y);
    }
    case 6: {
        auto& x = std::get<6>(a); auto& y = std::get<6>(b);
        return (!x && !y) || (x && y && *x == *y);
    }
    case 7: {
        auto& x = std::get<7>(a); auto& y = std::get<7>(b);
        return (!x && !y) || (x && y && x->Equals(*y));
    }
    case 8: {
        auto& x = std::get<8>(a); auto& y = std::get<8>(b);
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!((!x[i] && !y[i]) || (x[i] && y[i] && x[i]->Equals(*y[i])))) return false;
        return true;
    }
    default:
        return a == b ? true : false;
    }
}

Value CloneValue(const Value& v) {
    switch (v.index()) {
    case 5: { auto& x = std::get<5>(v); return x ? std::make_unique<Decimal>(*x) : nullptr; }
    case 6: { auto& x = std::get<6>(v); return x ? std::make_unique<DateTime>(*x) : nullptr; }
    case 7: { auto& x = std::get<7>(v); return x ? x->Clone() : RecordPtr(); }
    case 8: {
        std::vector<RecordPtr> out;
        for (auto& item : std::get<8>(v)) out.push_back(item ? item->Clone() : RecordPtr());
        return out;
    }
    case 0: return std::get<0>(v);
    case 1: return std::get<1>(v);
    case 2: return std::get<2>(v);
    case 3: return std::get<3>(v);
    case 4: return std::get<4>(v);
    case 9: return std::get<9>(v);
    default: return std::get<10>(v);
    }
}

} // namespace

int EnumType::Find(std::string_view text) const {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == text) return int(i);
    return -1;
}

int RecordType::Find(std::string_view member) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return int(i);
    return -1;
}

Value ZeroValue(Kind kind) {
    switch (kind) {
    case Kind::String: return std::string();
    case Kind::Int: case Kind::Enum: return int32_t{0};
    case Kind::Long: return int64_t{0};
    case Kind::Boolean: return false;
    case Kind::Double: return 0.0;
    case Kind::Decimal: return std::unique_ptr<Decimal>();
    case Kind::DateTime: return std::unique_ptr<DateTime>();
    case Kind::Record: return RecordPtr();
    case Kind::RecordArray: return std::vector<RecordPtr>();
    case Kind::StringArray: return std::vector<std::string>();
    case Kind::IntArray: case Kind::EnumArray: return std::vector<int32_t>();
    }
    return std::string();
}

bool Fits(Kind kind, const Value& value) { return ZeroValue(kind).index() == value.index(); }

void SetDestroyObserver(DestroyObserver observer) { g_observer = observer; }

Record::Record(const RecordType& type) : type_(&type) {
    static thread_local const RecordType* lastChecked = nullptr;
    if (lastChecked != &type) {
        CheckTable(type);
        lastChecked = &type;
    }
    slots_.reserve(type.members.size());
    for (const Member& m : type.members) slots_.push_back({ZeroValue(m.kind), false});
}

Record::~Record() {
    if (g_observer) g_observer(*this);
    // Arrays of records first, slot by slot in index order, then the single
    // objects, each in member order: the order the peers' own run time keeps.
    for (Slot& s : slots_)
        if (auto* items = std::get_if<std::vector<RecordPtr>>(&s.value)) {
            for (RecordPtr& item : *items) {
                RecordPtr taken = std::move(item);
                taken.reset();
            }
            items->clear();
        }
    for (Slot& s : slots_) {
        if (auto* r = std::get_if<RecordPtr>(&s.value)) r->reset();
        else if (auto* d = std::get_if<std::unique_ptr<Decimal>>(&s.value)) d->reset();
        else if (auto* t = std::get_if<std::unique_ptr<DateTime>>(&s.value)) t->reset();
    }
}

size_t Record::IndexOf(std::string_view member) const {
    int i = type_->Find(member);
    if (i < 0) throw std::logic_error("SOAP record " + type_->name + " has no member " + std::string(member));
    return size_t(i);
}

Value Record::Set(size_t member, Value value) {
    const Member& m = type_->members.at(member);
    if (!Fits(m.kind, value))
        throw std::logic_error("SOAP record " + type_->name + ": wrong kind of value for " + m.name);
    if (auto* r = std::get_if<RecordPtr>(&value); r && *r && &(*r)->Type() != m.record)
        throw std::logic_error("SOAP record " + type_->name + ": wrong record type for " + m.name);
    Slot& s = slots_[member];
    Value previous = std::move(s.value);
    s.value = std::move(value);
    if (m.Optional()) s.specified = true;
    return previous;
}

Value Record::Set(std::string_view member, Value value) { return Set(IndexOf(member), std::move(value)); }

const Value& Record::Get(std::string_view member) const { return slots_[IndexOf(member)].value; }

bool Record::Present(size_t member) const {
    return !type_->members.at(member).Optional() || slots_[member].specified;
}

bool Record::Present(std::string_view member) const { return Present(IndexOf(member)); }

const std::string& Record::Text(std::string_view member) const { return std::get<std::string>(Get(member)); }
int32_t Record::IntValue(std::string_view member) const { return std::get<int32_t>(Get(member)); }
const Record* Record::Child(std::string_view member) const { return std::get<RecordPtr>(Get(member)).get(); }

RecordPtr Record::Clone() const {
    auto copy = std::make_unique<Record>(*type_);
    for (size_t i = 0; i < slots_.size(); ++i) {
        copy->slots_[i].value = CloneValue(slots_[i].value);
        copy->slots_[i].specified = slots_[i].specified;
    }
    return copy;
}

bool Record::Equals(const Record& other) const {
    if (type_ != other.type_) return false;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].specified != other.slots_[i].specified || !ValueEquals(slots_[i].value, other.slots_[i].value))
            return false;
    return true;
}

} // namespace qk::soap
