/*
 * Builds the report-filter form and the consultation form that purchase screens derive from. A
 * click on a print button goes through Guarded to ExecutaVisualiza or ExecutaImprime, and both end
 * in Executa, which runs the focused control's exit check first and the descendant's handler after
 * it. A descendant therefore sets its handlers and SaidaDe before a button is pressed; without a
 * handler the press runs the exit check only.
 */
#include "purchase_request/bases_compras.h"

#include <QApplication>

#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "purchase_request/form_base_compras.h"
#include "purchase_request/utilitarios.h"

namespace qk::purchase_request {

TF_Print_Form::TF_Print_Form(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    qk::framework::BuildToolBarStrip(this, *this);
    SetCaption("Relatorio");
    B_Visualiza = qk::framework::AddToolButton(ToolBar1, "B_Visualiza", "&Visualiza", "Exibe o relatório no vídeo");
    B_Imprime = qk::framework::AddToolButton(ToolBar1, "B_Imprime", "&Imprime", "Imprime o relatório");
    ToolBar1->addSeparator();
    B_Sair = qk::framework::AddToolButton(ToolBar1, "B_Sair", "&Sair", "Fecha a tela");
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    QAction* v = PopupMenu1->addAction("&Visualiza");
    v->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    QAction* i = PopupMenu1->addAction("&Imprime");
    i->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    QAction* s = PopupMenu1->addAction("&Sair");
    s->setShortcut(Qt::Key_Escape);
    // The menu's items have no actions of their own.
    KeyPreview = true;
    OnKeyPress = [this](char32_t& key) { qk::framework::ApplyEnterRule(this, kEnterRuleSingleForm, key); };
    connect(B_Sair, &QToolButton::clicked, this, [this] { Guarded([this] { Close(); }); });
    connect(B_Visualiza, &QToolButton::clicked, this, [this] { Guarded([this] { ExecutaVisualiza(); }); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { Guarded([this] { ExecutaImprime(); }); });
    // Permission is asked at each showing, under the name the form has by then, so a descendant
    // may set its name after this constructor.
    OnShow = [this] {
        B_Imprime->setEnabled(TemPermissao("print", Name()));
        B_Visualiza->setEnabled(TemPermissao("print", Name()));
    };
}

void TF_Print_Form::Executa(const std::function<void()>& handler) {
    // Leaving the focused control runs its exit check before the print.
    if (QWidget* ativo = ActiveControl()) {
        {
            // clearFocus would make an edit emit editingFinished and run its slots; with the
            // signals blocked the check runs once, through SaidaDe below.
            const QSignalBlocker bloqueio(ativo);
            ativo->clearFocus();
        }
        if (SaidaDe) SaidaDe(ativo);
    }
    // Tested after the exit check, so a repeated press checks the control again but starts no
    // second handler.
    if (botaoClicado_) return;
    botaoClicado_ = true;
    // The destructor drops the flag when the handler throws as well; otherwise one aborted print
    // would leave both buttons dead.
    struct Limpa {
        bool& b;
        ~Limpa() { b = false; }
    } limpa{botaoClicado_};
    if (handler) handler();
}

void MostraBotao(QToolBar* barra, QToolButton* botao, bool mostra) {
    // A button that is not on the bar changes nothing.
    for (QAction* a : barra->actions())
        if (barra->widgetForAction(a) == botao) a->setVisible(mostra);
}

TF_Consult_Form5::TF_Consult_Form5(qk::ui::TApplication* app, QWidget* parent)
    : qk::framework::TF_Single_Form5(app, parent) {
    SetCaption("F_Consult_Form5");
    B_Sair->setToolTip("Fechar a janela");
    ToolBar1->addSeparator();
    B_Localiza = qk::framework::AddToolButton(ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
    b_detalhe = qk::framework::AddToolButton(ToolBar1, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado");
    b_imprime = qk::framework::AddToolButton(ToolBar1, "b_imprime", "&Imprime", "Imprimir os dados da consulta");
    b_grafico = qk::framework::AddToolButton(ToolBar1, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta");
    MostraBotao(ToolBar1, b_grafico, false);
    connect(B_Localiza, &QToolButton::clicked, this, [this] { SetActiveControl(nullptr); });
}

} // namespace qk::purchase_request
