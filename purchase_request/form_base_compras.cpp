/*
 * Sets up the base window of the request library's forms: closing runs along one path, from the
 * Esc action through the button's click to Close() inside Guarded, while key presses go to the
 * Enter rule.
 */
#include "purchase_request/form_base_compras.h"

#include "platform/ui/application.h"

namespace qk::purchase_request {

using qk::framework::TEnterAction;

const qk::framework::TEnterRule kEnterRuleSingleForm{TEnterAction::NextColumn, TEnterAction::NextControl,
                                                     TEnterAction::NextControl, TEnterAction::NextControl,
                                                     TEnterAction::NextControl};

TF_Single_Form::TF_Single_Form(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    qk::framework::BuildToolBarStrip(this, *this);
    SetCaption("<Inserir um Título>");
    B_Sair = qk::framework::AddToolButton(ToolBar1, "B_Sair", "&Sair", "Cerra la pantalla");
    Sair1 = new QAction(QStringLiteral("&Salir"), this);
    Sair1->setObjectName("Sair1");
    Sair1->setShortcut(Qt::Key_Escape);
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // Qt fires a shortcut only for an action attached to a widget, so without this Esc would do
    // nothing.
    addAction(Sair1);
    KeyPreview = true;
    setSizeGripEnabled(true);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    connect(B_Sair, &QToolButton::clicked, this, [this] { Guarded([this] { Close(); }); });
    // Clicking the button instead of calling Close() makes Esc obey the button's state:
    // QAbstractButton::click() does nothing while it is disabled.
    connect(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    OnCreate = [this] {
        if (Application()) Application()->ProcessMessages();
    };
    OnKeyPress = [this](char32_t& key) { qk::framework::ApplyEnterRule(this, kEnterRuleSingleForm, key); };
}

} // namespace qk::purchase_request
