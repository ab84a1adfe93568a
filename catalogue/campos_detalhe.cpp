#include "catalogue/campos_detalhe.h"

#include <QPalette>

namespace qk::catalogue {

void CampoCodigo::SetVisible(bool visivel) const {
    for (QWidget* w : {static_cast<QWidget*>(rotulo), static_cast<QWidget*>(edit), static_cast<QWidget*>(botao),
                       static_cast<QWidget*>(descricao)})
        if (w) w->setVisible(visivel);
}

CampoCodigo NovoCampoCodigo(QGridLayout* grade, int linha, const DefCampoCodigo& def, qk::db::TDataSource* ds) {
    QWidget* pai = grade->parentWidget();
    grade->setColumnStretch(3, 1);   // the description takes the room left
    CampoCodigo c;
    c.edit = NovoCampo(grade, linha, def.rotulo, def.nomeEdit, def.campo, ds, &c.rotulo);
    c.edit->setMaximumWidth(110);
    if (def.nomeBotao) {
        c.botao = new QToolButton(pai);
        c.botao->setObjectName(def.nomeBotao);
        c.botao->setText("...");
        c.botao->setFocusPolicy(Qt::NoFocus);
        grade->addWidget(c.botao, linha, 2);
        QToolButton* b = c.botao;
        c.edit->OnKeyDown = [b](int& key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_F3) return;
            key = 0;
            if (b->isEnabled()) b->click();
        };
    }
    if (def.campoDescricao) {
        c.descricao = new qk::ui::TDBText(pai);
        c.descricao->setObjectName(QString("DBText_") + def.campoDescricao);
        c.descricao->SetDataSource(ds);
        c.descricao->SetDataField(def.campoDescricao);
        c.descricao->setFrameShape(QFrame::StyledPanel);
        c.descricao->setMinimumWidth(200);
        grade->addWidget(c.descricao, linha, 3);
    }
    return c;
}

qk::ui::TDBEdit* NovoCampo(QGridLayout* grade, int linha, const char* rotulo, const char* nomeEdit, const char* campo,
                           qk::db::TDataSource* ds, QLabel** rotuloCriado) {
    QWidget* pai = grade->parentWidget();
    auto* l = new QLabel(QString::fromUtf8(rotulo), pai);
    l->setObjectName(QString("lbl_") + nomeEdit);
    auto* e = new qk::ui::TDBEdit(pai);
    e->setObjectName(nomeEdit);
    e->SetDataSource(ds);
    e->SetDataField(campo);
    l->setBuddy(e);
    grade->addWidget(l, linha, 0);
    grade->addWidget(e, linha, 1);
    if (rotuloCriado) *rotuloCriado = l;
    return e;
}

void CorDeEdicao(QWidget* edit, bool editavel) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, editavel ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    edit->setPalette(p);
    edit->setAutoFillBackground(true);
}

} // namespace qk::catalogue
