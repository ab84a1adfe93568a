#pragma once
// What the benchmarks of the supplies list share (bench/catalogue on the
// embedded file, bench/db_postgres on the server): the grid's fourteen columns
// and the reading of one page of the list through the dataset layer.
#include <vector>

#include "catalogue/u_suprimentos.h"
#include "platform/db/query.h"

namespace qk::bench {

inline const char* const kColunasDaGrade[] = {
    "DESCRICAO_SITUACAO", "CODIGO_MATERIAL",   "NOME",         "CODIGO_UNIDADE_MEDIDA", "DESCRICAO_IDENTIFICACAO",
    "FAMILIA",            "GRUPO",             "CODIGO_NCM",   "CODIGO_ALMOXARIFADO",   "NOME_ALMOXARIFADO",
    "DATA_CRIACAO",       "USUARIO_CRIACAO",   "DATA_ALTERACAO", "USUARIO_ALTERACAO"};

// Opens the list statement (made by catalogue::ComPaginacao) for page `pagina`
// of the materials, as the screen does, and reads the grid's columns of the
// page's rows; returns their checksum (texts count their length, numbers and
// dates their value).
inline double PaginaPeloDataSet(qk::db::TQuery& q, int pagina) {
    q.ParamByName("TIPO_MATERIAL").SetAsString("M");
    q.ParamByName("SITUACAO").SetAsString("T");
    q.ParamByName("PAGINA_INDEX").SetAsInteger(pagina);
    q.Open();
    std::vector<qk::db::TField*> campos;
    for (const char* c : kColunasDaGrade) campos.push_back(&q.FieldByName(c));
    double soma = 0;
    q.SetRecNo((pagina - 1) * qk::catalogue::kLinhasPorPagina + 1);
    for (int r = 0; r < qk::catalogue::kLinhasPorPagina && !q.Eof(); ++r) {
        for (qk::db::TField* f : campos) {
            if (f->IsNull()) continue;
            soma += f->DataType() == qk::db::TFieldType::ftString ? double(f->AsString().size()) : f->AsFloat();
        }
        q.Next();
    }
    q.Close();
    return soma;
}

} // namespace qk::bench
