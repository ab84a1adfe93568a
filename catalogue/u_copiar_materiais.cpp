/*
 * Runs the dialog that copies a material or service to a new code. Leaving the source field shows
 * the source's description and proposes a new code; the OK button checks the codes and calls
 * CopiaMaterial. The code to be created travels in vSQ_Material, which the exit handlers keep in
 * step with the edit, and geraNumero tells whether a fresh proposal may replace the code already
 * shown. After a copy the dialog stays ready for another, with the new code added to
 * codigosCopiados.
 */
#include "catalogue/u_copiar_materiais.h"

#include <QGridLayout>

#include "catalogue/copia_material.h"
#include "framework/pesquisa_global.h"
#include "platform/core/errors.h"
#include "platform/ui/dialogs.h"

namespace qk::catalogue {

TF_Copiar_Materiais* F_Copiar_Materiais = nullptr;

namespace {
constexpr const char* kInformacao = ".:: Informação ::.";
}

TF_Copiar_Materiais::TF_Copiar_Materiais(qk::ui::TApplication* app, const std::string& vNomeTela, QWidget* parent)
    : qk::framework::TFilter5(app, parent) {
    if (vNomeTela.empty()) throw qk::Exception("vNomeTela: Parâmetro deve ser informado.");
    SetName("F_Copiar_Materiais");
    setObjectName("F_Copiar_Materiais");
    vChamou = vNomeTela;
    SetCaption("Copiar " + vNomeTela);
    // While true, the next exit from the source field proposes a code even if the new-code field
    // is already filled.
    geraNumero = true;

    auto* grade = new QGridLayout();
    edt_CodigoOrigem = new qk::framework::TNumEdit(this);
    edt_CodigoOrigem->setObjectName("edt_CodigoOrigem");
    edt_CodigoOrigem->SetDecimals(0);
    edt_CodigoOrigem->SetAlignment(qk::framework::TAlignment::taRightJustify);
    edt_CodigoOrigem->SetShowSeparator(false);   // codes read as the lists show them: 1002
    b_CodigoOrigem = new QToolButton(this);
    b_CodigoOrigem->setObjectName("b_CodigoOrigem");
    b_CodigoOrigem->setText("...");
    // Without focus of its own, the button does not pull the user out of the source field, so a
    // click does not first run the exit handler on a half-typed code.
    b_CodigoOrigem->setFocusPolicy(Qt::NoFocus);
    lbl_Descricao = new QLabel(this);
    lbl_Descricao->setObjectName("lbl_Descricao");
    lbl_Descricao->setMinimumWidth(260);
    edt_NovoCodigo = new qk::framework::TNumEdit(this);
    edt_NovoCodigo->setObjectName("edt_NovoCodigo");
    edt_NovoCodigo->SetDecimals(0);
    edt_NovoCodigo->SetAlignment(qk::framework::TAlignment::taRightJustify);
    edt_NovoCodigo->SetShowSeparator(false);
    auto* rotuloOrigem = new QLabel("Código Origem", this);
    rotuloOrigem->setBuddy(edt_CodigoOrigem);
    auto* rotuloNovo = new QLabel("Novo Código", this);
    rotuloNovo->setBuddy(edt_NovoCodigo);
    grade->addWidget(rotuloOrigem, 0, 0, 1, 2);
    grade->addWidget(edt_CodigoOrigem, 1, 0);
    grade->addWidget(b_CodigoOrigem, 1, 1);
    grade->addWidget(lbl_Descricao, 1, 2);
    grade->addWidget(rotuloNovo, 2, 0, 1, 2);
    grade->addWidget(edt_NovoCodigo, 3, 0);
    grade->setColumnStretch(2, 1);
    Client->addLayout(grade);
    resize(480, sizeHint().height());

    connect(b_CodigoOrigem, &QToolButton::clicked, this, [this] { Guarded([this] { b_CodigoOrigemClick(); }); });
    edt_CodigoOrigem->OnExit = [this] { Guarded([this] { edt_CodigoOrigemExit(); }); };
    edt_NovoCodigo->OnExit = [this] { Guarded([this] { edt_NovoCodigoExit(); }); };
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        // F3 searches only from the source field. Setting key to 0, which is passed by reference,
        // marks the key as used.
        if (key == Qt::Key_F3 && edt_CodigoOrigem->hasFocus()) {
            key = 0;
            b_CodigoOrigemClick();
        }
    };
}

TF_Copiar_Materiais::~TF_Copiar_Materiais() {
    // Cleared only when it points to this dialog, so destroying one instance does not lose the
    // pointer to another.
    if (F_Copiar_Materiais == this) F_Copiar_Materiais = nullptr;
}

TipoSuprimento TF_Copiar_Materiais::Tipo() const {
    // Anything but the exact text "Material" counts as a service, including a different spelling
    // or case.
    return vChamou == "Material" ? TipoSuprimento::Material : TipoSuprimento::Servico;
}

void TF_Copiar_Materiais::MostraDescricao() {
    const Variant d = DescricaoOrigem(Tipo(), edt_CodigoOrigem->Value());
    lbl_Descricao->setText(d.IsNull() ? QString() : QString::fromStdString(d.AsString()));
}

void TF_Copiar_Materiais::b_CodigoOrigemClick() {
    edt_CodigoOrigem->setFocus();
    if (!qk::framework::F_PesquisaGlobal5) return;
    const std::string tipo = LetraTipo(Tipo());
    // UNION ALL pairs the columns by position and needs matching types, so the numeric material
    // code is cast to text. The choice is therefore tested as text below and then read as a
    // number.
    const std::string sql =
        "SELECT CAST(M.CODIGO_MATERIAL AS VARCHAR(10)) \"Código\", M.NOME \"Descrição\", "
        "M.CODIGO_UNIDADE_MEDIDA \"Unidade\" FROM TALVO_MAT.MATERIAL M WHERE M.TIPO_MATERIAL = '" + tipo +
        "' AND M.TIPO_MATERIAL IN ('M', 'S') UNION ALL SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\", "
        "P.CODIGO_UNIDADE_MEDIDA \"Unidade\" FROM TALVO_VEN.PRODUTO P WHERE NVL(P.TIPO,'P') = '" + tipo +
        "' AND NVL(P.TIPO,'P') = 'P'";
    const Variant v = qk::framework::F_PesquisaGlobal5->Open(sql, 1, 2, 2, qk::framework::pgWordSearch, "");
    // A search closed without a choice leaves the source code and the proposal as they were.
    if (v.IsNull() || v.AsString().empty()) return;
    edt_CodigoOrigem->SetValue(v.AsFloat());
    edt_CodigoOrigemExit();
}

// With the numeric ranges on, each exit proposes the next code of the range, over whatever the
// field held. With them off, a new code is proposed when the source exists or is not given, and an
// unknown source is refused.
void TF_Copiar_Materiais::edt_CodigoOrigemExit() {
    if (FaixaNumericaAtiva()) {
        vSQ_Material = ProximoCodigoMaterial(Tipo());
        edt_NovoCodigo->SetValue(vSQ_Material);
        MostraDescricao();
        return;
    }
    const double origem = edt_CodigoOrigem->Value();
    const Variant d = DescricaoOrigem(Tipo(), origem);
    lbl_Descricao->setText(d.IsNull() ? QString() : QString::fromStdString(d.AsString()));
    if (!d.IsNull() || origem <= 0) {
        // A code typed by the user survives later exits: the first one proposes and turns
        // geraNumero off, and from then on only a field at 0 or below is filled again.
        if (edt_NovoCodigo->Value() <= 0 || geraNumero) {
            vSQ_Material = ProximoCodigoLivre();
            edt_NovoCodigo->SetValue(vSQ_Material);
            geraNumero = false;
        }
        return;
    }
    qk::ui::MessageDlg(Tipo() == TipoSuprimento::Servico ? "Serviço não cadastrado." : "Material não cadastrado.",
                       qk::ui::TMsgDlgType::mtInformation, qk::ui::mbOK, kInformacao);
    // Back to 0 before the abort, so the next exit takes the branch of a source not given instead
    // of showing the message again.
    edt_CodigoOrigem->SetValue(0);
    qk::Abort();
}

void TF_Copiar_Materiais::edt_NovoCodigoExit() { vSQ_Material = edt_NovoCodigo->Value(); }

void TF_Copiar_Materiais::SpeedButton2Click() {
    const TipoSuprimento tipo = Tipo();
    if (auto r = VerificaFaixaGravacao(edt_NovoCodigo->Value(), LetraTipo(tipo))) {
        qk::ui::MessageDlg(r->mensagem, qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        qk::Abort();
    }
    // The field being edited finishes first (its exit handler runs).
    if (QWidget* ativo = ActiveControl()) {
        // OK may be pressed from the keyboard with the cursor still in a field. CopiaMaterial
        // receives vSQ_Material, not the edit, so a code just typed would be checked by
        // VerificaCopia but not used by the copy if its handler did not run.
        if (ativo == edt_CodigoOrigem) edt_CodigoOrigemExit();
        else if (ativo == edt_NovoCodigo) edt_NovoCodigoExit();
    }
    if (auto r = VerificaCopia(tipo, edt_CodigoOrigem->Value(), edt_NovoCodigo->Value())) {
        qk::ui::MessageDlg(r->mensagem,
                           r->caixa == Caixa::Erro ? qk::ui::TMsgDlgType::mtError : qk::ui::TMsgDlgType::mtInformation,
                           qk::ui::mbOK, r->titulo);
        return;
    }
    const std::string sucesso =
        std::string("Operação concluída com sucesso! \r") +
        (tipo == TipoSuprimento::Material ? "Novo Material cadastrado." : "Novo Serviço cadastrado.");
    try {
        CopiaMaterial(tipo, edt_CodigoOrigem->Value(), vSQ_Material);
    } catch (const qk::EAbort&) {
        // An abort is a silent end and must pass on before the general handler turns it into an
        // error box.
        throw;
    } catch (const std::exception& e) {
        qk::ui::MessageDlg("Problemas ao Copiar " + vChamou + "\r" + e.what(), qk::ui::TMsgDlgType::mtError,
                           qk::ui::mbOK, ".:: Erro ::.");
        return;
    }
    // Reached only after a successful copy: the next source gets a fresh code, and the list learns
    // just the codes that were created.
    geraNumero = true;
    codigosCopiados.push_back(vSQ_Material);
    qk::ui::MessageDlg(sucesso, qk::ui::TMsgDlgType::mtInformation, qk::ui::mbOK, kInformacao);
}

} // namespace qk::catalogue
