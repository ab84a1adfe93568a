/*
 * Exercises a numeric line edit in four areas: its key filter, the reading of its text as a
 * number, its formatting, and the range check when focus leaves. Every test builds its own
 * Fixture, which pairs the edit with a plain second edit, so that focus has somewhere to go, and
 * counts the beeps by which a refused key shows itself. Most key tests call KeyPress directly
 * after setting text and caret, while the last one sends real Qt key events to a shown window.
 * Texts use the comma for decimals and the full stop for thousands.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/num_edit.h"

using qk::framework::TNumEdit;

namespace {

// An edit holding text with the caret at pos (no selection), counting beeps.
struct Fixture {
    QWidget window;
    TNumEdit* edit = new TNumEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    int beeps = 0;
    Fixture() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        // The lambda keeps the Fixture's address, so a Fixture must stay where it was built.
        edit->Beep = [this] { ++beeps; };
    }
    void Set(const char* text, int caret) {
        edit->setText(QString::fromUtf8(text));
        edit->deselect();
        // The caret comes last because setText moves it to the end of the new text.
        edit->setCursorPosition(caret);
    }
    std::string Text() const { return edit->text().toStdString(); }
};

} // namespace

TEST(TNumEdit, KeySequences) {
    struct Case { const char* text; int caret; bool selectAll; char32_t key; const char* expected; int beeps; };
    const Case cases[] = {
        {"12,34", 5, false, U'5', "12,34", 1},   // decimals full, caret at the end: beep
        {"12,34", 4, false, U'9', "12,39", 0},   // between 3 and 4: the 4 goes, 9 comes in
        {"12,34", 3, false, U'9', "12,93", 0},   // right after the comma
        {"12,34", 5, false, 8, "12,3", 0},       // backspace at the end still works
        {"15", 2, false, U'-', "-15", 0},
        {"-15", 3, false, U'-', "15", 0},
        {"0", 1, false, U'-', "0", 0},
        {"15", 0, true, U'-', "-", 0},           // whole text selected: "-" replaces it
        {"1", 1, false, U'.', "1,", 0},          // full stop becomes the comma
        {"12,3", 1, false, U',', "12,3", 0},     // second separator: caret jumps after the first
        {"12345", 1, false, U',', "1,23", 0},    // at most Decimals digits follow the new comma
        {"-15", 0, false, U'7', "-15", 1},       // nothing in front of the minus sign
        {"12", 2, false, U'a', "12", 1},
        {"12", 2, false, 13, "12", 1},           // Enter reaching the control is refused
    };
    for (const auto& c : cases) {
        Fixture f;
        f.Set(c.text, c.caret);
        // Must follow Set, which clears the selection.
        if (c.selectAll) f.edit->selectAll();
        f.edit->KeyPress(c.key);
        EXPECT_EQ(f.Text(), c.expected) << c.text << " key " << int(c.key);
        EXPECT_EQ(f.beeps, c.beeps) << c.text << " key " << int(c.key);
    }
}

TEST(TNumEdit, CaretAfterSeparatorJumpKeepsText) {
    Fixture f;
    f.Set("12,3", 1);
    f.edit->KeyPress(U',');
    // In "12,3" the comma sits at index 2, so 3 is the place right behind it. The typed comma adds
    // nothing to the text.
    EXPECT_EQ(f.edit->cursorPosition(), 3);
}

TEST(TNumEdit, DecimalSeparatorRefusedWithoutDecimals) {
    Fixture f;
    // With no decimals allowed, the comma is refused with a beep, just as a letter is.
    f.edit->SetDecimals(0);
    f.Set("12", 2);
    f.edit->KeyPress(U',');
    EXPECT_EQ(f.Text(), "12");
    EXPECT_EQ(f.beeps, 1);
}

TEST(TNumEdit, ValueReadsTheText) {
    Fixture f;
    struct Case { const char* text; double value; };
    // Full stops are skipped and the first comma starts the decimals, so "1.234,5" gives 1234.5. A
    // further comma is ignored, which makes "1,2,3" read as 1.23. Text without a number gives 0.
    const Case cases[] = {
        {"12,34", 12.34}, {"-15", -15}, {"1.234,5", 1234.5}, {"", 0}, {"-", 0}, {"1,2,3", 1.23}, {"abc", 0},
    };
    for (const auto& c : cases) {
        f.edit->setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(f.edit->Value(), c.value) << c.text;
    }
    f.edit->setObjectName("NumEdit1");
    f.edit->setText("NumEdit1");   // a control loaded with its own name as text
    EXPECT_EQ(f.edit->Value(), 0);
    EXPECT_EQ(f.edit->DisplayText(), "0,00");
}

TEST(TNumEdit, WritingValueUsesPlainFormatAndDisplayGroupsThousands) {
    Fixture f;
    f.edit->SetValue(1234567.5);
    EXPECT_EQ(f.Text(), "1234567,50");
    EXPECT_EQ(f.edit->DisplayText(), "1.234.567,50");
    f.edit->SetShowSeparator(false);
    EXPECT_EQ(f.edit->DisplayText(), "1234567,50");
    // Changing the decimals rewrites the text at once: 1234567.5 without decimals is rounded up to
    // 1234568.
    f.edit->SetDecimals(0);
    EXPECT_EQ(f.Text(), "1234568");
}

TEST(TNumEdit, BoundsCheckedOnExit) {
    struct Case { double min, max, value; bool accepted; };
    // A bound of 0 is switched off only when both are 0. With min -5 the max 0 still holds, so 0
    // passes and 0.01 is refused.
    const Case cases[] = {
        {0, 0, -99, true},     // no bounds
        {1, 0, 1, false},      // min 1, max 0 accepts nothing
        {1, 0, 0, false},
        {-5, 0, -5, true},
        {-5, 0, 0, true},
        {-5, 0, 0.01, false},
        {0, 100, 100, true},
        {0, 100, 100.01, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        int exits = 0, outOfRange = 0;
        f.edit->OnExit = [&] { ++exits; };
        f.edit->OnOutOfRange = [&](TNumEdit*) { ++outOfRange; };
        f.edit->SetMinValue(c.min);
        f.edit->SetMaxValue(c.max);
        // The window has to be shown and active, or the focus changes below would not reach the
        // edit and neither callback would run.
        f.window.show();
        QApplication::setActiveWindow(&f.window);
        f.edit->setFocus();
        f.edit->SetValue(c.value);
        f.other->setFocus();
        // Handles what is still queued after the focus change before the counters are read.
        QApplication::processEvents();
        EXPECT_EQ(exits, c.accepted ? 1 : 0) << c.min << ".." << c.max << " value " << c.value;
        EXPECT_EQ(outOfRange, c.accepted ? 0 : 1) << c.min << ".." << c.max << " value " << c.value;
        // A refused value brings the focus back to the edit, and OnExit stays silent.
        if (!c.accepted) EXPECT_TRUE(f.edit->hasFocus());
    }
}

TEST(TNumEdit, TypedKeysGoThroughTheFilter) {
    Fixture f;
    f.window.show();
    QApplication::setActiveWindow(&f.window);
    f.edit->setFocus();
    f.edit->selectAll();
    // The full stop turns into a comma, x is refused with the one beep, and 4 becomes the second
    // decimal.
    QTest::keyClicks(f.edit, "12.3x4");
    EXPECT_EQ(f.Text(), "12,34");
    EXPECT_EQ(f.beeps, 1);
}
