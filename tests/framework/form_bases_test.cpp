/*
 * Checks how three form base classes treat the Enter key, which captions and buttons they carry,
 * and which modal result they report. Each Enter case builds a fresh application and form, puts
 * the control under test between two line edits, gives it the focus and calls FormKeyPress
 * directly, then reduces the effect to an Outcome that a table compares per base. The modal tests
 * queue their input with a zero timer before ShowModal, since that call does not return until the
 * form closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "framework/form_bases.h"
#include "platform/ui/application.h"
#include "platform/ui/control_kinds.h"

using namespace qk::framework;
using qk::ui::TApplication;

namespace {

// Joins a real Qt grid with the column interface. The selected column is a plain number,
// independent of the table's current cell, so a test can preset it and read it back.
class FakeDataGrid : public QTableWidget, public qk::ui::TDataGridColumns {
public:
    explicit FakeDataGrid(QWidget* p) : QTableWidget(3, 3, p) {}
    int SelectedIndex() const override { return selected; }
    void SetSelectedIndex(int i) override { selected = i; }
    int FieldCount() const override { return 3; }
    int selected = 0;
};

// The two grid kinds differ in the starting column. None means that no control has the focus when
// the key arrives.
enum class Kind { DataGridMiddle, DataGridLast, Memo, CxSite, Other, None };

struct Outcome {
    bool consumed;      // key replaced by no key
    bool movedFocus;    // focus went to the next control
    int gridColumn;     // selected column afterwards (-1: not a grid)
};

template <class Form>
Outcome PressEnter(Kind kind) {
    // Outcome holds plain values, so it stays valid after this application and its widgets are
    // gone.
    TApplication app("test");
    auto* form = app.CreateForm<Form>(&app);
    auto* first = new QLineEdit(form);
    QWidget* target = nullptr;
    FakeDataGrid* grid = nullptr;
    switch (kind) {
    case Kind::DataGridMiddle:
    case Kind::DataGridLast:
        grid = new FakeDataGrid(form);
        // Columns run from 0 to 2. Starting at 1 the step gives 2; starting at 2 it wraps to 0.
        grid->selected = kind == Kind::DataGridLast ? 2 : 1;
        target = grid;
        break;
    case Kind::Memo: target = new QPlainTextEdit(form); break;
    case Kind::CxSite:
        target = new QLineEdit(form);
        // This property is the sole difference from Kind::Other, so a different result between
        // those two rows comes from the mark.
        target->setProperty(qk::ui::kCxGridSiteProperty, true);
        break;
    case Kind::Other:
    case Kind::None: target = new QLineEdit(form); break;
    }
    auto* after = new QLineEdit(form);
    form->Client->addWidget(first);
    form->Client->addWidget(target);
    form->Client->addWidget(after);
    form->Show();
    QApplication::setActiveWindow(form);
    if (kind == Kind::None) {
        // Focus is given and taken away again, so that no control is left focused whatever Show()
        // chose.
        first->setFocus();
        first->clearFocus();
    } else {
        target->setFocus();
    }
    QApplication::processEvents();
    // The key goes in by reference; the handler consumes it by setting it to 0.
    char32_t key = 13;
    form->FormKeyPress(key);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    // Without a starting control, gaining focus counts as a move. Otherwise the focus must have
    // left both the target and its proxy; if the focus is null and the target has no proxy, the
    // two nulls are equal and it counts as not moved.
    bool moved = kind == Kind::None ? focus != nullptr : focus != target && focus != target->focusProxy();
    return Outcome{key == 0, moved, grid ? grid->selected : -1};
}

} // namespace

TEST(EnterRule, TableOfTheThreeBases) {
    struct Row { Kind kind; Outcome single, filter, filter5; };
    // NextControl = consumed + moved; NextColumn = not consumed, column stepped;
    // left to the control / left alone = nothing.
    const Outcome next{true, true, -1}, leave{false, false, -1};
    const Row rows[] = {
        {Kind::DataGridMiddle, {false, false, 2}, {false, false, 2}, {false, false, 2}},
        {Kind::DataGridLast, {false, false, 0}, {false, false, 0}, {false, false, 0}},   // wraps to the first
        {Kind::Memo, leave, leave, next},
        {Kind::CxSite, leave, next, next},
        {Kind::Other, next, next, next},
    };
    for (const auto& r : rows) {
        auto check = [&](const char* base, Outcome got, Outcome want) {
            EXPECT_EQ(got.consumed, want.consumed) << base << " kind " << int(r.kind);
            EXPECT_EQ(got.movedFocus, want.movedFocus) << base << " kind " << int(r.kind);
            EXPECT_EQ(got.gridColumn, want.gridColumn) << base << " kind " << int(r.kind);
        };
        check("TF_Single_Form5", PressEnter<TF_Single_Form5>(r.kind), r.single);
        check("TFilter", PressEnter<TFilter>(r.kind), r.filter);
        check("TFilter5", PressEnter<TFilter5>(r.kind), r.filter5);
    }
    // No active control: the two older bases move on, TFilter5 leaves the key alone.
    EXPECT_TRUE(PressEnter<TF_Single_Form5>(Kind::None).consumed);
    EXPECT_TRUE(PressEnter<TFilter>(Kind::None).consumed);
    EXPECT_FALSE(PressEnter<TFilter5>(Kind::None).consumed);
}

TEST(FormBases, CaptionsAndButtons) {
    TApplication app("test");
    auto* single = app.CreateForm<TF_Single_Form5>(&app);
    EXPECT_EQ(single->Caption(), "<Inserir um Título>");
    EXPECT_EQ(single->B_Sair->text().toStdString(), "&Sair");
    EXPECT_EQ(single->B_Sair->toolTip().toStdString(), "Fechar a tela");
    EXPECT_EQ(single->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    auto* filter = app.CreateForm<TFilter>(&app);
    EXPECT_EQ(filter->Caption(), "Filter");
    EXPECT_EQ(filter->B_Cancela->text().toStdString(), "&Cancela");
    auto* filter5 = app.CreateForm<TFilter5>(&app);
    EXPECT_EQ(filter5->Caption(), "Filter5");
}

TEST(FormBases, EscClosesSingleForm5ThroughTheMenuItem) {
    TApplication app("test");
    auto* form = app.CreateForm<TF_Single_Form5>(&app);
    // The timer fires inside the modal loop. Sent before ShowModal, the key would reach a form
    // that is not yet modal.
    QTimer::singleShot(0, [form] {
        QApplication::setActiveWindow(form);
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_EQ(form->ShowModal(), qk::ui::mrCancel);
}

namespace {
// Stands for a descendant that decides the result. The inherited handler runs first, so mrOk is
// set last.
class OkDialog : public TFilter {
public:
    using TFilter::TFilter;
    bool setsOk = false;
    void B_OKClick() override {
        TFilter::B_OKClick();
        if (setsOk) SetModalResult(qk::ui::mrOk);
    }
};
} // namespace

TEST(FormBases, FilterReportsCancelUnlessTheDescendantSetsOk) {
    TApplication app("test");
    for (bool setsOk : {false, true}) {
        auto* d = app.CreateForm<OkDialog>(&app);
        d->setsOk = setsOk;
        QTimer::singleShot(0, [d] { d->B_OK->click(); });
        EXPECT_EQ(d->ShowModal(), setsOk ? qk::ui::mrOk : qk::ui::mrCancel);
    }
}

TEST(FormBases, Filter5OkFinishesTheFocusedFieldFirst) {
    TApplication app("test");
    auto* d = app.CreateForm<TFilter5>(&app);
    auto* edit = new QLineEdit(d);
    d->Client->addWidget(edit);
    bool exited = false;
    QObject::connect(edit, &QLineEdit::editingFinished, [&] { exited = true; });
    QTimer::singleShot(0, [d, edit] {
        QApplication::setActiveWindow(d);
        edit->setFocus();
        // Typing leaves the edit focused with unfinished input at the moment of the click.
        QTest::keyClicks(edit, "abc");
        d->SpeedButton2->click();
    });
    EXPECT_EQ(d->ShowModal(), qk::ui::mrOk);
    EXPECT_TRUE(exited);
}
