/*
 * Builds the reason dialog and checks the typed or searched code against the catalogue rules.
 * Leaving the edit, choosing from the search and pressing OK all go through ValidaMotivo, which
 * shows the description and aborts on a refusal. The caller sets tipoMotivo before showing the
 * dialog and reads edtMotivo before freeing it.
 */
#include "catalogue/u_motivo_bloqueio.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "catalogue/regras_material.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

TF_Motivo_Bloqueio* F_Motivo_Bloqueio = nullptr;

TF_Motivo_Bloqueio::TF_Motivo_Bloqueio(qk::ui::TApplication* app, QWidget* parent)
    : qk::framework::TFilter(app, parent) {
    SetName("F_Motivo_Bloqueio");
    setObjectName("F_Motivo_Bloqueio");
    SetCaption("Informe o motivo...");
    auto* grade = new QGridLayout();
    auto* rotulo = new QLabel("Motivo", this);
    edtMotivo = new qk::framework::TNumEdit(this);
    edtMotivo->setObjectName("edtMotivo");
    edtMotivo->SetDecimals(0);
    edtMotivo->SetAlignment(qk::framework::TAlignment::taRightJustify);
    edtMotivo->SetShowSeparator(false);   // a code reads as the lists show it
    edtMotivo->setMaximumWidth(120);
    btnMotivo = new QToolButton(this);
    btnMotivo->setObjectName("btnMotivo");
    btnMotivo->setText("...");
    txtMotivo = new QLabel(this);
    txtMotivo->setObjectName("txtMotivo");
    rotulo->setBuddy(edtMotivo);
    // The reason's description beside its code, as wide as the dialog allows.
    txtMotivo->setMinimumWidth(220);
    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(edtMotivo, 0, 1);
    grade->addWidget(btnMotivo, 0, 2);
    grade->addWidget(txtMotivo, 0, 3);
    grade->setColumnStretch(3, 1);
    Client->addLayout(grade);
    // Only as tall as its one line and the tool bar.
    resize(460, sizeHint().height());

    connect(btnMotivo, &QToolButton::clicked, this, [this] { Guarded([this] { btnMotivoClick(); }); });
    edtMotivo->OnExit = [this] { Guarded([this] { edtMotivoExit(); }); };
    // F3 in the reason edit searches; Enter and Esc press OK and Cancela.
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        // F3 searches only while the reason edit has the focus. Setting key to 0 marks the key as
        // handled, here and in the branches below.
        if (key == Qt::Key_F3 && edtMotivo->hasFocus()) {
            key = 0;
            btnMotivoClick();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            B_OKClick();
        } else if (key == Qt::Key_Escape) {
            key = 0;
            B_CancelaClick();
        }
    };
    OnShow = [this] { FormShow(); };
}

TF_Motivo_Bloqueio::~TF_Motivo_Bloqueio() {
    // Cleared only when it still names this dialog, so a newer one keeps its global pointer.
    if (F_Motivo_Bloqueio == this) F_Motivo_Bloqueio = nullptr;
}

// Empties what an earlier use left behind. tipoMotivo is left alone, because the caller has
// already set it by now.
void TF_Motivo_Bloqueio::FormShow() {
    edtMotivo->clear();
    txtMotivo->clear();
    edtMotivo->setFocus();
}

void TF_Motivo_Bloqueio::ValidaMotivo(double valor) {
    std::string descricao;
    auto recusa = qk::catalogue::ValidaMotivo(valor, tipoMotivo, descricao);
    // Shown before the refusal is checked, so the description of an earlier code does not stay
    // beside a refused one.
    txtMotivo->setText(QString::fromStdString(descricao));
    if (recusa) {
        qk::ui::MessageDlg(recusa->mensagem, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK);
        qk::Abort();
    }
}

void TF_Motivo_Bloqueio::btnMotivoClick() {
    edtMotivo->setFocus();
    if (!qk::framework::F_PesquisaGlobal5) return;
    const std::string sql = "SELECT MBM.ID_MOTIVO_BLOQUEIO_MATERIAL \"Código\", MBM.DESCRICAO \"Descrição\""
                            "  FROM TALVO_MAT.MOTIVO_BLOQUEIO_MATERIAL MBM"
                            " WHERE MBM.ATIVO = 1 AND MBM.TIPO = '" + tipoMotivo + "'";
    Variant v = qk::framework::F_PesquisaGlobal5->Open(sql, 1, 2, 3, qk::framework::pgWordSearch, "");
    // A search closed without a choice leaves the typed code and its description as they were.
    if (v.IsNull() || v.AsString().empty()) return;
    edtMotivo->SetValue(v.AsFloat());
    ValidaMotivo(edtMotivo->Value());
}

void TF_Motivo_Bloqueio::edtMotivoExit() { ValidaMotivo(edtMotivo->Value()); }

void TF_Motivo_Bloqueio::B_OKClick() {
    // Value 0 counts as no reason; the plain return keeps the dialog open.
    if (edtMotivo->Value() == 0) {
        qk::ui::MessageDlg(kMsgMotivoObrigatorio, qk::ui::TMsgDlgType::mtWarning, qk::ui::mbOK);
        return;
    }
    // Checked again because Enter calls this method while the edit still has the focus, before its
    // exit check has run. A refusal aborts here, so the modal result is not set and the dialog
    // stays open.
    ValidaMotivo(edtMotivo->Value());
    SetModalResult(qk::ui::mrOk);
}

void TF_Motivo_Bloqueio::B_CancelaClick() { SetModalResult(qk::ui::mrCancel); }

} // namespace qk::catalogue
