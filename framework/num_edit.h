#pragma once
// TNumEdit: the edit box for numbers. It holds a number with a fixed count of
// decimals, shows it aligned with thousands separators while it does not have
// the focus, switches to a plain editable form on entry, lets only a
// well-formed number be typed and can check bounds when the user leaves it.
// The number is never stored apart from the text: Value reads the text back.
#include <QLineEdit>
#include <functional>

namespace qk::framework {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TNumEdit : public QLineEdit {
    Q_OBJECT
    // What the user reads in the box while it does not have the focus (for
    // tests and accessibility, which cannot see the painted text).
    Q_PROPERTY(QString textoExibido READ TextoExibido)
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double v) { maxValue_ = v; }
    double MinValue() const { return minValue_; }
    void SetMinValue(double v) { minValue_ = v; }
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool show);

    double Value() const;
    void SetValue(double v);

    // The texts the control paints: plain while editing, display otherwise.
    std::string PlainText(double v) const;
    std::string DisplayText() const;
    QString TextoExibido() const { return QString::fromStdString(hasFocus() ? text().toStdString() : DisplayText()); }

    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Runs before the control's own key handling; setting the key to 0 cancels it.
    std::function<void(char32_t& key)> OnKeyPress;
    std::function<void(TNumEdit* sender)> OnOutOfRange;
    // The default beep (tests replace it to count beeps).
    std::function<void()> Beep;

    // The key-press step for one character (what a typed key goes through).
    void KeyPress(char32_t key);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool WholeTextSelected() const;
    int SelStart() const;
    void SelectAllIfFocused();
    void DoBeep();

    TAlignment alignment_ = TAlignment::taRightJustify;
    int decimals_ = 2;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showSeparator_ = true;
    bool refocusing_ = false;
};

} // namespace qk::framework
