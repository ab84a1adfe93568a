#pragma once
// The request screen's material list: the stored statement (template
// Q_BacMateriais) with its stock, consumption and suggestion columns, the
// binding of the filter panel's values, and the coverage text of a row.
//
//   FiltroMateriais f;  f.empresa = 1;  f.dataBase = hoje;  ...
//   PreparaConsultaMateriais(Q_Material, f);
//   Q_Material.Open();
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/db/query.h"

namespace qk::purchase_request {

// The statement as stored; "/*FILTRO*/" marks where the period filter goes.
std::vector<std::string> SqlMateriais();
inline constexpr const char* kMarcadorFiltro = "/*FILTRO*/";
inline constexpr const char* kFiltroPeriodo =
    " AND EXISTS (SELECT 1 FROM TALVO_MAT.CONTA_CORRENTE_ESTOQUE WHERE CONTA_CORRENTE_ESTOQUE.CODIGO_MATERIAL = "
    "M.CODIGO_MATERIAL AND CONTA_CORRENTE_ESTOQUE.DATA_SALDO BETWEEN :DATA_INICIAL AND :DATA_FINAL) ";

struct FiltroMateriais {
    double material = 0, identificacao = 0, familia = 0, grupo = 0, almoxarifado = 0;   // 0: all
    double empresa = 0;                    // the company list's value; 0: "<Todas>"
    bool periodo = false;
    qk::TDateTime dataInicial = 0, dataFinal = 0;
    bool estoqueMinimo = false;            // "Materiais que atingiram estoque mínimo"
    bool x = true, y = true, z = true;
    qk::TDateTime dataBase = 0;            // "Data Base"
    qk::TDateTime hoje = 0;                // today's local date
};

// The first and third dates of the quarter's average: the first day of the
// month two months before today's and the first day of today's month.
std::pair<qk::TDateTime, qk::TDateTime> DatasTrimestre(qk::TDateTime hoje);

// Replaces the query's statement by the stored one (with the period filter
// when marked) and binds every parameter.
void PreparaConsultaMateriais(qk::db::TQuery& query, const FiltroMateriais& filtro);

// "Cobertura": stock over average consumption in the general format followed
// by "Semanas", cut to 10 characters; "0 Semanas" without consumption.
std::string Cobertura(double estoqueAtual, double consumoMedio);

} // namespace qk::purchase_request
