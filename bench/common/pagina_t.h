#pragma once
// What the benchmarks of the dataset's page share (bench/db on the embedded
// file, bench/db_postgres on the server): the table T (ID, NOME, VALOR, DATA)
// read by "select * from T order by ID", a page of its first rows through the
// dataset layer and through the driver's cursor alone. Each returns the
// checksum of the four values of each row (the text by its length), which the
// raw references compute the same way.
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace qk::bench {

inline constexpr int kLinhasDaPagina = 100;

inline double PaginaDeTPeloDataSet(qk::db::TQuery& q) {
    q.Open();
    double sum = 0;
    size_t text = 0;
    for (int r = 0; r < kLinhasDaPagina && !q.Eof(); ++r) {
        sum += q.Fields(0).AsFloat();
        text += q.Fields(1).AsString().size();
        sum += q.Fields(2).AsFloat();
        sum += q.Fields(3).AsDateTime();
        q.Next();
    }
    q.Close();
    return sum + double(text);
}

inline double PaginaDeTPeloCursor(qk::db::Connection& c, const std::string& sql) {
    auto cur = c.Query(sql, {});
    double sum = 0;
    size_t text = 0;
    for (int r = 0; r < kLinhasDaPagina && cur->Next(); ++r) {
        sum += cur->Value(0).AsFloat();
        text += cur->Value(1).AsString().size();
        sum += cur->Value(2).AsFloat();
        sum += cur->Value(3).AsFloat();
    }
    return sum + double(text);
}

} // namespace qk::bench
