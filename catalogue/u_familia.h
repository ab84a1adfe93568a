#pragma once
// The family forms. TF_Familia owns the family query with its update
// statements and record rules; it is never shown: the material detail form
// makes one, asks ValidarAbrirModoEdicao whether the material's family lacks
// required data (then the family detail form opens so the user completes
// it) and frees it. TF_Familia_Detalhe edits that query's row and publishes
// the saved family to the webhook service from its commit hook.
//
//   TF_Familia familia(app);
//   familia.ValidarAbrirModoEdicao(codigoFamilia);   // shows the detail form only for an incomplete family
#include <QTabWidget>
#include <string>

#include "catalogue/campos_detalhe.h"
#include "framework/detail_grid2.h"
#include "framework/entry_grid2.h"
#include "platform/db/query.h"

namespace qk::catalogue {

class TF_Familia_Detalhe;

// The family query's statement (every family column and the names it refers to).
extern const char* const kSqlFamilia;
extern const char* const kSqlAlteraFamilia;
extern const char* const kSqlInsereFamilia;
extern const char* const kSqlExcluiFamilia;

// The required data of a family, in the order it is checked, with the message of each.
struct CampoObrigatorioFamilia {
    const char* campo;
    const char* mensagem;
};
const std::vector<CampoObrigatorioFamilia>& CamposObrigatoriosFamilia();

class TF_Familia : public qk::framework::TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Familia(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_Familia() override;

    qk::db::TQuery Q_Familia;
    qk::db::TUpdateSQL Upd_Familia;
    qk::db::TDataSource DS_Familia;

    // Opens the family detail form in edit mode when the family exists and
    // lacks required data; otherwise does nothing. An error on the way is
    // the caller's to show.
    void ValidarAbrirModoEdicao(double codigoFamilia);

    void Q_FamiliaAfterInsert();
    void Q_FamiliaBeforePost();
};

class TF_Familia_Detalhe : public qk::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_Familia_Detalhe(qk::ui::TApplication* app, qk::db::TDataSource* ds, QWidget* parent = nullptr);
    ~TF_Familia_Detalhe() override;

    // "I" insert, "U" update, anything else: not published; "S": publish the next save.
    std::string Tipo_Operacao = "N";
    std::string EnviaWebHooks = "N";

    qk::ui::TDBEdit* DBEditCodigo;
    qk::ui::TDBEdit* DBEditNome;
    QTabWidget* PageControl1;
    QWidget* TabGeral;
    QWidget* TabInformacoesIniciais;
    ControlesCampo Identificacao, Almoxarifado, Unidade, Marca, TipoEfd, Linha, GrupoIcms;
    qk::ui::TDBEdit* DBEditLeadTime;
    qk::ui::TDBEdit* DBEditEspecie;

    void FormShow() override;
    void FormClose(qk::ui::TCloseAction& Action) override;
    void CommitFamilia(bool exclusao);
    // Focuses the edit of a field when it can take the focus.
    void FocaCampo(const std::string& campo);

    void IdentificacaoExit();
    void AlmoxarifadoExit();
    void UnidadeExit();
    void MarcaExit();
    void TipoEfdExit();
    void GrupoIcmsExit();
    void LinhaExit();

private:
    qk::db::TDataSet& Familia();
    void Pesquisa(const ControlesCampo& c, const std::string& sql, bool palavra, const std::function<void()>& saida);
    qk::db::TDataSource* ds_;
};

// The one family detail form (while a TF_Familia exists).
extern TF_Familia_Detalhe* F_Familia_Detalhe;

} // namespace qk::catalogue
