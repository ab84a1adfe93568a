#pragma once
// The copy dialog of the supplies list: the user gives the source code (or
// searches it, F3), the dialog proposes the new code (the user may type
// another) and OK copies the source to it (copia_material). The dialog stays
// open for a further copy.
//
//   auto* d = app->CreateForm<TF_Copiar_Materiais>(app, "Material");   // F_Copiar_Materiais
//   d->ShowModal();
#include <vector>
#include <QLabel>
#include <QToolButton>
#include <string>

#include "catalogue/regras_material.h"
#include "framework/form_bases.h"
#include "framework/num_edit.h"

namespace qk::catalogue {

class TF_Copiar_Materiais : public qk::framework::TFilter5 {
    Q_OBJECT
public:
    // vNomeTela: "Material" or "Serviço"; empty raises "vNomeTela: Parâmetro deve ser informado.".
    TF_Copiar_Materiais(qk::ui::TApplication* app, const std::string& vNomeTela, QWidget* parent = nullptr);
    ~TF_Copiar_Materiais() override;

    std::string vChamou;
    double vSQ_Material = 0;
    bool geraNumero = true;
    // The codes copied while the dialog was open, in order (the list shows them when it closes).
    std::vector<double> codigosCopiados;

    qk::framework::TNumEdit* edt_CodigoOrigem;
    QToolButton* b_CodigoOrigem;
    QLabel* lbl_Descricao;   // the source's description
    qk::framework::TNumEdit* edt_NovoCodigo;

    void b_CodigoOrigemClick();
    void edt_CodigoOrigemExit();
    void edt_NovoCodigoExit();
    void SpeedButton2Click() override;   // the copy

    TipoSuprimento Tipo() const;

private:
    void MostraDescricao();
};

extern TF_Copiar_Materiais* F_Copiar_Materiais;

} // namespace qk::catalogue
