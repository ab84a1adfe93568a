#pragma once
// The small form bases: the tool-bar root TF_Global_Form5, the stand-alone
// form TF_Single_Form5 with its close button, and the OK/Cancel dialogs
// TFilter and TFilter5. Enter moves to the next field as the host's users
// expect; each base has its own rule for memos, grids and no focus.
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/forms.h"

namespace qk::framework {

// The white tool-bar strip shared by the four bases.
struct TToolBarStrip {
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QVBoxLayout* Client = nullptr;   // where descendants put their controls
};

// Builds the strip at the top of a form and the client layout under it.
void BuildToolBarStrip(QWidget* form, TToolBarStrip& strip);
// A flat tool-bar button with the glyph above the caption.
QToolButton* AddToolButton(QToolBar* bar, const std::string& name, const std::string& caption, const std::string& hint);

class TF_Global_Form5 : public qk::ui::TForm, public TToolBarStrip {
    Q_OBJECT
public:
    explicit TF_Global_Form5(qk::ui::TApplication* app, QWidget* parent = nullptr);

    QFrame* Panel_Separator_1;
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(qk::ui::TApplication* app, QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    virtual void B_SairClick();
    virtual void Sair1Click();
    virtual void FormKeyPress(char32_t& key);
};

class TFilter : public qk::ui::TForm, public TToolBarStrip {
    Q_OBJECT
public:
    explicit TFilter(qk::ui::TApplication* app, QWidget* parent = nullptr);

    QToolButton* B_OK;
    QToolButton* B_Cancela;

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void FormKeyPress(char32_t& key);
};

class TFilter5 : public qk::ui::TForm, public TToolBarStrip {
    Q_OBJECT
public:
    explicit TFilter5(qk::ui::TApplication* app, QWidget* parent = nullptr);

    QToolButton* SpeedButton2;   // OK
    QToolButton* SpeedButton1;   // Cancela

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    virtual void FormKeyPress(char32_t& key);
};

// What the Enter key does on a kind of active control.
enum class TEnterAction { NextControl, NextColumn, LeaveToControl, LeaveAlone };

struct TEnterRule {
    TEnterAction dataGrid, memo, cxGridSite, other, none;
};

// The three bases' rules.
extern const TEnterRule kEnterRuleSingleForm5;
extern const TEnterRule kEnterRuleFilter;
extern const TEnterRule kEnterRuleFilter5;

// Applies a rule to a key (only Enter, code 13, is looked at). ignoreFocusErrors:
// a failure while moving the focus is dropped (TFilter5).
void ApplyEnterRule(qk::ui::TForm* form, const TEnterRule& rule, char32_t& key, bool ignoreFocusErrors = false);

} // namespace qk::framework
