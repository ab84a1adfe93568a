#pragma once
// The material's purchase-unit conversions and equivalent units: for each,
// the child query that the material detail form's grid shows (with its
// insert defaults and before-post check) and the one-row dialog that edits
// it through the detail form base (TF_DetailGrid2: Grava in a transaction,
// Novo, the unsaved-changes question).
//
//   TConversoesUnidade conv;                     // the detail form holds one
//   conv.Abre(1001, "UN");                       // the material and its main unit
//   auto* d = app->CreateForm<TF_SuprimentosDetalheConversaoUnidade>(app, conv);
//   d->NovoRegistro(conv.Q_Conversao_Unidade);   // AlteraRegistro, ExcluiRegistro
#include <QLabel>
#include <QToolButton>
#include <string>

#include "framework/detail_grid2.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace qk::ui {
class TDBCheckBox;
class TDBEdit;
class TDBText;
class TcxDBRadioGroup;
class TApplication;
}

namespace qk::catalogue {

inline constexpr const char* kMsgOutraUnidadeDefault = "Já existe uma outra unidade conversão marcada como default !";
inline constexpr const char* kMsgFatorConversao = "Atenção! O Fator de Conversão tem que ser maior que zero";

// The proportion of an equivalent unit: E its unit, F the factor as text, M
// the material's main unit; "E" (Unidade Menor): "1 M = F E"; "A" (Unidade
// Maior) or none: "1 E = F M".
std::string ProporcaoUnidade(const std::string& metodo, const std::string& unidade, const std::string& fator,
                             const std::string& principal);

// Q_Conversao_Unidade: the material's conversions (view TALVO_MAT.V_CONVERSAO_UNIDADE).
class TConversoesUnidade {
public:
    TConversoesUnidade();
    ~TConversoesUnidade();
    // Opens the conversions of the material; `principal` is its main unit.
    void Abre(double codigoMaterial, const std::string& principal);

    double codigoMaterial = 0;
    std::string unidadePrincipal;
    qk::db::TQuery Q_Conversao_Unidade;
    qk::db::TUpdateSQL Upd_Conversao_Unidade;
    qk::db::TDataSource DS_Conversao_Unidade;
};

class TF_SuprimentosDetalheConversaoUnidade : public qk::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_SuprimentosDetalheConversaoUnidade(qk::ui::TApplication* app, TConversoesUnidade& dados,
                                          QWidget* parent = nullptr);
    ~TF_SuprimentosDetalheConversaoUnidade() override;

    qk::ui::TDBEdit* DBEdit11;     // "Unidade Compra"
    QToolButton* b_unidade;
    qk::ui::TDBText* DBText1;      // the unit's description
    qk::ui::TDBEdit* DBEdit1;      // "Fator Conversão"
    qk::ui::TDBCheckBox* DBCheckBox1;   // "Padrão"

    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void b_unidadeClick();
    void DBEdit11Exit();
    // The default flag's check of Novo and Grava (a message and the silent abort).
    void VerificaDefault();

private:
    TConversoesUnidade& dados_;
};

// Q_Unidade_Equivalente: the material's equivalent units.
class TUnidadesEquivalentes {
public:
    TUnidadesEquivalentes();
    ~TUnidadesEquivalentes();
    void Abre(double codigoMaterial, const std::string& principal);

    double codigoMaterial = 0;
    std::string unidadePrincipal;
    qk::db::TQuery Q_Unidade_Equivalente;
    qk::db::TUpdateSQL Upd_Unidade_Equivalente;
    qk::db::TDataSource DS_Unidade_Equivalente;
};

class TF_SuprimentosDetalheUnidadeEquivalente : public qk::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_SuprimentosDetalheUnidadeEquivalente(qk::ui::TApplication* app, TUnidadesEquivalentes& dados,
                                            QWidget* parent = nullptr);
    ~TF_SuprimentosDetalheUnidadeEquivalente() override;

    qk::ui::TDBEdit* DBEdit11;     // "Unidade"
    QToolButton* b_unidade;
    qk::ui::TDBText* DBText1;
    qk::ui::TDBEdit* DBEdit1;      // "Fator Conversão"
    qk::ui::TcxDBRadioGroup* AdrockDBRadioGroup4;   // "Método"
    QLabel* lbResultado;           // "Proporção"

    void FormShow() override;
    void b_unidadeClick();
    void DBEdit11Exit();
    void CalculaProporcao();

private:
    TUnidadesEquivalentes& dados_;
};

// The unit search of both dialogs: the chosen unit code, or empty.
std::string PesquisaUnidade();

} // namespace qk::catalogue
