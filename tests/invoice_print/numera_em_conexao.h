#pragma once
// Numbering over a connection of its own, for the tests of connections and
// processes numbering at once.
#include <memory>
#include <vector>

#include "invoice_print/numeracao.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace qk::invoice_print::testing {

using db::TQuery;

// Numbers `n` invoices from key `primeira` on over a connection of its own;
// returns the numbers given.
inline std::vector<double> NumeraEmOutraConexao(std::unique_ptr<db::Connection> conexao, int primeira, int n) {
    db::TSession sessao;
    db::TDatabase banco(&sessao);
    banco.SetDatabaseName("Data_Base");
    banco.SetHandle(conexao.get());
    std::vector<double> numeros;
    for (int i = 0; i < n; ++i) {
        TQuery cab, dono;
        cab.Session = dono.Session = &sessao;
        cab.DatabaseName = dono.DatabaseName = "Data_Base";
        cab.SQL().Add("SELECT USO_INTERNO, NOTA_ENTRADA, CODIGO_EMPRESA, SEQUENCIAL_NOTA_ENTRADA "
                      "FROM TALVO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :S");
        cab.ParamByName("S").SetAsFloat(primeira + i);
        cab.Open();
        dono.SQL().Add("SELECT SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA FROM TALVO_MAT.NOTA_ENTRADA "
                       "WHERE SEQUENCIAL_NOTA_ENTRADA = :S");
        dono.ParamByName("S").SetAsFloat(primeira + i);
        dono.SetCachedUpdates(true);
        dono.Open();
        numeros.push_back(NumeraNota(Numeracao::Vaspurel, cab, dono, nullptr, &sessao));
    }
    return numeros;
}

} // namespace qk::invoice_print::testing
