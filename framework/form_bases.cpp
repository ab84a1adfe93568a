/*
 * Gives the small forms their white tool-bar strip, a client layout under it and their handling of
 * Enter. The strip is built first in a constructor, because buttons and separator go into the
 * ToolBar1 it creates. Clicks pass through Guarded to virtual methods, and key presses pass
 * through OnKeyPress to FormKeyPress, which hands the form's own rule to ApplyEnterRule.
 * Descendants change the behaviour by overriding these methods.
 */
#include "framework/form_bases.h"

#include <QApplication>

#include "platform/ui/application.h"
#include "platform/ui/control_kinds.h"

namespace qk::framework {

namespace {
constexpr int kEspacoCliente = 6;
}

using qk::ui::TControlKind;

// The values follow the field order of TEnterRule: dataGrid, memo, cxGridSite, other, none. A memo
// keeps Enter here, and with no active control Enter still moves on.
const TEnterRule kEnterRuleSingleForm5{TEnterAction::NextColumn, TEnterAction::LeaveToControl,
                                       TEnterAction::LeaveToControl, TEnterAction::NextControl,
                                       TEnterAction::NextControl};
// Differs from the rule above only for cxGridSite, where Enter goes to the next control.
const TEnterRule kEnterRuleFilter{TEnterAction::NextColumn, TEnterAction::LeaveToControl, TEnterAction::NextControl,
                                  TEnterAction::NextControl, TEnterAction::NextControl};
// The only rule that moves on from a memo, so Enter adds no line there, and the only one that does
// nothing without an active control.
const TEnterRule kEnterRuleFilter5{TEnterAction::NextColumn, TEnterAction::NextControl, TEnterAction::NextControl,
                                   TEnterAction::NextControl, TEnterAction::LeaveAlone};

// Chooses the action by the kind of the active control, then carries it out. A key set to 0 is
// used up; a key left at 13 goes on to the control. LeaveToControl and LeaveAlone therefore have
// the same effect here.
void ApplyEnterRule(qk::ui::TForm* form, const TEnterRule& rule, char32_t& key, bool ignoreFocusErrors) {
    if (key != 13) return;
    QWidget* active = form->ActiveControl();
    TEnterAction action = rule.other;
    switch (qk::ui::KindOfControl(active)) {
    case TControlKind::None: action = rule.none; break;
    case TControlKind::DataGrid: action = rule.dataGrid; break;
    case TControlKind::Memo: action = rule.memo; break;
    case TControlKind::CxGridSite: action = rule.cxGridSite; break;
    case TControlKind::Other: action = rule.other; break;
    }
    switch (action) {
    case TEnterAction::NextControl:
        // Cleared before the focus moves, so Enter stays used up even when SelectNext throws.
        key = 0;
        if (ignoreFocusErrors) {
            try {
                form->SelectNext();
            } catch (...) {
            }
        } else {
            form->SelectNext();
        }
        break;
    case TEnterAction::NextColumn: {
        auto* grid = dynamic_cast<qk::ui::TDataGridColumns*>(active);
        // The focus can be on a child widget of the grid, so the parent is tried too; if neither
        // is a grid, nothing moves.
        if (!grid && active) grid = dynamic_cast<qk::ui::TDataGridColumns*>(active->parentWidget());
        // Wraps after the last column: with 4 fields, index 2 goes to 3 and index 3 goes to 0.
        if (grid) grid->SetSelectedIndex(grid->SelectedIndex() < grid->FieldCount() - 1 ? grid->SelectedIndex() + 1 : 0);
        break;   // the key goes on to the grid too
    }
    case TEnterAction::LeaveToControl:
    case TEnterAction::LeaveAlone: break;
    }
}

// Installs the form's top-level layout. A widget holds only one, so this runs once per form, and
// descendants add their controls to Client instead of setting another layout.
void BuildToolBarStrip(QWidget* form, TToolBarStrip& s) {
    auto* outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    s.Panel_ToolBar = new QFrame(form);
    s.Panel_ToolBar->setObjectName("Panel_ToolBar");
    s.Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = s.Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    s.Panel_ToolBar->setPalette(white);
    auto* strip = new QVBoxLayout(s.Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    s.Panel_TopToolBar = new QFrame(s.Panel_ToolBar);
    s.Panel_TopToolBar->setObjectName("Panel_TopToolBar");
    s.Panel_TopToolBar->setFixedHeight(3);
    s.ToolBar1 = new QToolBar(s.Panel_ToolBar);
    s.ToolBar1->setObjectName("ToolBar1");
    s.ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    s.Bevel_Panel = new QFrame(s.Panel_ToolBar);
    s.Bevel_Panel->setObjectName("Bevel_Panel");
    s.Bevel_Panel->setFrameShape(QFrame::HLine);
    s.Bevel_Panel->setFrameShadow(QFrame::Sunken);
    strip->addWidget(s.Panel_TopToolBar);
    strip->addWidget(s.ToolBar1);
    strip->addWidget(s.Bevel_Panel);
    outer->addWidget(s.Panel_ToolBar);
    s.Client = new QVBoxLayout();
    s.Client->setContentsMargins(6, 6, 6, 6);
    // The outer layout has no spacing (the strip sits right on the client),
    // and a layout without a spacing of its own takes its parent's: give the
    // client one, so that the forms' grids keep labels off their edits.
    s.Client->setSpacing(kEspacoCliente);
    // Stretch 1 gives the client the spare height. The call also hands Client, created without a
    // parent, to the outer layout, which then owns it.
    outer->addLayout(s.Client, 1);
}

// Appends to the bar, so the order of the calls is the order of the buttons. An & in the caption
// marks the shortcut letter.
QToolButton* AddToolButton(QToolBar* bar, const std::string& name, const std::string& caption,
                           const std::string& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromStdString(name));
    b->setText(QString::fromStdString(caption));
    b->setToolTip(QString::fromStdString(hint));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);   // speed buttons never take the focus
    bar->addWidget(b);
    return b;
}

TF_Global_Form5::TF_Global_Form5(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    BuildToolBarStrip(this, *this);
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName("Panel_Separator_1");
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);
    SetCaption("<Inserir um Título>");
}

TF_Single_Form5::TF_Single_Form5(qk::ui::TApplication* app, QWidget* parent) : TF_Global_Form5(app, parent) {
    B_Sair = AddToolButton(ToolBar1, "B_Sair", "&Sair", "Fechar a tela");
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName("Sair1");
    Sair1->setShortcut(Qt::Key_Escape);
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // The action must belong to the form as well as to the menu, so that Escape works while the
    // menu is closed.
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu3->popup(mapToGlobal(p)); });
    KeyPreview = true;
    setSizeGripEnabled(true);
    connect(B_Sair, &QToolButton::clicked, this, [this] { Guarded([this] { B_SairClick(); }); });
    connect(Sair1, &QAction::triggered, this, [this] { Guarded([this] { Sair1Click(); }); });
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnDestroy = [this] { FormDestroy(); };
    OnKeyPress = [this](char32_t& key) { FormKeyPress(key); };
}

void TF_Single_Form5::FormCreate() {
    // Let the screen repaint before the descendant loads its data.
    if (Application()) Application()->ProcessMessages();
}
void TF_Single_Form5::FormShow() {}
void TF_Single_Form5::FormDestroy() {}
void TF_Single_Form5::B_SairClick() { Close(); }
// Clicks the button instead of closing directly, so Escape and the menu entry also end in
// B_SairClick, and a disabled button blocks them too.
void TF_Single_Form5::Sair1Click() { B_Sair->click(); }
void TF_Single_Form5::FormKeyPress(char32_t& key) { ApplyEnterRule(this, kEnterRuleSingleForm5, key); }

TFilter::TFilter(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    BuildToolBarStrip(this, *this);
    B_OK = AddToolButton(ToolBar1, "B_OK", "&OK", "");
    B_Cancela = AddToolButton(ToolBar1, "B_Cancela", "&Cancela", "");
    SetCaption("Filter");
    KeyPreview = true;
    connect(B_OK, &QToolButton::clicked, this, [this] { Guarded([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { Guarded([this] { B_CancelaClick(); }); });
    OnKeyPress = [this](char32_t& key) { FormKeyPress(key); };
}

// OK and Cancela both just close and set no modal result themselves; a descendant that must tell
// them apart overrides these methods.
void TFilter::B_OKClick() { Close(); }
void TFilter::B_CancelaClick() { Close(); }
void TFilter::FormKeyPress(char32_t& key) { ApplyEnterRule(this, kEnterRuleFilter, key); }

TFilter5::TFilter5(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    BuildToolBarStrip(this, *this);
    SpeedButton2 = AddToolButton(ToolBar1, "SpeedButton2", "&OK", "");
    SpeedButton1 = AddToolButton(ToolBar1, "SpeedButton1", "&Cancela", "");
    SetCaption("Filter5");
    KeyPreview = true;
    setSizeGripEnabled(true);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton2Click(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    OnKeyPress = [this](char32_t& key) { FormKeyPress(key); };
}

// The tool buttons never take the focus, so the click alone would not make the edited field lose
// it. The modal result comes second, after that editing has ended.
void TFilter5::SpeedButton2Click() {
    // Clearing the active control lets the focused field finish its editing first.
    SetActiveControl(nullptr);
    SetModalResult(qk::ui::mrOk);
}
void TFilter5::SpeedButton1Click() {
    SetActiveControl(nullptr);
    SetModalResult(qk::ui::mrCancel);
}
void TFilter5::FormKeyPress(char32_t& key) { ApplyEnterRule(this, kEnterRuleFilter5, key, true); }

} // namespace qk::framework
