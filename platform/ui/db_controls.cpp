/*
 * Binds Qt widgets to dataset fields through TFieldDataLink, in both directions. A new record or
 * value reaches the link, which drops any pending change and has the control redraw itself from
 * the field. User input goes the other way: a bound control must first get the dataset into edit
 * state, then marks the link modified, and UpdateRecord writes the value. The text controls store
 * on losing the focus or when the dataset asks; check box, radio group and lookup store at once.
 * The showing_ flag keeps a control from being redrawn in the middle of its own write.
 */
#include "platform/ui/db_controls.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/fields.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid_data.h"

namespace qk::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Runs a key through a control's OnKeyDown; true when the handler consumed it.
bool KeyDownConsumed(const QWidget* w, const std::function<void(int&, Qt::KeyboardModifiers)>& handler, QKeyEvent* e) {
    if (!handler) return false;
    // The handler gets a copy of the key, so only setting it to 0 has an effect; a change to
    // another key does not reach the widget.
    int key = e->key();
    GuardFor(w, [&] { handler(key, e->modifiers()); });
    return key == 0;
}

// Writes into the field with the control's showing flag up, so that the
// change the field reports back does not redraw the control; the flag comes
// down again also when the field refuses the value.
template <class Write>
void WhileShowing(bool& showing, Write&& write) {
    showing = true;
    try {
        write();
    } catch (...) {
        showing = false;
        throw;
    }
    showing = false;
}

// Puts the field's dataset into edit state for a change the user made, the
// showing flag up meanwhile (entering edit state shows the record again).
// Errors go to the application's handler; false when it did not enter.
bool EditForUser(const QWidget* control, TFieldDataLink& link, bool& showing) {
    // Stays false when EditField throws, so an error and a plain refusal look the same to the
    // caller.
    bool ok = false;
    showing = true;
    GuardFor(control, [&] { ok = link.EditField(); });
    showing = false;
    return ok;
}

} // namespace

// Starts at the widget itself and climbs the parents to the nearest TForm.
TApplication* ApplicationOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* form = dynamic_cast<const TForm*>(w)) return form->Application();
    return nullptr;
}

void GuardFor(const QWidget* widget, const std::function<void()>& handler) noexcept {
    // Events that no form has bound are empty, and calling an empty std::function would throw.
    if (handler) Guard(ApplicationOf(widget), handler);
}

// Null memo and blob fields give "(Memo)" and "(Blob)", filled ones "(MEMO)" and "(BLOB)", so the
// letter case tells them apart.
std::string FieldDisplayText(const db::TField& field, const Variant& raw) {
    if (raw.IsNull()) {
        if (field.DataType() == db::TFieldType::ftMemo) return "(Memo)";
        if (field.DataType() == db::TFieldType::ftBlob) return "(Blob)";
        return std::string();
    }
    Variant v;
    try {
        // The formatting below needs the field's own type. A value that does not convert is
        // returned as its plain text, or as nothing for a blob, instead of failing the caller.
        v = field.Convert(raw);
    } catch (const std::exception&) {
        return raw.AsBlob() ? std::string() : raw.AsString();
    }
    if (v.IsNull()) return std::string();
    switch (field.DataType()) {
    case db::TFieldType::ftDate:
    case db::TFieldType::ftDateTime: {
        const double d = v.type() == Variant::Type::DateTime ? v.AsDateTime() : v.AsFloat();
        if (!field.DisplayFormat.empty()) return FormatDateTime(field.DisplayFormat, d);
        return DateTimeToStr(d);
    }
    case db::TFieldType::ftSmallint:
    case db::TFieldType::ftInteger:
    case db::TFieldType::ftFloat:
    case db::TFieldType::ftBCD:
        // A DisplayFormat wins for integers too, which then pass through a float. Without one, an
        // integer variant keeps its integer form and other values go through FloatToStr.
        if (!field.DisplayFormat.empty()) return FormatFloat(field.DisplayFormat, v.AsFloat());
        if (v.type() == Variant::Type::Integer) return IntToStr(v.AsInteger());
        return FloatToStr(v.AsFloat());
    case db::TFieldType::ftMemo:
        return "(MEMO)";
    case db::TFieldType::ftBlob:
        return "(BLOB)";
    default:
        return v.AsString();
    }
}

// ---------------------------------------------------------------- TFieldDataLink

void TFieldDataLink::SetFieldName(const std::string& name) {
    fieldName_ = name;
    // A pending change was meant for the previous field and must not be written into the new one.
    modified_ = false;
    Changed();
}

// Looks the field up by name at each call, so the link holds no pointer that could go stale when
// the dataset closes.
db::TField* TFieldDataLink::Field() const {
    if (!Active() || fieldName_.empty()) return nullptr;
    return DataSet()->FindField(fieldName_);
}

bool TFieldDataLink::CanModify() const {
    db::TField* f = Field();
    return !ControlReadOnly && f && !f->ReadOnly;
}

bool TFieldDataLink::EditField() {
    // Tested before Edit, so that a read-only or missing field does not put the dataset into edit
    // state.
    if (!CanModify()) return false;
    return Edit();
}

// The flag falls only after OnUpdateData returns: when the field refuses the value by throwing,
// this method leaves the change pending.
void TFieldDataLink::UpdateRecord() {
    if (!modified_) return;
    if (OnUpdateData) OnUpdateData();
    modified_ = false;
}

void TFieldDataLink::Changed() {
    if (OnDataChange) OnDataChange();
}

void TFieldDataLink::ActiveChanged() {
    modified_ = false;
    if (OnActiveChange) OnActiveChange();
    Changed();
}

void TFieldDataLink::EditingChanged() {
    if (OnEditingChange) OnEditingChange();
}

void TFieldDataLink::DataSetChanged() {
    // The current record may be another one now, and text typed for the old one must not be stored
    // into it.
    modified_ = false;
    Changed();
}

// A null field means the whole record changed. A change to another field is ignored, so text still
// being typed here is neither dropped nor redrawn.
void TFieldDataLink::RecordChanged(db::TField* field) {
    if (field && field != Field()) return;
    modified_ = false;
    Changed();
}

void TFieldDataLink::LayoutChanged() { DataSetChanged(); }

// Not guarded, so an exception from the field passes on to the dataset that asked for the data.
void TFieldDataLink::UpdateData() { UpdateRecord(); }

// ---------------------------------------------------------------- TDBEdit

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnEditingChange = [this] { ApplyLimits(); };
    link_.OnUpdateData = [this] { StoreText(); };
    // Qt emits textEdited for the user's typing but not for setText, so showing a record does not
    // count as an edit.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { UserEdited(t); });
    // textChanged fires for setText as well, so OnChange also runs when a record with another text
    // is shown.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { GuardFor(this, OnChange); });
    ShowField();
}

// link_ belongs to TDBControlBase and is destroyed after this body. Its callbacks capture this, so
// they are cut first; a late notification would otherwise call into an edit that is partly gone.
TDBEdit::~TDBEdit() {
    link_.OnDataChange = nullptr;
    link_.OnUpdateData = nullptr;
    link_.OnEditingChange = nullptr;
}

void TDBEdit::SetReadOnly(bool value) {
    link_.ControlReadOnly = value;
    ApplyLimits();
}

void TDBEdit::SetMaxLength(int value) {
    maxLength_ = value;
    ApplyLimits();
}

// An explicit maxLength_ wins, otherwise the size of a string field counts, otherwise 32767. For a
// string field of size 40, maxLength_ 0 gives a limit of 40 and maxLength_ 10 gives 10.
void TDBEdit::ApplyLimits() {
    db::TField* f = link_.Field();
    int len = maxLength_;
    if (len <= 0 && f && f->DataType() == db::TFieldType::ftString && f->Size() > 0) len = f->Size();
    setMaxLength(len > 0 ? len : 32767);
    // Without a field the edit shows nothing and takes no typing.
    QLineEdit::setReadOnly(!link_.CanModify());
}

// Returns at once when a notification arrives while the edit is drawing or writing its field. The
// field's edit text is shown only with the focus and when the field can be changed, otherwise its
// display text. Equal text is not set again because setText would move the cursor.
void TDBEdit::ShowField() {
    if (showing_) return;
    showing_ = true;
    ApplyLimits();
    db::TField* f = link_.Field();
    QString t;
    if (f) t = Q(hasFocus() && link_.CanModify() ? f->Text() : f->DisplayText());
    if (t != text()) setText(t);
    showing_ = false;
}

void TDBEdit::UserEdited(const QString& typed) {
    QString t = typed;
    if (charCase_ != TEditCharCase::ecNormal) {
        const std::string s = t.toStdString();
        t = Q(charCase_ == TEditCharCase::ecUpperCase ? UpperCase(s) : LowerCase(s));
    }
    // Read before setText, which sends the cursor to the end.
    const int pos = cursorPosition();
    // Edit state first: entering it shows the record again, so the typed
    // text is put back afterwards.
    if (!EditForUser(this, link_, showing_)) {
        // The dataset did not enter edit state, so the field's value replaces what was typed.
        ShowField();
        return;
    }
    if (t != text()) setText(t);
    setCursorPosition(std::min(pos, int(t.size())));
    // Comes last, because notifications raised while entering edit state can clear the flag.
    link_.SetModified();
}

void TDBEdit::TypeText(const std::string& s) {
    setText(Q(s));
    // setText does not emit textEdited, so the edit path is called directly.
    UserEdited(Q(s));
}

void TDBEdit::StoreText() {
    db::TField* f = link_.Field();
    if (!f) return;
    WhileShowing(showing_, [&] { f->SetText(text().toStdString()); });
}

void TDBEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // While focused the edit shows the field's edit text.
    ShowField();
    GuardFor(this, OnEnter);
}

void TDBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // setFocus and the guarded handlers can move the focus again; exiting_ stops a nested
    // focus-out from storing or running OnExit a second time.
    if (exiting_) return;
    exiting_ = true;
    bool stored = false;
    GuardFor(this, [&] {
        link_.UpdateRecord();
        // Reached only when UpdateRecord did not throw. GuardFor lets no exception out, so this
        // flag is how the failure is noticed.
        stored = true;
    });
    if (!stored) {
        // The field refused the text: the focus goes back to the edit.
        selectAll();
        setFocus();
        exiting_ = false;
        return;
    }
    // Without the focus ShowField picks the display text, so the stored value now appears
    // formatted.
    if (!link_.IsModified()) ShowField();
    GuardFor(this, OnExit);
    exiting_ = false;
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    if (KeyDownConsumed(this, OnKeyDown, event)) return;
    // Escape gives up the typed text only: after Reset a later focus-out has nothing to store,
    // while the dataset's edit state is left as it is.
    if (event->key() == Qt::Key_Escape && link_.IsModified()) {
        link_.Reset();
        ShowField();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- TDBMemo

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnEditingChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] {
        if (db::TField* f = link_.Field()) {
            WhileShowing(showing_, [&] { f->SetAsString(toPlainText().toStdString()); });
        }
    };
    // This signal also fires for setPlainText, so showing_ is what tells a redraw from the user's
    // typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { UserEdited(); });
    ShowField();
}

void TDBMemo::SetReadOnly(bool value) {
    link_.ControlReadOnly = value;
    ShowField();
}

void TDBMemo::ShowField() {
    if (showing_) return;
    showing_ = true;
    db::TField* f = link_.Field();
    QPlainTextEdit::setReadOnly(!link_.CanModify());
    const QString t = f ? Q(f->AsString()) : QString();
    if (t != toPlainText()) setPlainText(t);
    showing_ = false;
}

// showing_ stays up through the whole edit, so that neither the notifications from entering edit
// state nor the setPlainText below redraw the memo or come back here.
void TDBMemo::UserEdited() {
    if (showing_) return;
    const QString typed = toPlainText();
    bool ok = false;
    showing_ = true;
    GuardFor(this, [&] { ok = link_.EditField(); });
    if (ok) {
        if (toPlainText() != typed) {
            const int pos = textCursor().position();
            setPlainText(typed);
            QTextCursor c = textCursor();
            c.setPosition(std::min(pos, int(typed.size())));
            setTextCursor(c);
        }
        link_.SetModified();
    }
    // Lowered before ShowField, which would otherwise return at once and leave the refused text in
    // the memo.
    showing_ = false;
    if (!ok) ShowField();
    else GuardFor(this, OnChange);
}

// setPlainText emits textChanged, so UserEdited runs through the signal and needs no direct call.
void TDBMemo::TypeText(const std::string& s) { setPlainText(Q(s)); }

void TDBMemo::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    GuardFor(this, OnEnter);
}

void TDBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    bool stored = false;
    GuardFor(this, [&] {
        link_.UpdateRecord();
        stored = true;
    });
    // When the field throws, OnExit is skipped and the link stays modified, so the next store
    // tries the text again.
    if (stored) GuardFor(this, OnExit);
}

// ---------------------------------------------------------------- TDBCheckBox

TDBCheckBox::TDBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] {
        if (db::TField* f = link_.Field()) f->SetAsString(isChecked() ? ValueChecked : ValueUnchecked);
    };
    ShowField();
}

void TDBCheckBox::ShowField() {
    if (showing_) return;
    showing_ = true;
    db::TField* f = link_.Field();
    bool on = false;
    // SameText ignores letter case, so a field text of "s" matches a ValueChecked of "S". Null
    // shows unchecked.
    if (f && !f->IsNull()) on = SameText(f->Text(), ValueChecked);
    setChecked(on);
    showing_ = false;
}

// Qt calls this on a click. The base version is not called, as it would flip the box before the
// dataset has agreed to the edit.
void TDBCheckBox::nextCheckState() { Toggle(); }

void TDBCheckBox::Toggle() {
    if (!EditForUser(this, link_, showing_)) {
        ShowField();
        return;
    }
    showing_ = true;
    setChecked(!isChecked());
    link_.SetModified();
    // The value goes to the field at once, so the record shows it.
    GuardFor(this, [&] { link_.UpdateRecord(); });
    showing_ = false;
    // Reads the field back, so the box shows what the field holds even when it refused the value.
    ShowField();
    GuardFor(this, OnChange);
}

void TDBCheckBox::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    GuardFor(this, OnEnter);
}

void TDBCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    GuardFor(this, [&] { link_.UpdateRecord(); });
    GuardFor(this, OnExit);
}

// ---------------------------------------------------------------- TcxDBRadioGroup

TcxDBRadioGroup::TcxDBRadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    layout_ = new QGridLayout(this);
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] {
        if (db::TField* f = link_.Field()) {
            if (itemIndex_ < 0) f->Clear();
            else f->SetAsString(items_[size_t(itemIndex_)].value);
        }
    };
}

QRadioButton* TcxDBRadioGroup::Button(int i) const { return items_.at(size_t(i)).button; }

void TcxDBRadioGroup::AddItem(const std::string& caption, const std::string& value) {
    Item item{caption, value, new QRadioButton(Q(caption), this)};
    // Qt does not let the checked button of an auto-exclusive group be unchecked, and ShowField
    // must be able to clear them all when no item matches.
    item.button->setAutoExclusive(false);
    const int index = int(items_.size());
    // The captured index stays right because items are only appended, or removed all together by
    // ClearItems.
    connect(item.button, &QRadioButton::clicked, this, [this, index] { ClickItem(index); });
    items_.push_back(item);
    Relayout();
    ShowField();
}

void TcxDBRadioGroup::ClearItems() {
    for (auto& i : items_) delete i.button;
    items_.clear();
    itemIndex_ = -1;
}

void TcxDBRadioGroup::SetColumns(int columns) {
    // At least one column, as Relayout divides by columns_.
    columns_ = std::max(1, columns);
    Relayout();
}

// Fills column by column, with the row count rounded up. Five items in two columns give (5 + 2 -
// 1) / 2 = 3 rows: items 0 to 2 go into column 0, items 3 and 4 into rows 0 and 1 of column 1.
void TcxDBRadioGroup::Relayout() {
    for (auto& i : items_) layout_->removeWidget(i.button);
    const int n = int(items_.size());
    const int rows = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i) layout_->addWidget(items_[size_t(i)].button, rows ? i % rows : 0, rows ? i / rows : 0);
}

// Picks the first item whose value equals the field's text exactly. For Null or an unlisted value
// itemIndex_ is -1 and no button is checked.
void TcxDBRadioGroup::ShowField() {
    if (showing_) return;
    showing_ = true;
    db::TField* f = link_.Field();
    itemIndex_ = -1;
    if (f && !f->IsNull()) {
        const std::string v = f->Text();
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].value == v) {
                itemIndex_ = int(i);
                break;
            }
    }
    for (size_t i = 0; i < items_.size(); ++i) items_[i].button->setChecked(int(i) == itemIndex_);
    showing_ = false;
}

void TcxDBRadioGroup::ClickItem(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    bool ok = false;
    GuardFor(this, [&] { ok = link_.EditField(); });
    if (ok) {
        // Set after EditField, since a redraw during that call works itemIndex_ out again from the
        // old value.
        itemIndex_ = index;
        link_.SetModified();
        // OnUpdateData reads itemIndex_, so no redraw may change it during the write.
        showing_ = true;
        GuardFor(this, [&] { link_.UpdateRecord(); });
        showing_ = false;
    }
    // Qt has already changed the clicked button, so the buttons must be set from the field again
    // even when the edit was refused.
    ShowField();
    if (ok) GuardFor(this, OnClick);
}

// ---------------------------------------------------------------- TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] {
        if (db::TField* f = link_.Field()) f->SetValue(keyValue_);
    };
    // activated comes from the user's choice and not from setCurrentIndex, so filling the list or
    // showing a key writes nothing to the field.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { UserChose(i); });
}

// keys_ is declared after listLink_ and so destroyed before it. Detaching here keeps a late
// notification from running RefreshList on members that are gone.
TDBLookupComboBox::~TDBLookupComboBox() { listLink_.SetDataSource(nullptr); }

void TDBLookupComboBox::ListLink::ActiveChanged() { owner_->RefreshList(); }

void TDBLookupComboBox::ListLink::DataSetChanged() {
    // Only a changed set of rows needs the list again; scrolling does not.
    if (!owner_->loading_ && Active() && DataSet()->RecordCount() != int(owner_->keys_.size())) owner_->RefreshList();
}

void TDBLookupComboBox::SetListSource(db::TDataSource* source) {
    listLink_.SetDataSource(source);
    RefreshList();
}

// Keys and rows are added in pairs, so keys_[i] is the key of row i, which the other methods rely
// on. loading_ keeps the visit of the list dataset from starting another refresh, and showing_
// holds redraws back until the list is complete. A closed list dataset, or a KeyField or ListField
// that is unset or not found, leaves the list empty.
void TDBLookupComboBox::RefreshList() {
    if (loading_) return;
    loading_ = true;
    showing_ = true;
    clear();
    keys_.clear();
    db::TDataSet* ds = listLink_.DataSet();
    if (ds && listLink_.Active() && !KeyField.empty() && !ListField.empty()) {
        db::TField* key = ds->FindField(KeyField);
        db::TField* list = ds->FindField(ListField);
        if (key && list) {
            VisitRecordsQuietly(*ds, [&] {
                keys_.push_back(key->Value());
                addItem(Q(list->DisplayText()));
            });
        }
    }
    showing_ = false;
    loading_ = false;
    // keyValue_ survived the refill, so its row is selected again in the new list.
    ShowField();
}

namespace {
// Null matches only Null. Numbers compare as floats, so integer 7 equals 7.0. Two texts must be
// identical, so "07" and "7" differ, yet the text "07" equals the number 7. Text that does not
// parse as a number equals no numeric key.
bool SameKey(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    const auto num = [](const Variant& v) {
        return v.type() == Variant::Type::Integer || v.type() == Variant::Type::Float ||
               v.type() == Variant::Type::DateTime || v.type() == Variant::Type::Boolean;
    };
    if (num(a) && num(b)) return a.AsFloat() == b.AsFloat();
    if (num(a) != num(b)) {
        // A numeric key equals its text form ("7" and 7).
        double x = 0;
        const Variant& t = num(a) ? b : a;
        const Variant& n = num(a) ? a : b;
        return TryStrToFloat(Trim(t.AsString()), x) && x == n.AsFloat();
    }
    return a.AsString() == b.AsString();
}
} // namespace

// A key that is not in the list gives index -1 and a blank box, but keyValue_ keeps it, so a later
// refresh can still find its row.
void TDBLookupComboBox::ShowKey() {
    showing_ = true;
    int found = -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (SameKey(keys_[i], keyValue_)) {
            found = int(i);
            break;
        }
    setCurrentIndex(found);
    showing_ = false;
}

// With a data source but no usable field the key becomes Null; without a data source the key held
// so far stays.
void TDBLookupComboBox::ShowField() {
    if (showing_) return;
    if (db::TField* f = link_.Field()) keyValue_ = f->Value();
    else if (link_.DataSource()) keyValue_ = Variant();
    ShowKey();
}

void TDBLookupComboBox::SetKeyValue(const Variant& value) {
    keyValue_ = value;
    ShowKey();
}

// setCurrentIndex does not emit activated, so UserChose is called directly. True means the key is
// in the list; the field may still have refused the edit.
bool TDBLookupComboBox::SelectKey(const Variant& key) {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (SameKey(keys_[i], key)) {
            setCurrentIndex(int(i));
            UserChose(int(i));
            return true;
        }
    return false;
}

void TDBLookupComboBox::UserChose(int index) {
    if (showing_ || index < 0 || index >= int(keys_.size())) return;
    if (link_.DataSource()) {
        bool ok = false;
        GuardFor(this, [&] { ok = link_.EditField(); });
        if (ok) {
            // Taken from the list after EditField, because a redraw during that call reloads
            // keyValue_ from the field.
            keyValue_ = keys_[size_t(index)];
            link_.SetModified();
            showing_ = true;
            GuardFor(this, [&] { link_.UpdateRecord(); });
            showing_ = false;
        }
        // Moves the box back to the field's own row when the edit or the write was refused.
        ShowField();
    } else {
        keyValue_ = keys_[size_t(index)];
    }
    GuardFor(this, OnChange);
    GuardFor(this, OnCloseUp);
}

void TDBLookupComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    GuardFor(this, OnEnter);
}

void TDBLookupComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    GuardFor(this, OnExit);
}

// ---------------------------------------------------------------- TcxDBDateEdit

TcxDBDateEdit::TcxDBDateEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(10);
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] { UpdateRecord(); };
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { UserEdited(t); });
    ShowField();
}

void TcxDBDateEdit::SetReadOnly(bool value) {
    link_.ControlReadOnly = value;
    // Needed for the unbound case: ShowField works the read-only state out again only when there
    // is a data source.
    QLineEdit::setReadOnly(value);
    ShowField();
}

void TcxDBDateEdit::ShowValue(const Variant& v) {
    showing_ = true;
    QString t;
    if (!v.IsNull()) {
        const double d = v.type() == Variant::Type::DateTime ? v.AsDateTime() : v.AsFloat();
        t = Q(FormatDateTime(DisplayFormat, d));
    }
    if (t != text()) setText(t);
    showing_ = false;
}

void TcxDBDateEdit::ShowField() {
    if (showing_) return;
    if (!link_.DataSource()) {
        ShowValue(value_);
        return;
    }
    db::TField* f = link_.Field();
    QLineEdit::setReadOnly(!link_.CanModify());
    ShowValue(f ? f->Value() : Variant());
}

// A bound control answers from the field, so text typed but not yet stored is not included.
Variant TcxDBDateEdit::EditValue() const {
    if (link_.DataSource()) {
        db::TField* f = link_.Field();
        return f ? f->Value() : Variant();
    }
    return value_;
}

void TcxDBDateEdit::SetEditValue(const Variant& value) {
    if (link_.DataSource()) {
        if (db::TField* f = link_.Field()) {
            if (link_.EditField()) {
                f->SetValue(value.IsNull() ? Variant() : Variant::FromDateTime(value.AsFloat()));
                // Drops text typed earlier, which the next focus-out would otherwise store over
                // the value just set.
                link_.Reset();
            }
        }
        ShowField();
        return;
    }
    value_ = value.IsNull() ? Variant() : Variant::FromDateTime(value.type() == Variant::Type::DateTime ? value.AsDateTime() : value.AsFloat());
    ShowValue(value_);
}

TDateTime TcxDBDateEdit::Date() const {
    const Variant v = EditValue();
    if (v.IsNull()) return 0;
    return v.type() == Variant::Type::DateTime ? v.AsDateTime() : v.AsFloat();
}

void TcxDBDateEdit::SetDate(TDateTime date) { SetEditValue(Variant::FromDateTime(date)); }

void TcxDBDateEdit::UserEdited(const QString&) {
    if (showing_) return;
    if (!link_.DataSource()) {
        // There is no dataset to put in edit state; value_ changes only when UpdateRecord parses
        // the text.
        link_.SetModified();
        return;
    }
    const QString typed = text();
    const int pos = cursorPosition();
    if (!EditForUser(this, link_, showing_)) {
        ShowField();
        return;
    }
    if (typed != text()) setText(typed);
    setCursorPosition(pos);
    link_.SetModified();
}

void TcxDBDateEdit::TypeText(const std::string& s) {
    setText(Q(s));
    UserEdited(Q(s));
}

// Called by the link when the dataset asks and directly on focus loss, so it tests the flag
// itself. Parsing comes before Reset: a bad date throws while the change is still pending and
// before value_ or the field is touched.
void TcxDBDateEdit::UpdateRecord() {
    if (!link_.IsModified()) return;
    const std::string t = Trim(text().toStdString());
    Variant v;
    if (!t.empty()) v = Variant::FromDateTime(StrToDate(t));   // raises on a bad date
    link_.Reset();
    if (!link_.DataSource()) {
        value_ = v;
        ShowValue(value_);
        return;
    }
    if (db::TField* f = link_.Field()) {
        WhileShowing(showing_, [&] { f->SetValue(v); });
    }
    ShowField();
}

void TcxDBDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    GuardFor(this, OnEnter);
}

void TcxDBDateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (exiting_) return;
    exiting_ = true;
    bool stored = false;
    GuardFor(this, [&] {
        UpdateRecord();
        stored = true;
    });
    if (!stored) {
        selectAll();
        // The focus returns with the rejected text selected, ready to be typed over, and OnExit
        // does not run.
        setFocus();
        exiting_ = false;
        return;
    }
    GuardFor(this, OnExit);
    exiting_ = false;
}

void TcxDBDateEdit::keyPressEvent(QKeyEvent* event) {
    if (KeyDownConsumed(this, OnKeyDown, event)) return;
    if (event->key() == Qt::Key_Escape && link_.IsModified()) {
        link_.Reset();
        // Goes back to the field's value, or to value_ without a data source.
        ShowField();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- TDBText

TDBText::TDBText(QWidget* parent) : QLabel(parent) {
    // The label never writes to its field, so it needs neither OnUpdateData nor a showing flag.
    link_.OnDataChange = [this] { ShowField(); };
}

void TDBText::ShowField() {
    db::TField* f = link_.Field();
    setText(f ? Q(f->DisplayText()) : QString());
}

} // namespace qk::ui
