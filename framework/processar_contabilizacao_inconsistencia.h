#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the list of the accounting
// inconsistencies that the online accounting of a document left in the
// session, with a printable report. MostraInconsistenciasContabeis is what
// the error dialog runs for each accounting error (the library's start-up
// hands it to the dialog, which sits in the module below this one).
#include <memory>
#include <string>

#include "framework/form_bases.h"
#include "platform/db/query.h"
#include "platform/report/page_model.h"

namespace qk::ui {
class TApplication;
class TcxGrid;
class TcxGridDBTableView;
}

namespace qk::framework {

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(qk::ui::TApplication* app, QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    std::string sEmpresaContabil;   // company name for the report
    std::string sPeriodoContabil;   // period label for the report

    QToolButton* B_Imprime;
    qk::db::TQuery Q_Inconsistencia;
    qk::db::TDataSource DS_Inconsistencia;
    qk::ui::TcxGrid* cxGrid1;
    qk::ui::TcxGridDBTableView* cxGrid1DBTableView1;   // footer: count of CODIGO_EMPRESA, "Total:,0"

    void FormCreate() override;
    void FormShow() override;
    void B_ImprimeClick();
    // The report ("Relação Inconsistências Contabilização", A4) laid out
    // over the rows of the list, the header labels filled.
    qk::report::ReportPages PreparaRelatorio();
};

// The form of the accounting error being handled (null otherwise).
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

// Creates the list over the inconsistencies that the server has just
// recorded for the session, shows it modally when it has rows and releases
// it, also when reading or showing it fails (the failure is then rethrown).
// Without an application object the form is created and freed directly.
void MostraInconsistenciasContabeis(qk::ui::TApplication* app);

} // namespace qk::framework
