/*
 * Holds records whose shape is given by type tables: a record keeps slots only for members that
 * were set, sorted by member index, and answers for the rest with shared zero values. The indexes
 * come from a cached layout that flattens a type with its ancestors. Writes go through Make and
 * reads through Find, while access by name first passes IndexOf. Find, Equals and the destructor
 * depend on the sorted slots, so whatever adds a slot has to keep that order.
 */
#include "platform/soap/record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

namespace qk::soap {
namespace {

DestroyObserver g_observer = nullptr;

// Looks at the type's own members only; the Record constructor calls it for each ancestor too. Set
// relies on it when it dereferences m.record for a Record member without a null test.
void CheckTable(const RecordType& type) {
    for (const Member& m : type.members) {
        bool needsRecord = m.kind == Kind::Record || m.kind == Kind::RecordArray;
        bool needsEnum = m.kind == Kind::Enum || m.kind == Kind::EnumArray;
        if ((needsRecord && !m.record) || (needsEnum && !m.enumeration) || (IsArrayKind(m.kind) && m.itemName.empty()))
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
    case 16: {
        auto& x = std::get<16>(a); auto& y = std::get<16>(b);
        return (!x && !y) || (x && y && *x == *y);
    }
    case 4: {
        // NaN equals NaN here, as in a Variant: a value read back equals what was written.
        double x = std::get<4>(a), y = std::get<4>(b);
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    default:
        return a == b ? true : false;
    }
}

// Plain values copy as they are; owned objects are cloned.
template <size_t I>
bool CopyPlain(const Value& from, Value& to) {
    if (from.index() != I) return false;
    to.emplace<I>(std::get<I>(from));
    return true;
}

// The unique_ptr alternatives make a Value impossible to copy as a whole, so the held alternative
// is copied by itself. A null pointer stays null in the copy, and null items keep their places in
// an array.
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
    default: {
        // The chain stops at the first CopyPlain that matches. For index 11, the calls for 9 and
        // 10 return false, the one for 11 fills out, and the rest are not run.
        Value out;
        (CopyPlain<9>(v, out) || CopyPlain<10>(v, out) || CopyPlain<11>(v, out) || CopyPlain<12>(v, out) ||
         CopyPlain<13>(v, out) || CopyPlain<14>(v, out) || CopyPlain<15>(v, out) || CopyPlain<16>(v, out));
        return out;
    }
    }
}

} // namespace

int EnumType::Find(std::string_view text) const {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == text) return int(i);
    return -1;
}

// The result is an index into the flattened list. If an ancestor declares A and B and the type
// declares B again, the entries are A, B, B and looking up B gives 2; index 1 stays reachable by
// number.
int Layout::Find(std::string_view member) const {
    // From the end, so a member declared again by a descendant is the one found.
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].member->name == member) return int(i);
    return -1;
}

namespace {

// Types are static data, but one made for a while (in a test) may leave its
// address to another: a layout serves only the type it was made from.
bool MadeFrom(const Layout& layout, const RecordType& type) {
    return layout.base == type.base && layout.ownCount == type.members.size() &&
           layout.firstOwn == (type.members.empty() ? nullptr : type.members.data());
}

} // namespace

const Layout& LayoutOf(const RecordType& type) {
    // Records of one type come in runs (the items of a reply): the last one answers without a lock.
    thread_local const RecordType* lastType = nullptr;
    thread_local const Layout* lastLayout = nullptr;
    if (lastType == &type && MadeFrom(*lastLayout, type)) return *lastLayout;
    static std::mutex mutex;
    static std::map<const RecordType*, std::unique_ptr<Layout>> cache;
    std::lock_guard lock(mutex);
    // A type met for the first time gets a null slot here. If the ancestry check below throws, the
    // slot stays null and the next call tries to build the layout again.
    auto& slot = cache[&type];
    if (slot && !MadeFrom(*slot, type)) {
        // Kept, not freed: a record of the gone type may still point at it.
        static std::vector<std::unique_ptr<Layout>> retired;
        retired.push_back(std::move(slot));
    }
    if (!slot) {
        std::vector<const RecordType*> chain;
        for (const RecordType* t = &type; t; t = t->base) {
            for (const RecordType* seen : chain)
                if (seen == t) throw std::logic_error("SOAP record table " + type.name + ": its ancestry loops");
            chain.push_back(t);
        }
        auto layout = std::make_unique<Layout>();
        // Walking the chain backwards puts the root's members first, so an inherited member has
        // the same index in the descendant as in the ancestor. With 2 members in the root and 3 in
        // the type, the root has 0 and 1 and the type 2 to 4.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (const Member& m : (*it)->members) layout->entries.push_back({&m, *it});
        layout->base = type.base;
        layout->ownCount = type.members.size();
        layout->firstOwn = type.members.empty() ? nullptr : type.members.data();
        slot = std::move(layout);
    }
    lastType = &type;
    lastLayout = slot.get();
    return *slot;
}

// Types are told apart by address, and a type counts as extending itself. A separate table with
// the same name and namespace does not match.
bool Extends(const RecordType& type, const RecordType& ancestor) {
    for (const RecordType* t = &type; t; t = t->base)
        if (t == &ancestor) return true;
    return false;
}

int RecordType::Find(std::string_view member) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return int(i);
    return -1;
}

// The alternative returned here settles which one a kind uses, since Fits compares against it.
// Enum shares int32_t with Int, and Decimal, DateTime and Record start as null pointers.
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
    case Kind::Short: return int16_t{0};
    case Kind::UnsignedByte: return uint8_t{0};
    case Kind::AnyType: return Variant();
    case Kind::Bytes: return Bytes();
    case Kind::AnyTypeArray: return std::vector<Variant>();
    case Kind::XmlDocument: return XmlText();
    }
    return std::string();
}

const Value& ZeroOf(Kind kind) {
    // Counts on XmlDocument being the last enumerator. A kind added after it would fall outside
    // the array, and at() below would throw std::out_of_range.
    constexpr size_t kKinds = size_t(Kind::XmlDocument) + 1;
    // Never changed once made: a record hands out a const reference to it
    // for every member it does not hold.
    static const std::array<Value, kKinds> zeros = [] {
        std::array<Value, kKinds> z;
        for (size_t k = 0; k < kKinds; ++k) z[k] = ZeroValue(Kind(k));
        return z;
    }();
    return zeros.at(size_t(kind));
}

// An int32_t 3 fits Int and Enum but not Long, whose alternative is int64_t. A null pointer of the
// right type fits as well.
bool Fits(Kind kind, const Value& value) { return ZeroOf(kind).index() == value.index(); }

void SetDestroyObserver(DestroyObserver observer) { g_observer = observer; }

// LayoutOf runs in the initialiser list and throws for a looping ancestry, so the walk over the
// bases below is sure to end. lastChecked is set only after the checks pass, so a rejected table
// throws again on the next try.
Record::Record(const RecordType& type) : type_(&type), layout_(&LayoutOf(type)) {
    static thread_local const RecordType* lastChecked = nullptr;
    if (lastChecked != &type) {
        for (const RecordType* t = &type; t; t = t->base) CheckTable(*t);
        lastChecked = &type;
    }
}

Record::~Record() {
    if (g_observer) g_observer(*this);
    // Per declaring type, the most derived first and the ancestors after it:
    // arrays of records, slot by slot in index order, then the single
    // objects, each in member order: the order the peers' own run time keeps.
    const auto& entries = layout_->entries;
    auto declaredBy = [&](size_t slot) { return entries[slots_[slot].member].declaredBy; };
    size_t end = slots_.size();
    while (end > 0) {
        // Slots are sorted and the layout has ancestors first, so slots of one declaring type are
        // adjacent. With slots 0 and 1 from the root and 2 and 3 from the type, the first pass
        // releases 2 and 3, the second 0 and 1.
        size_t begin = end;
        while (begin > 0 && declaredBy(begin - 1) == declaredBy(end - 1)) --begin;
        for (size_t i = begin; i < end; ++i)
            if (auto* items = std::get_if<std::vector<RecordPtr>>(&slots_[i].value)) {
                // Moving the item out first leaves its place null, so an observer called from the
                // nested destructor does not find a half-destroyed record there.
                for (RecordPtr& item : *items) {
                    RecordPtr taken = std::move(item);
                    taken.reset();
                }
                items->clear();
            }
        for (size_t i = begin; i < end; ++i) {
            Value& v = slots_[i].value;
            if (auto* r = std::get_if<RecordPtr>(&v)) r->reset();
            else if (auto* d = std::get_if<std::unique_ptr<Decimal>>(&v)) d->reset();
            else if (auto* t = std::get_if<std::unique_ptr<DateTime>>(&v)) t->reset();
        }
        end = begin;
    }
}

size_t Record::IndexOf(std::string_view member) const {
    int i = layout_->Find(member);
    if (i < 0) throw std::logic_error("SOAP record " + type_->name + " has no member " + std::string(member));
    return size_t(i);
}

const Record::Slot* Record::Find(size_t member) const {
    // Members are mostly set in layout order: past the last slot is the common miss.
    if (slots_.empty() || slots_.back().member < member) return nullptr;
    auto it = std::lower_bound(slots_.begin(), slots_.end(), member,
                               [](const Slot& s, size_t m) { return s.member < m; });
    return it != slots_.end() && it->member == member ? &*it : nullptr;
}

// Appends when the index is past the last slot, otherwise inserts in order: with slots 0, 2, 5,
// member 7 goes to the end and 3 goes before 5. The returned reference holds only until another
// slot is added.
Record::Slot& Record::Make(size_t member) {
    const Member& m = *layout_->entries.at(member).member;
    if (slots_.empty() || slots_.back().member < member)
        return slots_.emplace_back(Slot{uint32_t(member), false, false, ZeroValue(m.kind)});
    auto it = std::lower_bound(slots_.begin(), slots_.end(), member,
                               [](const Slot& s, size_t i) { return s.member < i; });
    if (it != slots_.end() && it->member == member) return *it;
    return *slots_.insert(it, Slot{uint32_t(member), false, false, ZeroValue(m.kind)});
}

// Both checks come before Make, so a rejected value leaves the record unchanged. The old value is
// handed to the caller with its ownership, and is destroyed if the caller ignores it. A null
// record is accepted.
Value Record::Set(size_t member, Value value) {
    const Member& m = *layout_->entries.at(member).member;
    if (!Fits(m.kind, value))
        throw std::logic_error("SOAP record " + type_->name + ": wrong kind of value for " + m.name);
    if (auto* r = std::get_if<RecordPtr>(&value); r && *r && !Extends((*r)->Type(), *m.record))
        throw std::logic_error("SOAP record " + type_->name + ": wrong record type for " + m.name);
    Slot& s = Make(member);
    Value previous = std::move(s.value);
    s.value = std::move(value);
    s.nil = false;
    if (m.Optional()) s.specified = true;
    return previous;
}

Value Record::SetNil(size_t member) {
    const Member& m = *layout_->entries.at(member).member;
    if (!m.Nillable())
        throw std::logic_error("SOAP record " + type_->name + ": " + m.name + " is not nillable");
    Slot& s = Make(member);
    Value previous = std::move(s.value);
    // The zero value keeps the right alternative in the slot, so Get and Text still work on a nil
    // member.
    s.value = ZeroValue(m.kind);
    s.nil = true;
    if (m.Optional()) s.specified = true;
    return previous;
}

Value Record::SetNil(std::string_view member) { return SetNil(IndexOf(member)); }
bool Record::IsNil(std::string_view member) const { return IsNil(IndexOf(member)); }

bool Record::IsNil(size_t member) const {
    const Slot* s = Find(member);
    return s && s->nil;
}

Value Record::Set(std::string_view member, Value value) { return Set(IndexOf(member), std::move(value)); }

// The reference points either into a slot, where a later Set may invalidate it, or at the shared
// zero, so reading an unset member adds no slot.
const Value& Record::Get(size_t member) const {
    if (const Slot* s = Find(member)) return s->value;
    return ZeroOf(layout_->entries.at(member).member->kind);
}

const Value& Record::Get(std::string_view member) const { return Get(IndexOf(member)); }

// An optional member counts as present once Set or SetNil has been called for it, even with a zero
// value.
bool Record::Present(size_t member) const {
    if (!layout_->entries.at(member).member->Optional()) return true;
    const Slot* s = Find(member);
    return s && s->specified;
}

bool Record::Present(std::string_view member) const { return Present(IndexOf(member)); }

// std::get throws std::bad_variant_access when the member's kind stores another alternative, so
// IntValue serves Int and Enum but not Long or Short.
const std::string& Record::Text(std::string_view member) const { return std::get<std::string>(Get(member)); }
int32_t Record::IntValue(std::string_view member) const { return std::get<int32_t>(Get(member)); }
const Record* Record::Child(std::string_view member) const { return std::get<RecordPtr>(Get(member)).get(); }

RecordPtr Record::Clone() const {
    auto copy = std::make_unique<Record>(*type_);
    copy->slots_.reserve(slots_.size());
    for (const Slot& s : slots_) copy->slots_.push_back(Slot{s.member, s.specified, s.nil, CloneValue(s.value)});
    return copy;
}

bool Record::Equals(const Record& other) const {
    if (type_ != other.type_) return false;
    // Both slot lists walked together; a member only one of them holds is
    // compared with the other's zero state.
    auto same = [&](const Slot* a, const Slot* b) {
        const Slot& x = a ? *a : *b;
        const Member& m = *layout_->entries[x.member].member;
        // Presence as the wire sees it: a required member is present whether or not it was ever set.
        const bool presentA = !m.Optional() || (a && a->specified);
        const bool presentB = !m.Optional() || (b && b->specified);
        // A required Int that was never set equals one set to 0; for an optional Int the two
        // differ, because only the second is present.
        return presentA == presentB && (a && a->nil) == (b && b->nil) &&
               ValueEquals(a ? a->value : ZeroOf(m.kind), b ? b->value : ZeroOf(m.kind));
    };
    size_t i = 0, k = 0;
    while (i < slots_.size() || k < other.slots_.size()) {
        const Slot* a = i < slots_.size() ? &slots_[i] : nullptr;
        const Slot* b = k < other.slots_.size() ? &other.slots_[k] : nullptr;
        // The lower index is handled first and the other slot waits. With slots 0 and 3 here and 0
        // and 1 there, the passes compare 0 with 0, then zero with 1, then 3 with zero.
        if (a && b && a->member != b->member) {
            if (a->member < b->member) b = nullptr;
            else a = nullptr;
        }
        if (!same(a, b)) return false;
        i += a != nullptr;
        k += b != nullptr;
    }
    return true;
}

} // namespace qk::soap
