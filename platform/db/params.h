#pragma once
// Statement parameters: TParam / TParams and the parser that finds the
// ":name" markers of a statement text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/db_types.h"

namespace qk::db {

// Names of the parameters of a statement, in order of first occurrence, one
// per name (letter case ignored; the spelling of the first occurrence kept).
// Markers inside quotes ('...', "...") and comments (-- and /* */) do not
// count; "::" is a literal colon and ":=" is PL/SQL assignment. A name is
// letters, digits, '_', '$' and '#' after the colon, or a double-quoted name.
std::vector<std::string> ParseParamNames(std::string_view sql);

class TParam {
public:
    explicit TParam(std::string name, TParamType type = TParamType::ptInput)
        : name_(std::move(name)), paramType_(type) {}

    const std::string& Name() const { return name_; }
    TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType t) { dataType_ = t; }
    TParamType ParamType() const { return paramType_; }
    void SetParamType(TParamType t) { paramType_ = t; }

    const Variant& Value() const { return value_; }
    // Takes the value; when the parameter has no type yet it gets the value's type.
    void SetValue(const Variant& v);
    bool IsNull() const { return value_.IsNull(); }
    void Clear() { value_ = Variant(); }
    bool Bound() const { return bound_; }

    std::string AsString() const { return value_.AsString(); }
    int64_t AsInteger() const { return value_.AsInteger(); }
    double AsFloat() const { return value_.AsFloat(); }
    TDateTime AsDateTime() const { return value_.AsDateTime(); }
    bool AsBoolean() const { return value_.AsBoolean(); }
    void SetAsString(const std::string& v) { dataType_ = TFieldType::ftString; value_ = v; bound_ = true; }
    void SetAsInteger(int64_t v) { dataType_ = TFieldType::ftInteger; value_ = v; bound_ = true; }
    void SetAsFloat(double v) { dataType_ = TFieldType::ftFloat; value_ = v; bound_ = true; }
    void SetAsDateTime(TDateTime v) { dataType_ = TFieldType::ftDateTime; value_ = Variant::FromDateTime(v); bound_ = true; }
    void SetAsBoolean(bool v) { dataType_ = TFieldType::ftBoolean; value_ = v; bound_ = true; }

    void Assign(const TParam& other);
    // The value as the driver binds it: converted to the parameter's type.
    ParamValue ToParamValue() const;

private:
    std::string name_;
    TFieldType dataType_ = TFieldType::ftUnknown;
    TParamType paramType_;
    Variant value_;
    bool bound_ = false;
};

class TParams {
public:
    TParams() = default;
    TParams(const TParams& o) { Assign(o); }
    TParams& operator=(const TParams& o) { Assign(o); return *this; }

    int Count() const { return int(items_.size()); }
    TParam& Items(int i) { return *items_.at(size_t(i)); }
    const TParam& Items(int i) const { return *items_.at(size_t(i)); }
    TParam& operator[](int i) { return Items(i); }
    TParam* FindParam(std::string_view name);
    const TParam* FindParam(std::string_view name) const;
    TParam& ParamByName(std::string_view name);   // raises "Parâmetro 'X' não encontrado"
    TParam& CreateParam(const std::string& name, TFieldType type = TFieldType::ftUnknown,
                        TParamType paramType = TParamType::ptInput);
    void Clear() { items_.clear(); }
    void Assign(const TParams& other);
    // Copies type and value of each parameter that has a namesake in `other`.
    void AssignValues(const TParams& other);
    ParamValues ToParamValues() const;

private:
    std::vector<std::unique_ptr<TParam>> items_;
};

} // namespace qk::db
