/*
 * Finds the :name markers of an SQL text and carries the values bound to them into the form a
 * driver takes. A parameter's type is either declared or settled by the first non-null value set,
 * and that type later decides how the value is converted on the way out. The list owns its
 * parameters and looks names up with SameText, so a copy between two statements goes by name and
 * not by position. The message texts at the top are Portuguese because they are meant for the
 * user.
 */
#include "platform/db/params.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace qk::db {

namespace msg {
std::string FieldNotFound(const std::string& name) { return "Campo '" + name + "' não encontrado"; }
std::string ParamNotFound(const std::string& name) { return "Parâmetro '" + name + "' não encontrado"; }
std::string DatabaseNotFound(const std::string& name) { return "Banco de dados '" + name + "' não encontrado"; }
std::string FieldRequired(const std::string& name) { return "O campo '" + name + "' deve ter um valor"; }
std::string FieldReadOnly(const std::string& name) { return "O campo '" + name + "' não pode ser modificado"; }
} // namespace msg

namespace {
bool IsNameChar(char c)
{
    // The cast matters where char is signed. Bytes from 0x80 up belong to UTF-8 letters, so
    // ":código" is read whole.
    auto u = uint8_t(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#' || u >= 0x80;
}
} // namespace

// One pass over the text that steps over quotes and comments, where a colon is no marker: "a = :x
// and b = ':y' -- :z" gives only x. Names come in order of first appearance.
std::vector<std::string> ParseParamNames(std::string_view sql)
{
    std::vector<std::string> names;
    auto add = [&](std::string n) {
        // A colon with no name after it, as in ":=", arrives here empty and adds nothing.
        if (n.empty())
            return;
        // A repeated marker is listed once, in its first spelling.
        for (const auto& x : names)
            if (SameText(x, n))
                return;
        names.push_back(std::move(n));
    };
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // quoted text or name; a doubled quote stays inside
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps over the closing quote. If the quote is never closed, i ends up past n and the
            // loop stops.
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n' && sql[i] != '\r')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            auto e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
        } else if (c == ':') {
            if (i + 1 < n && sql[i + 1] == ':') {
                // Both colons are consumed together; otherwise the second would start a marker and
                // "a::date" would give a parameter named date.
                i += 2;                       // literal colon
            } else if (i + 1 < n && sql[i + 1] == '"') {
                // A quoted marker may hold any character up to the next quote: :"Data Final" gives
                // Data Final, without the quotes.
                auto e = sql.find('"', i + 2);
                if (e == std::string_view::npos)
                    e = n;
                add(std::string(sql.substr(i + 2, e - i - 2)));
                i = e + 1;
            } else {
                size_t j = i + 1;
                while (j < n && IsNameChar(sql[j]))
                    ++j;
                add(std::string(sql.substr(i + 1, j - i - 1)));
                i = j;
            }
        } else {
            ++i;
        }
    }
    return names;
}

// The first non-null value settles an unknown type and later ones do not change it: after 5 the
// type is integer, and a following 2.5 is still sent as an integer.
void TParam::SetValue(const Variant& v)
{
    if (dataType_ == TFieldType::ftUnknown) {
        switch (v.type()) {
        case Variant::Type::Integer: dataType_ = TFieldType::ftInteger; break;
        case Variant::Type::Float: dataType_ = TFieldType::ftFloat; break;
        case Variant::Type::Text: dataType_ = TFieldType::ftString; break;
        case Variant::Type::Blob: dataType_ = TFieldType::ftBlob; break;
        case Variant::Type::Boolean: dataType_ = TFieldType::ftBoolean; break;
        case Variant::Type::DateTime: dataType_ = TFieldType::ftDateTime; break;
        case Variant::Type::Null: break;
        }
    }
    value_ = v;
    // Set for a null as well, so a parameter given null differs from one never assigned.
    bound_ = true;
}

// Copies the name too, which AssignValues has to undo when the spellings differ.
void TParam::Assign(const TParam& other)
{
    name_ = other.name_;
    dataType_ = other.dataType_;
    paramType_ = other.paramType_;
    value_ = other.value_;
    bound_ = other.bound_;
}

ParamValue TParam::ToParamValue() const
{
    ParamValue p;
    p.name = name_;
    // The date and number flags are worked out before the null test, so a null parameter still
    // tells the driver its kind.
    const bool isDate = dataType_ == TFieldType::ftDate || dataType_ == TFieldType::ftDateTime ||
                        (dataType_ == TFieldType::ftUnknown && value_.type() == Variant::Type::DateTime);
    p.isDateTime = isDate;
    switch (dataType_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
    case TFieldType::ftBoolean: p.isNumber = true; break;
    case TFieldType::ftUnknown:
        p.isNumber = value_.type() == Variant::Type::Integer || value_.type() == Variant::Type::Float ||
                     value_.type() == Variant::Type::Boolean;
        break;
    default: break;
    }
    if (value_.IsNull())
        return p;
    switch (dataType_) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        p.value = value_.AsString();
        break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
        p.value = value_.AsInteger();
        break;
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
        p.value = value_.AsFloat();
        break;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        // Dates travel as a plain day count; isDateTime is what tells them from ordinary numbers.
        p.value = double(value_.AsDateTime());
        break;
    case TFieldType::ftBoolean:
        p.value = int64_t(value_.AsBoolean() ? 1 : 0);
        break;
    case TFieldType::ftBlob:
        if (value_.AsBlob())
            p.value = *value_.AsBlob();
        else
            p.value = Blob{value_.AsString()};
        break;
    // With no type settled, the value's own kind decides; dates and booleans are reduced to
    // numbers as above.
    case TFieldType::ftUnknown:
        if (value_.type() == Variant::Type::DateTime)
            p.value = double(value_.AsDateTime());
        else if (value_.type() == Variant::Type::Boolean)
            p.value = int64_t(value_.AsBoolean() ? 1 : 0);
        else
            p.value = value_;
        break;
    }
    return p;
}

TParam* TParams::FindParam(std::string_view name)
{
    for (auto& p : items_)
        if (SameText(p->Name(), name))
            return p.get();
    return nullptr;
}

const TParam* TParams::FindParam(std::string_view name) const
{
    // The cast is sound because the other overload changes nothing.
    return const_cast<TParams*>(this)->FindParam(name);
}

// Raises when the name is absent; FindParam returns null instead.
TParam& TParams::ParamByName(std::string_view name)
{
    if (auto* p = FindParam(name))
        return *p;
    throw EDatabaseError(msg::ParamNotFound(std::string(name)));
}

// Duplicates are not checked, and lookups return the first match. The reference stays valid as
// more are added, because the list holds pointers.
TParam& TParams::CreateParam(const std::string& name, TFieldType type, TParamType paramType)
{
    items_.push_back(std::make_unique<TParam>(name, paramType));
    items_.back()->SetDataType(type);
    return *items_.back();
}

void TParams::Assign(const TParams& other)
{
    // Without this test a self-assignment would clear the list it is about to copy.
    if (&other == this)
        return;
    // Destroys the old parameters, so pointers and references taken from this list before are no
    // longer valid.
    items_.clear();
    for (const auto& p : other.items_) {
        items_.push_back(std::make_unique<TParam>(p->Name()));
        items_.back()->Assign(*p);
    }
}

// Parameters without a namesake in the other list keep their value, and the other list's extra
// ones are ignored.
void TParams::AssignValues(const TParams& other)
{
    for (auto& p : items_)
        if (const auto* o = other.FindParam(p->Name())) {
            // Saved now because Assign overwrites the name.
            std::string keep = p->Name();
            p->Assign(*o);
            // keep the spelling of this statement's marker
            if (keep != o->Name()) {
                // Rebuilds the parameter under its own spelling. The type goes in before the
                // value, so SetValue does not infer one, and SetValue runs only for a bound source
                // because it marks the parameter as bound.
                TParam tmp(keep, o->ParamType());
                tmp.SetDataType(o->DataType());
                if (o->Bound())
                    tmp.SetValue(o->Value());
                p->Assign(tmp);
            }
        }
}

// Keeps the list's order and includes parameters that were never bound.
ParamValues TParams::ToParamValues() const
{
    ParamValues out;
    out.reserve(items_.size());
    for (const auto& p : items_)
        out.push_back(p->ToParamValue());
    return out;
}

} // namespace qk::db
