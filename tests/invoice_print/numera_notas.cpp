// numera_notas <database> <first key> <count> [layout]: numbers the invoices
// from the first key on, one after the other, over a connection of its own;
// with a layout (a print entry point), by printing each invoice through it
// to a capture, the host form naming carrier 1. Exits 1 with the error on
// standard error when one fails.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "embedded_db/talvo_database.h"
#include "invoice_print/entradas.h"
#include "platform/db/database.h"
#include "platform/dotmatrix/outputs.h"
#include "tests/invoice_print/formulario_teste.h"
#include "tests/invoice_print/numera_em_conexao.h"

namespace {

void ImprimeNotas(const char* banco, int primeira, int n, const std::string& exportacao) {
    auto conexao = qk::embedded_db::OpenTalvoConnection(banco);
    qk::db::TDatabase dataBase;
    dataBase.SetDatabaseName("Data_Base");
    dataBase.SetHandle(conexao.get());
    qk::dotmatrix::TRDprint rd;
    qk::dotmatrix::Capture captura;
    rd.FixedOutput = &captura;
    rd.SetupDialog = [](qk::dotmatrix::TRDprint&) { return true; };
    for (int i = 0; i < n; ++i) {
        qk::invoice_print::testing::FormularioDeTeste formulario(primeira + i, -1, 1);
        qk::invoice_print::ImprimePorExportacao(exportacao, &formulario, &rd, primeira + i);
        captura.reports.clear();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "uso: numera_notas <banco> <primeira> <quantidade> [entrada de impressão]\n");
        return 2;
    }
    try {
        if (argc == 5)
            ImprimeNotas(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
        else
            qk::invoice_print::testing::NumeraEmOutraConexao(qk::embedded_db::OpenTalvoConnection(argv[1]),
                                                             std::atoi(argv[2]), std::atoi(argv[3]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
