// numera_notas <database> <first key> <count>: numbers the invoices from the
// first key on, one after the other, over a connection of its own; exits 1
// with the error on standard error when one fails.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "embedded_db/talvo_database.h"
#include "tests/invoice_print/numera_em_conexao.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: numera_notas <banco> <primeira> <quantidade>\n");
        return 2;
    }
    try {
        qk::notas::testing::NumeraEmOutraConexao(qk::embedded::OpenTalvoDatabase(argv[1]), std::atoi(argv[2]),
                                                 std::atoi(argv[3]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
