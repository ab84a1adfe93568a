#pragma once
// The data-aware controls that the detail form's child dialogs lay out:
// an edit or a label bound to one field, and the "..." button of a search.
#include <QToolButton>

#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"

namespace qk::catalogue {

inline qk::ui::TDBEdit* Edit(QWidget* pai, const char* nome, qk::db::TDataSource* fonte, const char* campo) {
    auto* e = new qk::ui::TDBEdit(pai);
    e->setObjectName(nome);
    e->SetDataSource(fonte);
    e->SetDataField(campo);
    return e;
}

inline qk::ui::TDBText* Rotulo(QWidget* pai, const char* nome, qk::db::TDataSource* fonte, const char* campo) {
    auto* t = new qk::ui::TDBText(pai);
    t->setObjectName(nome);
    t->SetDataSource(fonte);
    t->SetDataField(campo);
    return t;
}

inline QToolButton* BotaoPesquisa(QWidget* pai, const char* nome) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText("...");
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace qk::catalogue
