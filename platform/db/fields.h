#pragma once
// Fields of a dataset: one per result column, of the class that the column's
// declared type gives (VARCHAR2(n) → TStringField of size n, NUMBER →
// TFloatField, DATE → TDateTimeField, CLOB → TMemoField, BLOB → TBlobField).
#include <functional>
#include <memory>
#include <string>
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/db_types.h"

namespace qk::db {

class TDataSet;

class TField {
public:
    TField(TDataSet* dataSet, std::string fieldName, TFieldType type, int size);
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    virtual const char* ClassName() const = 0;
    TFieldType DataType() const { return dataType_; }
    const std::string& FieldName() const { return fieldName_; }
    int Index() const { return index_; }           // position in the dataset's field list, from 0
    int FieldNo() const { return index_ + 1; }
    int Size() const { return size_; }
    TDataSet* DataSet() const { return dataSet_; }
    bool IsBlob() const { return dataType_ == TFieldType::ftBlob || dataType_ == TFieldType::ftMemo; }

    const std::string& DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const std::string& label) { displayLabel_ = label; }
    const std::string& DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int w) { displayWidth_ = w; }

    bool Visible = true;
    bool ReadOnly = false;
    bool Required = false;
    std::string DisplayFormat;   // FormatFloat / FormatDateTime mask for DisplayText
    std::string EditFormat;      // mask for Text while editing (numbers); DisplayFormat when empty
    int Tag = 0;

    // OnValidate runs after the new value is in the record and may raise to
    // refuse it (the old value comes back); OnChange runs after it is taken.
    std::function<void(TField&)> OnValidate;
    std::function<void(TField&)> OnChange;

    // Value of the current record (the edit buffer while editing), typed by the field's class.
    Variant Value() const;
    void SetValue(const Variant& v);
    // The value before the change: the value read from the database (or after
    // the last CommitUpdates) with cached updates; the posted value otherwise.
    // Null in a new record.
    Variant OldValue() const;
    bool IsNull() const;
    void Clear() { SetValue(Variant()); }
    // A blob or memo field whose content was assigned in the current edit.
    bool Modified() const;

    virtual std::string AsString() const;
    virtual void SetAsString(const std::string& v);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double v) { SetValue(v); }
    virtual int64_t AsInteger() const;
    virtual void SetAsInteger(int64_t v) { SetValue(v); }
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime v) { SetValue(Variant::FromDateTime(v)); }
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool v) { SetValue(v); }

    std::string DisplayText() const { return GetText(true); }
    std::string Text() const { return GetText(false); }
    void SetText(const std::string& s) { SetAsString(s); }

    // Converts a value read from the database or assigned by code into what
    // the field keeps (truncation, type). Raises EConvertError on bad text.
    virtual Variant Convert(const Variant& v) const = 0;

protected:
    virtual std::string GetText(bool display) const;

private:
    friend class TDataSet;
    TDataSet* dataSet_;
    std::string fieldName_;
    TFieldType dataType_;
    int size_;
    int index_ = 0;
    int displayWidth_ = 10;
    std::string displayLabel_;
};

class TStringField : public TField {
public:
    TStringField(TDataSet* ds, std::string name, int size);
    const char* ClassName() const override { return "TStringField"; }
    Variant Convert(const Variant& v) const override;   // text cut to Size characters; '' is null
};

class TNumericField : public TField {
public:
    using TField::TField;
protected:
    std::string GetText(bool display) const override;
};

class TFloatField : public TNumericField {
public:
    TFloatField(TDataSet* ds, std::string name);
    const char* ClassName() const override { return "TFloatField"; }
    Variant Convert(const Variant& v) const override;
};

class TBCDField : public TNumericField {
public:
    TBCDField(TDataSet* ds, std::string name, int scale);
    const char* ClassName() const override { return "TBCDField"; }
    Variant Convert(const Variant& v) const override;
};

class TIntegerField : public TNumericField {
public:
    TIntegerField(TDataSet* ds, std::string name, TFieldType type = TFieldType::ftInteger);
    const char* ClassName() const override { return "TIntegerField"; }
    Variant Convert(const Variant& v) const override;
};

class TSmallintField : public TIntegerField {
public:
    TSmallintField(TDataSet* ds, std::string name) : TIntegerField(ds, std::move(name), TFieldType::ftSmallint) {}
    const char* ClassName() const override { return "TSmallintField"; }
};

class TDateTimeField : public TField {
public:
    TDateTimeField(TDataSet* ds, std::string name);
    const char* ClassName() const override { return "TDateTimeField"; }
    Variant Convert(const Variant& v) const override;
    void SetAsString(const std::string& v) override;
protected:
    std::string GetText(bool display) const override;
};

class TBlobField : public TField {
public:
    TBlobField(TDataSet* ds, std::string name, TFieldType type = TFieldType::ftBlob);
    const char* ClassName() const override { return "TBlobField"; }
    Variant Convert(const Variant& v) const override;
    std::string AsString() const override;   // the bytes
protected:
    std::string GetText(bool display) const override;
};

class TMemoField : public TBlobField {
public:
    TMemoField(TDataSet* ds, std::string name) : TBlobField(ds, std::move(name), TFieldType::ftMemo) {}
    const char* ClassName() const override { return "TMemoField"; }
    Variant Convert(const Variant& v) const override;   // text; '' is null
};

// Builds the field for a result column. `firstValue` (the column's value in
// the first row, null when there is none) decides the class of an expression
// column. enableIntegers/enableBCD follow the connection parameters "ENABLE
// INTEGERS" and "ENABLE BCD": with them NUMBER(p,0) becomes TSmallintField
// (p ≤ 4) or TIntegerField (p ≤ 9) and NUMBER(p,s>0) TBCDField.
std::unique_ptr<TField> CreateFieldForColumn(TDataSet* ds, const ColumnInfo& column, const Variant& firstValue,
                                             bool enableIntegers = false, bool enableBCD = false);

} // namespace qk::db
