#pragma once
// The reason dialog of the block and unblock command: the user types (or
// searches, F3) the code of an active reason of the asked type ("B" to block,
// "D" to unblock); OK with no reason or with an unknown one keeps the dialog
// open with a warning.
//
//   F_Motivo_Bloqueio->tipoMotivo = TipoMotivo(situacao);
//   if (F_Motivo_Bloqueio->ShowModal() == mrOk) use(F_Motivo_Bloqueio->edtMotivo->Value());
#include <QLabel>
#include <QToolButton>
#include <string>

#include "framework/form_bases.h"
#include "framework/num_edit.h"

namespace qk::catalogue {

inline constexpr const char* kMsgMotivoObrigatorio = "Atenção! É obrigatório informar o motivo. Por favor verifique!";

class TF_Motivo_Bloqueio : public qk::framework::TFilter {
    Q_OBJECT
public:
    explicit TF_Motivo_Bloqueio(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_Motivo_Bloqueio() override;

    std::string tipoMotivo = "B";
    qk::framework::TNumEdit* edtMotivo;
    QToolButton* btnMotivo;
    QLabel* txtMotivo;

    void FormShow();
    void btnMotivoClick();
    void edtMotivoExit();
    void B_OKClick() override;
    void B_CancelaClick() override;

private:
    // The description of the reason, or a warning and the silent abort.
    void ValidaMotivo(double valor);
};

extern TF_Motivo_Bloqueio* F_Motivo_Bloqueio;

} // namespace qk::catalogue
