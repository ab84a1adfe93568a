#pragma once
// Data-aware controls: edits, memo, check box, radio group, lookup combo box,
// date edit and label, each bound to a field of a data source's dataset
// through a field data link. Typing into a control puts the dataset in edit
// state (when the data source allows it); the control stores its text into
// the field when it loses the focus and whenever the dataset asks its
// controls to store what they hold (before a post).
//
// Every handler that Qt triggers runs under the guard of the application
// that owns the control's form, so nothing escapes into the event loop.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/dataset.h"

class QRadioButton;
class QGridLayout;

namespace qk::ui {

class TApplication;

// The application of the form that holds the widget (null outside a form).
TApplication* ApplicationOf(const QWidget* widget);
// Runs a handler under the guard of the widget's application.
void GuardFor(const QWidget* widget, const std::function<void()>& handler) noexcept;

// A data link to one field, with the callbacks a control needs.
class TFieldDataLink : public db::TDataLink {
public:
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    // The bound field, or null while the dataset is closed or has no such field.
    db::TField* Field() const;
    // The control's own read-only flag.
    bool ControlReadOnly = false;
    // True when the control may change the field now or after Edit.
    bool CanModify() const;
    // Puts the dataset in edit state through the source (AutoEdit); true
    // when the dataset is now editing and the field may be written.
    bool EditField();
    // The control holds a change not yet stored in the field.
    bool IsModified() const { return modified_; }
    void SetModified() { modified_ = true; }
    void Reset() { modified_ = false; }
    // Stores the control's change now (the control's OnUpdateData).
    void UpdateRecord();

    std::function<void()> OnDataChange;      // show the field's value again
    std::function<void()> OnEditingChange;
    std::function<void()> OnActiveChange;
    std::function<void()> OnUpdateData;      // store the control's value into the field

    void ActiveChanged() override;
    void EditingChanged() override;
    void DataSetChanged() override;
    void RecordChanged(db::TField* field) override;
    void LayoutChanged() override;
    void UpdateData() override;

private:
    void Changed();
    std::string fieldName_;
    bool modified_ = false;
};

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// Common part of the controls: data source, field, read-only and the events
// the forms bind. Not a widget itself.
class TDBControlBase {
public:
    virtual ~TDBControlBase() = default;
    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    const std::string& DataField() const { return link_.FieldName(); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }
    db::TField* Field() const { return link_.Field(); }
    TFieldDataLink& DataLink() { return link_; }
    bool ReadOnly() const { return link_.ControlReadOnly; }

    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void()> OnChange;
    // key is a Qt::Key; setting it to 0 consumes the key.
    std::function<void(int& key, Qt::KeyboardModifiers mods)> OnKeyDown;

protected:
    TFieldDataLink link_;
};

// Data-aware edit (TDBEdit).
class TDBEdit : public QLineEdit, public TDBControlBase {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    void SetReadOnly(bool value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase value) { charCase_ = value; }
    // Maximum length in characters; 0 takes the size of a text field.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);

    std::string Text() const { return text().toStdString(); }
    // Sets the text as if the user had typed it (puts the dataset in edit state).
    void TypeText(const std::string& text);
    // Stores the text into the field when it was changed (Delphi's ValidateEdit/UpdateRecord).
    void UpdateRecord() { link_.UpdateRecord(); }
    bool Modified() const { return link_.IsModified(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowField();
    void UserEdited(const QString& text);
    void StoreText();
    void ApplyLimits();
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    int maxLength_ = 0;
    bool showing_ = false;
    bool exiting_ = false;
};

// Data-aware memo (TDBMemo).
class TDBMemo : public QPlainTextEdit, public TDBControlBase {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    void SetReadOnly(bool value);
    std::string Text() const { return toPlainText().toStdString(); }
    void TypeText(const std::string& text);
    void UpdateRecord() { link_.UpdateRecord(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowField();
    void UserEdited();
    bool showing_ = false;
};

// Data-aware check box (TDBCheckBox): the field holds ValueChecked or
// ValueUnchecked ("S"/"N", "1"/"0"); any other value shows unchecked.
class TDBCheckBox : public QCheckBox, public TDBControlBase {
    Q_OBJECT
public:
    explicit TDBCheckBox(const QString& caption = {}, QWidget* parent = nullptr);
    std::string ValueChecked = "True";
    std::string ValueUnchecked = "False";
    void SetReadOnly(bool value) { link_.ControlReadOnly = value; }
    bool Checked() const { return isChecked(); }
    // A click of the user: toggles and writes the field.
    void Toggle();
    // Shows the field again (after ValueChecked/ValueUnchecked changed).
    void Refresh() { ShowField(); }

protected:
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowField();
    bool showing_ = false;
};

// Data-aware radio group (TcxDBRadioGroup / TDBRadioGroup): each item has a
// caption and the value it stores.
class TcxDBRadioGroup : public QGroupBox, public TDBControlBase {
    Q_OBJECT
public:
    explicit TcxDBRadioGroup(const QString& caption = {}, QWidget* parent = nullptr);
    void AddItem(const std::string& caption, const std::string& value);
    void ClearItems();
    int ItemCount() const { return int(items_.size()); }
    std::string ItemCaption(int i) const { return items_.at(size_t(i)).caption; }
    std::string ItemValue(int i) const { return items_.at(size_t(i)).value; }
    // Number of columns the items are laid out in.
    void SetColumns(int columns);
    int ItemIndex() const { return itemIndex_; }
    // Selects an item as the user does (writes the field).
    void ClickItem(int index);
    void SetReadOnly(bool value) { link_.ControlReadOnly = value; }
    std::function<void()> OnClick;
    QRadioButton* Button(int i) const;

private:
    struct Item {
        std::string caption;
        std::string value;
        QRadioButton* button = nullptr;
    };
    void ShowField();
    void Relayout();
    std::vector<Item> items_;
    QGridLayout* layout_ = nullptr;
    int columns_ = 1;
    int itemIndex_ = -1;
    bool showing_ = false;
};
using TDBRadioGroup = TcxDBRadioGroup;

// Data-aware lookup combo box: lists ListField of the rows of ListSource's
// dataset and stores the chosen row's KeyField into the bound field. Without
// a bound field it only holds KeyValue.
class TDBLookupComboBox : public QComboBox, public TDBControlBase {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;

    db::TDataSource* ListSource() const { return listLink_.DataSource(); }
    void SetListSource(db::TDataSource* source);
    std::string KeyField;
    std::string ListField;
    // Reads the list again from the list dataset.
    void RefreshList();

    Variant KeyValue() const { return keyValue_; }
    void SetKeyValue(const Variant& value);          // display only, as Delphi does
    std::string DisplayText() const { return currentText().toStdString(); }
    // Chooses the list row with this key as the user does (writes the field).
    bool SelectKey(const Variant& key);
    int ListCount() const { return int(keys_.size()); }
    std::string ListText(int i) const { return itemText(i).toStdString(); }
    Variant ListKey(int i) const { return keys_.at(size_t(i)); }
    void SetReadOnly(bool value) { link_.ControlReadOnly = value; }
    std::function<void()> OnCloseUp;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class ListLink : public db::TDataLink {
    public:
        explicit ListLink(TDBLookupComboBox* owner) : owner_(owner) {}
        void ActiveChanged() override;
        void DataSetChanged() override;
    private:
        TDBLookupComboBox* owner_;
    };
    void ShowField();
    void ShowKey();
    void UserChose(int index);
    ListLink listLink_{this};
    std::vector<Variant> keys_;
    Variant keyValue_;
    bool showing_ = false;
    bool loading_ = false;
};
using TcxDBLookupComboBox = TDBLookupComboBox;

// Data-aware date edit (TcxDBDateEdit): shows "dd/mm/yyyy"; stores the day
// count of the typed date; an empty text stores Null. Without a bound field
// it holds its own value (Date).
class TcxDBDateEdit : public QLineEdit, public TDBControlBase {
    Q_OBJECT
public:
    explicit TcxDBDateEdit(QWidget* parent = nullptr);
    std::string DisplayFormat = "dd/mm/yyyy";
    // The value: Null or a date (day count).
    Variant EditValue() const;
    void SetEditValue(const Variant& value);
    // Date: 0 when empty (Delphi's NullDate is read as empty).
    TDateTime Date() const;
    void SetDate(TDateTime date);
    void Clear() { SetEditValue(Variant()); }
    std::string Text() const { return text().toStdString(); }
    void TypeText(const std::string& text);
    // Stores the typed text into the field (or the own value); raises
    // EConvertError on text that is not a date.
    void UpdateRecord();
    void SetReadOnly(bool value);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowField();
    void ShowValue(const Variant& v);
    void UserEdited(const QString& text);
    Variant value_;           // unbound value
    bool showing_ = false;
    bool exiting_ = false;
};

// Data-aware label (TDBText): shows the field's display text.
class TDBText : public QLabel {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    const std::string& DataField() const { return link_.FieldName(); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }
    std::string Text() const { return text().toStdString(); }

private:
    void ShowField();
    TFieldDataLink link_;
};

// The display text of a field's value taken from a record other than the
// current one (grids): formatted as the field's DisplayText would be.
std::string FieldDisplayText(const db::TField& field, const Variant& raw);

} // namespace qk::ui
