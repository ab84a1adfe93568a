#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the list of the accounting
// inconsistencies that the online accounting of a document left in the
// session, with a printable report. The error dialog creates one for each
// accounting error, shows it when the list has rows and releases it.
#include <memory>
#include <string>

#include "framework/form_bases.h"
#include "platform/db/query.h"
#include "platform/report/page_model.h"

namespace qk::ui {
class TcxGrid;
class TcxGridDBTableView;
}

namespace qk::frame {

class TF_ProcessarContabilizacaoInconsistencia : public qk::framework::TF_Single_Form5 {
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

} // namespace qk::frame
