#include "libs/tela_indisponivel.h"

#include <QFont>

namespace qk::frame {

TF_TelaIndisponivel::TF_TelaIndisponivel(qk::ui::TApplication* app, const std::string& nome, const std::string& titulo)
    : qk::framework::TF_Single_Form5(app) {
    SetName(nome);
    SetCaption(titulo);
    resize(640, 360);
    Label_Aviso = new QLabel(QString::fromUtf8(kTextoTelaIndisponivel), this);
    Label_Aviso->setObjectName("Label_Aviso");
    Label_Aviso->setAlignment(Qt::AlignCenter);
    Label_Aviso->setWordWrap(true);
    QFont f = Label_Aviso->font();
    f.setPointSize(f.pointSize() + 2);
    Label_Aviso->setFont(f);
    Client->addWidget(Label_Aviso, 1);
    // Closing a modeless main form frees it; a modal one is freed by
    // MostraFormulario after it closes.
    OnClose = [this](qk::ui::TCloseAction& action) {
        if (!Modal()) action = qk::ui::TCloseAction::caFree;
    };
}

} // namespace qk::frame
