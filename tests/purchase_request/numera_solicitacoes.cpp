// numera_solicitacoes <database> <count>: draws `count` purchase-request
// numbers over a connection of its own, each as the request screen draws the
// number of a new line (its statement through "Data_Base"), every other one
// inside a save that fails and is rolled back; writes each number on a line.
// Exits 1 with the error on standard error when one fails.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "embedded_db/talvo_database.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: numera_solicitacoes <banco> <quantidade>\n");
        return 2;
    }
    try {
        auto conexao = qk::embedded_db::OpenTalvoConnection(argv[1]);
        qk::db::TSession sessao;
        qk::db::TDatabase banco(&sessao);
        banco.SetDatabaseName("Data_Base");
        banco.SetHandle(conexao.get());
        qk::db::TQuery numero;
        numero.Session = &sessao;
        numero.DatabaseName = "Data_Base";
        numero.SQL().Add("SELECT /*PRG# 2075*/ TALVO_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL \"NUMERO\" FROM DUAL");
        for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) {
            const bool desfeita = i % 2 == 1;
            if (desfeita) conexao->StartTransaction();
            numero.Close();
            numero.Open();
            std::printf("%.0f\n", numero.FieldByName("NUMERO").AsFloat());
            if (desfeita) conexao->Rollback();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
