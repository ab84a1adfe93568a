/*
 * Runs the data-aware controls against a real query and checks both directions between a control
 * and its field. Scrolling, closing and cancelling refresh what a control shows, while typing,
 * toggling or selecting puts the dataset in edit state first. Typed text stays in the control
 * until a post, an UpdateRecord call or a loss of focus stores it; a toggle or a selection reaches
 * the field at once. The fixture shares the query, its data source, the form and the list of
 * reported errors. The query starts open on its first record.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "platform/ui/db_controls.h"
#include "tests/ui/ui_db_fixture.h"

using namespace qk;
using namespace qk::ui;
using qk::db::TDataSetState;

namespace {

class DbControls : public qk::ui::testing::UiDbQueryFixture {
protected:
    // The sort by CODIGO is what the tests lean on: PARAFUSO, code 10, comes first and ARRUELA,
    // code 20, second. Changing the order or the columns changes the values expected throughout.
    DbControls() : UiDbQueryFixture("SELECT CODIGO, NOME, ATIVO, DATA, TIPO, UNIDADE, OBS FROM MATERIAL ORDER BY CODIGO") {}
};

} // namespace

TEST_F(DbControls, EditShowsTheFieldAndFollowsScrolling) {
    TDBEdit edit(form);
    edit.SetDataSource(ds.get());
    edit.SetDataField("NOME");
    EXPECT_EQ(edit.Text(), "PARAFUSO");
    q->Next();
    EXPECT_EQ(edit.Text(), "ARRUELA");
    // Closing the dataset empties the control without a call to it, and opening again goes back to
    // the first record.
    q->Close();
    EXPECT_EQ(edit.Text(), "");
    q->Open();
    EXPECT_EQ(edit.Text(), "PARAFUSO");
}

TEST_F(DbControls, TypingPutsTheDataSetInEditStateAndPostStoresTheText) {
    TDBEdit edit(form);
    edit.SetDataSource(ds.get());
    edit.SetDataField("NOME");
    ASSERT_EQ(q->State(), TDataSetState::dsBrowse);
    // TypeText replaces the whole text and doesn't append to what was shown.
    edit.TypeText("PARAFUSO M8");
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_EQ(edit.Text(), "PARAFUSO M8");   // entering edit state keeps what was typed
    EXPECT_TRUE(edit.Modified());
    q->Post();                                // asks the controls for their values first
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PARAFUSO M8");
}

// Two separate conditions block typing: the control's own read-only flag, and a data source that
// may not start an edit by itself. In both cases the text on screen stays as it was and the
// dataset remains in browse state.
TEST_F(DbControls, EditRefusesTypingWhenReadOnlyOrWithoutAutoEdit) {
    TDBEdit edit(form);
    edit.SetDataSource(ds.get());
    edit.SetDataField("NOME");
    edit.SetReadOnly(true);
    edit.TypeText("X");
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(edit.Text(), "PARAFUSO");

    edit.SetReadOnly(false);
    ds->AutoEdit = false;
    edit.TypeText("X");
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(edit.Text(), "PARAFUSO");

    // Once the record is in edit state by code, typing is taken.
    q->Edit();
    edit.TypeText("Y");
    q->Post();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "Y");
}

// The limit comes from the column's size when the field is bound, and a limit set afterwards takes
// its place.
TEST_F(DbControls, EditTakesTheFieldSizeAsMaximumLength) {
    TDBEdit edit(form);
    edit.SetDataSource(ds.get());
    edit.SetDataField("NOME");   // VARCHAR2(20)
    EXPECT_EQ(edit.maxLength(), 20);
    edit.SetMaxLength(5);
    EXPECT_EQ(edit.maxLength(), 5);
}

TEST_F(DbControls, UpperCaseChangesOnlyTheLettersAToZ) {
    TDBEdit edit(form);
    edit.SetDataSource(ds.get());
    edit.SetDataField("NOME");
    edit.SetCharCase(TEditCharCase::ecUpperCase);
    // Only the plain letters change: a, o and x become capitals while ç and ã stay as typed. The
    // stored value has the same mixed form.
    edit.TypeText("ação x");
    EXPECT_EQ(edit.Text(), "AçãO X");
    q->Post();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "AçãO X");
}

TEST_F(DbControls, CheckBoxWritesItsCheckedAndUncheckedValues) {
    TDBCheckBox check("Ativo", form);
    check.ValueChecked = "S";
    check.ValueUnchecked = "N";
    check.SetDataSource(ds.get());
    check.SetDataField("ATIVO");
    EXPECT_TRUE(check.Checked());             // 'S'
    // A toggle writes to the field straight away, so the new value can be read before the post.
    check.Toggle();
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_FALSE(check.Checked());
    EXPECT_EQ(q->FieldByName("ATIVO").AsString(), "N");
    check.click();                            // a real click toggles back
    EXPECT_EQ(q->FieldByName("ATIVO").AsString(), "S");
    q->Post();
    EXPECT_EQ(q->FieldByName("ATIVO").AsString(), "S");

    q->Next();                                 // 'N'
    EXPECT_FALSE(check.Checked());
    q->Last();                                 // null shows unchecked
    EXPECT_FALSE(check.Checked());
    // A null field shows as unchecked, so toggling it gives the checked value, S.
    check.Toggle();
    EXPECT_EQ(q->FieldByName("ATIVO").AsString(), "S");
}

TEST_F(DbControls, ReadOnlyCheckBoxDoesNotChangeTheField) {
    TDBCheckBox check("Ativo", form);
    check.ValueChecked = "S";
    check.ValueUnchecked = "N";
    check.SetDataSource(ds.get());
    check.SetDataField("ATIVO");
    check.SetReadOnly(true);
    // The toggle is refused before the dataset is touched: the box stays checked and no edit
    // begins.
    check.Toggle();
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
}

TEST_F(DbControls, DateEditStoresTheDayCountAndClearsToNull) {
    TcxDBDateEdit date(form);
    date.SetDataSource(ds.get());
    date.SetDataField("DATA");
    EXPECT_EQ(date.Text(), "07/03/2024");
    // Dates are day counts with the day first in the text. From 45292 for 01/01/2024, add 31 days
    // of January, 29 of February and 6 more to reach 45358 for 07/03/2024.
    EXPECT_DOUBLE_EQ(date.Date(), 45358.0);

    date.TypeText("01/01/2024");
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    q->Post();
    EXPECT_DOUBLE_EQ(q->FieldByName("DATA").AsFloat(), 45292.0);   // 01/01/2024

    // Empty text means null, not day zero. UpdateRecord moves the text to the field without
    // posting, so the null is visible while the edit is still open.
    date.TypeText("");
    date.UpdateRecord();
    EXPECT_TRUE(q->FieldByName("DATA").IsNull());
    EXPECT_EQ(date.Text(), "");
    q->Post();
    EXPECT_TRUE(q->FieldByName("DATA").IsNull());

    q->Next();   // ARRUELA has no date
    EXPECT_EQ(date.Text(), "");
    EXPECT_TRUE(date.EditValue().IsNull());
}

TEST_F(DbControls, DateEditRefusesTextThatIsNotADate) {
    TcxDBDateEdit date(form);
    date.SetDataSource(ds.get());
    date.SetDataField("DATA");
    // February 2024 has 29 days, so this text can't be converted. The error comes from
    // UpdateRecord, not from the typing, and the field keeps its earlier date.
    date.TypeText("31/02/2024");
    EXPECT_THROW(date.UpdateRecord(), qk::EConvertError);
    EXPECT_DOUBLE_EQ(q->FieldByName("DATA").AsFloat(), 45358.0);
}

// Without a data source the control keeps the date itself, and UpdateRecord turns the typed text
// into that value.
TEST_F(DbControls, UnboundDateEditKeepsItsOwnValue) {
    TcxDBDateEdit date(form);
    date.SetDate(45292.0);
    EXPECT_EQ(date.Text(), "01/01/2024");
    date.TypeText("15/01/2024");
    date.UpdateRecord();
    EXPECT_DOUBLE_EQ(date.Date(), 45306.0);   // 45292 + 14
    date.Clear();
    EXPECT_TRUE(date.EditValue().IsNull());
    // Date gives 0.0 for an empty control, so only EditValue can tell a null.
    EXPECT_EQ(date.Date(), 0.0);
}

TEST_F(DbControls, RadioGroupShowsAndWritesItemValues) {
    TcxDBRadioGroup radio("Tipo", form);
    radio.AddItem("Material", "M");
    radio.AddItem("Serviço", "S");
    radio.SetDataSource(ds.get());
    radio.SetDataField("TIPO");
    EXPECT_EQ(radio.ItemIndex(), 0);
    // The second record holds S, which is the second item, so the index moves to 1. The click
    // below then writes the first item's value over it.
    q->Next();
    EXPECT_EQ(radio.ItemIndex(), 1);
    int clicks = 0;
    radio.OnClick = [&] { ++clicks; };
    radio.Button(0)->click();
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_EQ(q->FieldByName("TIPO").AsString(), "M");
    EXPECT_EQ(radio.ItemIndex(), 0);
    // One click gives one OnClick call, even though writing the field also makes the group refresh
    // itself.
    EXPECT_EQ(clicks, 1);
}

TEST_F(DbControls, LookupComboListsTheListFieldAndStoresTheKey) {
    // Sorting by description puts CAIXA, QUILOGRAMA and UNIDADE in positions 0 to 2, whatever
    // their keys are.
    auto units = NewQuery("SELECT CODIGO, DESCRICAO FROM UNIDADE ORDER BY DESCRICAO");
    db::TDataSource unitSource(units.get());
    units->Open();
    TDBLookupComboBox combo(form);
    combo.KeyField = "CODIGO";
    combo.ListField = "DESCRICAO";
    combo.SetListSource(&unitSource);
    combo.SetDataSource(ds.get());
    combo.SetDataField("UNIDADE");
    ASSERT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.ListText(0), "CAIXA");
    EXPECT_EQ(combo.DisplayText(), "UNIDADE");   // PARAFUSO is in 'UN'
    EXPECT_EQ(units->RecNo(), 1);                 // reading the list leaves the list dataset where it was

    // Selection is by key, not by the text shown: KG is stored in the field while the combo
    // displays QUILOGRAMA. Cancelling restores the old key, and the displayed text follows.
    ASSERT_TRUE(combo.SelectKey(Variant("KG")));
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_EQ(q->FieldByName("UNIDADE").AsString(), "KG");
    EXPECT_EQ(combo.DisplayText(), "QUILOGRAMA");
    q->Cancel();
    EXPECT_EQ(combo.DisplayText(), "UNIDADE");
}

TEST_F(DbControls, UnboundLookupComboHoldsItsKeyValue) {
    auto units = NewQuery("SELECT CODIGO, DESCRICAO FROM UNIDADE ORDER BY DESCRICAO");
    db::TDataSource unitSource(units.get());
    units->Open();
    TcxDBLookupComboBox combo(form);
    combo.KeyField = "CODIGO";
    combo.ListField = "DESCRICAO";
    combo.SetListSource(&unitSource);
    // With no field bound, the combo itself keeps the key. The list source is still needed to turn
    // that key into a description.
    combo.SetKeyValue(Variant("CX"));
    EXPECT_EQ(combo.DisplayText(), "CAIXA");
    combo.SelectKey(Variant("UN"));
    EXPECT_EQ(combo.KeyValue().AsString(), "UN");
}

TEST_F(DbControls, MemoAndLabelFollowTheField) {
    TDBMemo memo(form);
    memo.SetDataSource(ds.get());
    memo.SetDataField("OBS");
    TDBText label(form);
    label.SetDataSource(ds.get());
    label.SetDataField("CODIGO");
    EXPECT_EQ(memo.Text(), "aço");
    EXPECT_EQ(label.Text(), "10");
    // The line break is stored as a single line feed, just as typed.
    memo.TypeText("linha 1\nlinha 2");
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    q->Post();
    EXPECT_EQ(q->FieldByName("OBS").AsString(), "linha 1\nlinha 2");
    q->Next();
    EXPECT_EQ(memo.Text(), "");
    EXPECT_EQ(label.Text(), "20");
}

TEST_F(DbControls, ExitStoresTheTextAndRunsTheExitHandlerUnderTheGuard) {
    auto* lay = new QVBoxLayout(form);
    // The widgets get the form as parent, so Qt deletes them with it and they are not freed here.
    auto* edit = new TDBEdit(form);
    auto* other = new QLineEdit(form);
    lay->addWidget(edit);
    lay->addWidget(other);
    edit->SetDataSource(ds.get());
    edit->SetDataField("NOME");
    int exits = 0;
    edit->OnExit = [&] {
        ++exits;
        // An exception from the handler must not travel through Qt's event loop. It is caught on
        // the way and its message ends up in errors.
        throw qk::Exception("Falha na saída");
    };
    form->show();
    // Focus events are delivered only in a visible, active window, and processEvents lets them run
    // before the next step. Without this, leaving the edit would not be noticed.
    form->activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    edit->TypeText("NOVO");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "NOVO");   // stored on leaving, before the exit handler
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Falha na saída");
    form->hide();
}

// Leaving a control first tries to store its text. If the field refuses it, the error is reported,
// the exit handler is skipped and the focus returns, so the user can correct the entry.
TEST_F(DbControls, ExitWithTextTheFieldRefusesKeepsTheFocus) {
    auto* lay = new QVBoxLayout(form);
    auto* edit = new TDBEdit(form);
    auto* other = new QLineEdit(form);
    lay->addWidget(edit);
    lay->addWidget(other);
    edit->SetDataSource(ds.get());
    edit->SetDataField("CODIGO");   // a number
    int exits = 0;
    edit->OnExit = [&] { ++exits; };
    form->show();
    form->activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    edit->TypeText("12x");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(exits, 0);                          // the exit handler does not run
    EXPECT_TRUE(edit->hasFocus());                // the focus came back
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'12x' não é um valor de ponto flutuante válido");
    EXPECT_DOUBLE_EQ(q->FieldByName("CODIGO").AsFloat(), 10.0);
    // With a valid number the same route goes through: the value is stored, the focus moves on and
    // the exit handler runs for the first time.
    edit->TypeText("15");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_DOUBLE_EQ(q->FieldByName("CODIGO").AsFloat(), 15.0);
    form->hide();
}
