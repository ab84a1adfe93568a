#pragma once
// The request library's report-filter base TF_Print_Form and consultation
// base TF_Consult_Form5.
//
// TF_Print_Form: "&Visualiza" and "&Imprime" run the descendant's handlers
// (SetVisualiza, SetImprime) through guarded wrappers: the focused control
// loses the focus first, so its exit check runs (and a failing check stops
// the print); a second press while a handler still runs does nothing.
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <functional>

#include "framework/form_bases.h"
#include "platform/ui/forms.h"

namespace qk::purchase_request {

class TF_Print_Form : public qk::ui::TForm, public qk::framework::TToolBarStrip {
    Q_OBJECT
public:
    explicit TF_Print_Form(qk::ui::TApplication* app, QWidget* parent = nullptr);

    QToolButton *B_Visualiza, *B_Imprime, *B_Sair;
    QMenu* PopupMenu1;

    // The descendant's handlers of the two buttons.
    void SetVisualiza(std::function<void()> handler) { eventoVisualizaFilho_ = std::move(handler); }
    void SetImprime(std::function<void()> handler) { eventoImprimeFilho_ = std::move(handler); }

    // The exit check of a control, run when a print button takes the focus
    // from it; raising stops the print.
    std::function<void(QWidget* control)> SaidaDe;

    void ExecutaVisualiza() { Executa(eventoVisualizaFilho_); }
    void ExecutaImprime() { Executa(eventoImprimeFilho_); }

private:
    void Executa(const std::function<void()>& handler);

    bool botaoClicado_ = false;
    std::function<void()> eventoVisualizaFilho_, eventoImprimeFilho_;
};

// Hides or shows a tool-bar button (a bar shows its widgets by their actions).
void MostraBotao(QToolBar* barra, QToolButton* botao, bool mostra);

class TF_Consult_Form5 : public qk::framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(qk::ui::TApplication* app, QWidget* parent = nullptr);

    QToolButton *B_Localiza, *b_detalhe, *b_imprime, *b_grafico;
};

} // namespace qk::purchase_request
