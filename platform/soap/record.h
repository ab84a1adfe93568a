#pragma once
// The records of a SOAP data contract. A record type is data, not a class:
// one static table of members (name, kind, option bits, the type of a
// nested record or enumeration, the item name of an array) that one engine
// walks to create, set, read, copy, compare, write, read back and destroy
// every record of the contract.
//
//   static const qk::soap::RecordType kReply{"urn:ns", "RetornoOfboolean", {
//       {"CodigoMensagem", Kind::Int, kOptional | kNillable},
//       {"Objeto", Kind::Boolean, kOptional}}};
//   qk::soap::Record r(kReply);
//   r.Set("CodigoMensagem", int32_t{0});          // present, although zero
//   r.Present("Objeto") == false;
//
// The table is checked when the first record of the type is made: a kind
// without its nested type or item name stops at once.
//
// A type may extend another (`base`): its records hold the ancestors'
// members first. A member may be nil although it is a number (SetNil), so
// a nullable value read as nil stays nil, never 0.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/soap/values.h"

namespace qk::soap {

// Option bits of a member or parameter.
inline constexpr int kOptional = 1;
inline constexpr int kUnbounded = 2;     // an array's items stand directly in the record, no wrapping element
inline constexpr int kNillable = 4;
inline constexpr int kUnqualified = 8;   // the element carries no namespace
inline constexpr int kReference = 128;   // a reference to a global element (registered, written as an element)

enum class Kind {
    String, Int, Long, Boolean, Double,
    Decimal, DateTime,             // owned value objects; none = no value
    Enum,                          // position in the enumeration's value list
    Record,                        // owned nested record; none = no value
    RecordArray,                   // owned records, in index order
    StringArray, IntArray, EnumArray,
    Short, UnsignedByte,           // xs:short, xs:unsignedByte
    AnyType,                       // Variant: carries its own type (xsi:type on the wire)
    Bytes,                         // xs:base64Binary, also a stream body
    AnyTypeArray,                  // std::vector<Variant>
    XmlDocument,                   // XmlText: a whole element kept as its markup, shared by reference
};

// Whether members of this kind hold items (and so have an item name).
inline bool IsArrayKind(Kind k) {
    return k == Kind::RecordArray || k == Kind::StringArray || k == Kind::IntArray || k == Kind::EnumArray ||
           k == Kind::AnyTypeArray;
}

struct EnumType {
    std::string ns;
    std::string name;
    std::vector<std::string> values;   // wire text of each position
    int Find(std::string_view text) const;   // -1 when no value has that text
};

struct RecordType;

struct Member {
    std::string name;
    Kind kind = Kind::String;
    int options = kOptional | kNillable;
    const RecordType* record = nullptr;   // Record, RecordArray: the item's type
    const EnumType* enumeration = nullptr;  // Enum, EnumArray
    std::string itemName;                 // arrays: the name of each item element
    std::string itemNs;                   // arrays: the array type's namespace (empty: the member's)

    bool Optional() const { return options & kOptional; }
    bool Nillable() const { return options & kNillable; }
    bool Unbounded() const { return options & kUnbounded; }
    bool Unqualified() const { return options & kUnqualified; }
};

struct RecordType {
    std::string ns;
    std::string name;
    std::vector<Member> members;          // contract order, which is the writing order
    // The ancestor this type extends: its members (and its ancestors') come
    // first, each in the namespace of the type that declares it.
    const RecordType* base = nullptr;
    // Index of the member of that name among this type's own members, or -1.
    int Find(std::string_view member) const;
};

// Every member of a type, the ancestors' first, with the type that declares
// each: the order of a record's slots and of its elements on the wire.
struct Layout {
    struct Entry {
        const Member* member;
        const RecordType* declaredBy;
    };
    std::vector<Entry> entries;
    int Find(std::string_view member) const;   // slot of that name (the nearest declaration), or -1

    // What the layout was made from, to tell a type that now lives at the address of a gone one.
    const RecordType* base = nullptr;
    const Member* firstOwn = nullptr;
    size_t ownCount = 0;
};
const Layout& LayoutOf(const RecordType& type);
// Whether `type` is `ancestor` or extends it.
bool Extends(const RecordType& type, const RecordType& ancestor);

class Record;
using RecordPtr = std::unique_ptr<Record>;

// An XML document held by a member (a data set's schema): the markup of
// one element, UTF-8, shared by every holder; none = no document. A member
// of this kind is written as that element itself, under its own name
// (usually with kReference, a reference to a global element).
using XmlText = std::shared_ptr<const std::string>;

// What a member holds. Objects are owned through unique_ptr; an empty one is "no value".
using Value = std::variant<std::string, int32_t, int64_t, bool, double,
                           std::unique_ptr<Decimal>, std::unique_ptr<DateTime>,
                           RecordPtr, std::vector<RecordPtr>,
                           std::vector<std::string>, std::vector<int32_t>,
                           int16_t, uint8_t, Variant, Bytes, std::vector<Variant>, XmlText>;
// Enum and EnumArray hold int32_t and std::vector<int32_t>.

class Record {
public:
    // Every member at its zero, no flag set. A record keeps room only for
    // the members that were set (a value or nil): a type of three hundred
    // members costs next to nothing until its members come.
    explicit Record(const RecordType& type);
    ~Record();                                  // frees record arrays, then objects, in member order
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    const RecordType& Type() const { return *type_; }

    // Stores the value and marks an optional member present, whatever the
    // value. Hands back what the member held before, now the caller's.
    // A value of the wrong kind for the member is a programming error: it
    // throws std::logic_error and changes nothing.
    Value Set(size_t member, Value value);
    Value Set(std::string_view member, Value value);

    // Marks a nillable member present and nil: written as a nil element,
    // whatever its kind (a nullable number or Boolean included). Setting a
    // value clears the mark. Hands back what the member held.
    Value SetNil(size_t member);
    Value SetNil(std::string_view member);
    // Whether the member is marked nil (by SetNil or by a nil element read).
    bool IsNil(size_t member) const;
    bool IsNil(std::string_view member) const;
    const Layout& Members() const { return *layout_; }
    size_t Size() const { return layout_->entries.size(); }
    // Whether the member was ever set on this record (a value, nil, or read).
    bool Holds(size_t member) const { return Find(member) != nullptr; }

    // A member never set reads as its kind's zero.
    const Value& Get(size_t member) const;
    const Value& Get(std::string_view member) const;
    // An optional member's flag; a required member is always present.
    bool Present(size_t member) const;
    bool Present(std::string_view member) const;

    // Typed reads (the member must be of that kind).
    const std::string& Text(std::string_view member) const;
    int32_t IntValue(std::string_view member) const;   // Int and Enum
    const Record* Child(std::string_view member) const;

    RecordPtr Clone() const;
    // Same type, same flags, same values, nested records and arrays compared deeply.
    bool Equals(const Record& other) const;

private:
    struct Slot {
        uint32_t member;   // its position in the layout
        bool specified = false;
        bool nil = false;
        Value value;
    };
    size_t IndexOf(std::string_view member) const;
    const Slot* Find(size_t member) const;
    Slot& Make(size_t member);   // the member's slot, made at its zero when it had none

    const RecordType* type_;
    const Layout* layout_;
    std::vector<Slot> slots_;   // the members set so far, in layout order
};

// The zero value of a member's kind (what a new record holds).
Value ZeroValue(Kind kind);
// The same, one shared instance per kind.
const Value& ZeroOf(Kind kind);
// Whether a value has the alternative that a member of this kind holds.
bool Fits(Kind kind, const Value& value);

// Called with each record just before its members are freed; for tests of
// the order of destruction. Not thread safe: set it only in a test.
using DestroyObserver = void (*)(const Record&);
void SetDestroyObserver(DestroyObserver observer);

} // namespace qk::soap
