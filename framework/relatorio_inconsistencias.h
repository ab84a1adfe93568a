#pragma once
// The printed list of the accounting inconsistencies ("Relação
// Inconsistências Contabilização"): company and period in the header, one
// line per inconsistency with the whole error text as a block that grows
// with its content, and the product line, emission date and page number in
// the footer. A4 portrait.
#include <QString>
#include <memory>
#include <string>

#include "platform/db/dataset.h"
#include "platform/report/report.h"

namespace qk::framework {

class DataSetReportSource;

class TRelatorioInconsistencias {
public:
    // Over the inconsistency list (columns CODIGO_EMPRESA, DATA, CHAVE,
    // ESPECIE, DOCUMENTO, DESCRICAO_ERRO).
    TRelatorioInconsistencias(qk::db::TDataSet& inconsistencias, std::string empresa, std::string periodo);
    ~TRelatorioInconsistencias();
    TRelatorioInconsistencias(const TRelatorioInconsistencias&) = delete;
    TRelatorioInconsistencias& operator=(const TRelatorioInconsistencias&) = delete;

    qk::report::Report Relatorio;
    qk::report::ReportLabel* pplbEmpresa = nullptr;
    qk::report::ReportLabel* pplbPeriodo = nullptr;

    // Shown in the header labels when the report prints.
    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    // The report's before-print event: fills the header labels.
    void RelatorioBeforePrint(qk::report::Report& Sender, bool& PrintReport);

    // Lays the report out over the list, leaving the list's current row
    // where it was.
    qk::report::ReportPages Prepara();

private:
    qk::db::TDataSet& dataSet_;
    std::unique_ptr<DataSetReportSource> fonte_;
};

std::unique_ptr<TRelatorioInconsistencias> RelatorioInconsistencias(qk::db::TDataSet& q, const std::string& empresa,
                                                                    const std::string& periodo);

} // namespace qk::framework
