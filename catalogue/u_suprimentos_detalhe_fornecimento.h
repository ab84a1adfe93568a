#pragma once
// The suppliers of a material: the child query that the material detail
// form's grid shows (its new-row defaults, the duplicate check before the
// post, the delete of one row) and the one-row dialog that edits it.
//
//   TFornecimentos forn;   forn.Abre(1001);
//   auto* d = app->CreateForm<TF_SuprimentosDetalheFornecimento>(app, forn);
//   d->NovoRegistro(forn.Q_Fornecimento);   // AlteraRegistro
//   forn.ExcluiFornecimento();              // the grid's delete button
#include <QToolButton>

#include "framework/detail_grid2.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace qk::ui {
class TDBEdit;
class TDBText;
class TDBLookupComboBox;
class TApplication;
}

namespace qk::catalogue {

inline constexpr const char* kMsgFornecedorDuplicado =
    "Atenção! Este material já está cadastrado para este fornecedor! Por favor, verifique!";
inline constexpr const char* kMsgExcluirFornecimento = "Deseja excluir o(s) registro(s)?";

class TFornecimentos {
public:
    TFornecimentos();
    ~TFornecimentos();
    void Abre(double codigoMaterial);
    // Deletes the current row (by its key) in a transaction after the
    // confirmation, then reopens the query; other rows of the same supplier
    // stay. Checks the delete right. False when nothing was deleted.
    bool ExcluiFornecimento();

    double codigoMaterial = 0;
    qk::db::TQuery Q_Fornecimento;
    qk::db::TUpdateSQL Upd_Fornecimento;
    qk::db::TDataSource DS_Fornecimento;
    qk::db::TTable TB_Unidade_Medida;   // the units' list of the dialog
    qk::db::TDataSource DS_Unidade_Medida;
};

class TF_SuprimentosDetalheFornecimento : public qk::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_SuprimentosDetalheFornecimento(qk::ui::TApplication* app, TFornecimentos& dados, QWidget* parent = nullptr);
    ~TF_SuprimentosDetalheFornecimento() override;

    qk::ui::TDBEdit* DBEdit1;   // "Fornecedor"
    QToolButton* b_fornecedor;
    qk::ui::TDBText* DBText1;   // the supplier's name
    qk::ui::TDBEdit* DBEdit2;   // "Descrição Material "
    qk::ui::TDBLookupComboBox* DBLookupComboBox1;   // "Unidade Medida"
    qk::ui::TDBEdit* DBEdit3;   // "Código do Fabricante"
    qk::ui::TDBEdit* DBEdit4;
    qk::ui::TDBEdit* DBEdit5;
    qk::ui::TDBEdit* DBEdit6;
    qk::ui::TDBEdit* DBEdit7;

    void b_fornecedorClick();
    void DBEdit1Exit();

private:
    TFornecimentos& dados_;
};

} // namespace qk::catalogue
