/*
 * Edits a number as text, with the text as the single source of the value. Key events are turned
 * into character codes and go through KeyPress, which filters them, handles sign and separator and
 * then edits the text. Gaining the focus rewrites the text in plain form, and losing it checks the
 * bounds and may pull the focus back. Without the focus, the box paints DisplayText itself and
 * leaves the stored text alone.
 */
#include "framework/num_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>
#include <charconv>

#include "platform/core/format.h"
#include "platform/core/format_settings.h"

namespace qk::framework {
namespace {

QChar DecimalSeparator() { return QChar(qk::FormatSettings().DecimalSeparator); }

std::string Zeros(int n) { return std::string(size_t(std::max(n, 0)), '0'); }

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    SetAlignment(TAlignment::taRightJustify);
    // This also runs for changes made in code, such as SetValue or the rewrite on entry, not just
    // for typing.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange) OnChange();
    });
}

void TNumEdit::SetAlignment(TAlignment a) {
    alignment_ = a;
    Qt::Alignment h = a == TAlignment::taLeftJustify ? Qt::AlignLeft
                      : a == TAlignment::taCenter   ? Qt::AlignHCenter
                                                    : Qt::AlignRight;
    setAlignment(h | Qt::AlignVCenter);
    SelectAllIfFocused();
}

void TNumEdit::SetDecimals(int decimals) {
    // The value is read before setText replaces the text it comes from. An empty box reads as 0
    // and so ends up with a written zero.
    double v = Value();
    decimals_ = std::clamp(decimals, 0, 255);
    setText(QString::fromStdString(PlainText(v)));
    SelectAllIfFocused();
    update();
}

void TNumEdit::SetShowSeparator(bool show) {
    if (show == showSeparator_) return;
    showSeparator_ = show;
    update();
}

double TNumEdit::Value() const {
    const QString t = text();
    // A box still showing its own object name counts as 0, even if that name contains digits.
    if (t == objectName()) return 0;
    // A leading "0", every digit and the first decimal separator.
    std::string collected = "0";
    bool separator = false;
    const QChar dec = DecimalSeparator();
    // Other characters are dropped, so with a comma as separator "1.234,50" is collected as
    // "01234.50" and reads as 1234.5.
    for (QChar c : t) {
        if (c >= QChar('0') && c <= QChar('9')) {
            collected += char(c.unicode());
        } else if (c == dec && !separator) {
            collected += '.';
            separator = true;
        }
    }
    double v = 0;
    // from_chars expects a point whatever the locale, hence the '.' collected above. The leading
    // "0" lets an empty text or ",5" parse.
    std::from_chars(collected.data(), collected.data() + collected.size(), v);
    // A lone minus leaves just "0" collected and stays plain zero.
    if (collected != "0" && t.startsWith(QChar('-'))) v = -v;
    return v;
}

void TNumEdit::SetValue(double v) {
    setText(QString::fromStdString(PlainText(v)));
    SelectAllIfFocused();
    update();
}

std::string TNumEdit::PlainText(double v) const {
    return qk::FormatFloat(decimals_ > 0 ? "0." + Zeros(decimals_) : std::string("0"), v);
}

std::string TNumEdit::DisplayText() const {
    // An empty edit (a filter's "no code") shows empty, not the 0 it reads as.
    if (text().trimmed().isEmpty()) return {};
    if (!showSeparator_) return PlainText(Value());
    return qk::FormatFloat(decimals_ > 0 ? "#,##0." + Zeros(decimals_) : std::string("#,##0"), Value());
}

bool TNumEdit::WholeTextSelected() const {
    return hasSelectedText() && selectedText().length() == text().length();
}

int TNumEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TNumEdit::SelectAllIfFocused() {
    if (hasFocus()) selectAll();
}

void TNumEdit::DoBeep() {
    if (Beep)
        Beep();
    else
        QApplication::beep();
}

void TNumEdit::KeyPress(char32_t key) {
    // The handler gets the key by reference, so it can replace it as well as cancel it.
    if (OnKeyPress) OnKeyPress(key);
    if (key == 0) return;
    const QChar dec = DecimalSeparator();

    // 1. Filter.
    if (key == U',' || key == U'.') key = dec.unicode();
    // Codes 3, 8, 22 and 24 are copy, backspace, paste and cut, as the switch at the end shows.
    bool accepted = key == 3 || key == 8 || key == 22 || key == 24 || key == U'-' || key == U',' || key == U'.' ||
                    (key >= U'0' && key <= U'9');
    // With the caret before the minus of a negative number, a digit would land ahead of the sign.
    if (accepted && Value() < 0 && SelStart() == 0 && !hasSelectedText() && key != U'-') accepted = false;
    if (key == dec.unicode() && decimals_ == 0) accepted = false;
    if (!accepted) {
        DoBeep();
        return;
    }

    // 2. Sign.
    if (key == U'-' && !WholeTextSelected()) {
        const double v = Value();
        const int pos = cursorPosition();
        const int before = int(text().length());
        if (v > 0)
            setText(QStringLiteral("-") + text());
        else if (v < 0)
            setText(text().mid(1));
        setCursorPosition(std::max(0, pos + int(text().length()) - before));
        return;
    }

    // 3. Decimal separator.
    if (key == dec.unicode()) {
        const int existing = int(text().indexOf(dec));
        // A second separator is not inserted; the caret jumps past the existing one.
        if (existing >= 0 && !WholeTextSelected()) {
            setCursorPosition(existing + 1);
            return;
        }
        // Text beyond the allowed decimals is cut first: with 2 decimals, "12345" and the caret at
        // 2 becomes "1234", and the insertion below makes "12,34".
        if (!WholeTextSelected() && SelStart() + decimals_ < text().length()) {
            const int pos = SelStart();
            setText(text().left(pos + decimals_));
            setCursorPosition(pos);
        }
    }

    // 4. Full decimals: typing overwrites instead of lengthening.
    {
        const int sep = int(text().indexOf(dec));
        // With 2 decimals, typing 9 right after the comma of "1,23" first drops the 3, then
        // inserts, giving "1,92". At the end of the text there is no room, so a digit beeps.
        if (sep >= 0 && cursorPosition() > sep && int(text().length()) - sep - 1 >= decimals_ && !hasSelectedText()) {
            if (cursorPosition() < text().length()) {
                const int pos = cursorPosition();
                setText(text().left(text().length() - 1));
                setCursorPosition(pos);
            } else if (key != 8) {
                DoBeep();
                return;
            }
        }
    }

    switch (key) {
    case 3: copy(); break;
    case 8: backspace(); break;
    case 22: paste(); break;
    case 24: cut(); break;
    default: insert(QString(QChar(char16_t(key)))); break;
    }
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    // The shortcuts go through KeyPress so that OnKeyPress sees them too.
    if (e->modifiers() & Qt::ControlModifier) {
        switch (e->key()) {
        case Qt::Key_C: KeyPress(3); return;
        case Qt::Key_V: KeyPress(22); return;
        case Qt::Key_X: KeyPress(24); return;
        default: break;
        }
    }
    switch (e->key()) {
    case Qt::Key_Backspace: KeyPress(8); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: KeyPress(13); return;
    default: break;
    }
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint()) {
        KeyPress(t.at(0).unicode());
        return;
    }
    QLineEdit::keyPressEvent(e);   // caret movement, Delete and the like
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
    // An empty box (no code yet) stays empty for the user to type into.
    if (!refocusing_ && !text().trimmed().isEmpty()) setText(QString::fromStdString(PlainText(Value())));
    QLineEdit::focusInEvent(e);
    if (OnEnter && !refocusing_) OnEnter();
    refocusing_ = false;
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    const double v = Value();
    // Both bounds at 0 mean no check at all; with 1 and 10, a value of 0 is out of range.
    const bool bounded = !(maxValue_ == 0 && minValue_ == 0);
    if (!bounded || (minValue_ <= v && v <= maxValue_)) {
        update();
        if (OnExit) OnExit();
        return;
    }
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        DoBeep();
    // Take the focus back once Qt has finished moving it.
    refocusing_ = true;
    // Passing this as context drops the call if the edit is destroyed first.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void TNumEdit::mousePressEvent(QMouseEvent* e) {
    const bool had = hasFocus();
    QLineEdit::mousePressEvent(e);
    if (!had) selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* e) {
    // While editing, QLineEdit draws its own text, caret and selection.
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).adjusted(2, 0, -2, 0);
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : palette().color(QPalette::Disabled, QPalette::Text));
    p.setClipRect(r);
    p.drawText(r, int(alignment()), QString::fromStdString(DisplayText()));
}

} // namespace qk::framework
