// Prints invoices (the demo invoices in turn) in the Nardevo layout to the capture
// backend, marking each, against reading the same statements' rows alone (header,
// payables, items, every field as text) for the same invoices. Each invoice is
// printed and read one after the other; a round adds up a batch of invoices, and
// the ratio compares the median rounds.
//
//   qk_invoice_print_bench [invoices per round] [rounds]
//
// The figures end in "RESULT" lines for bench/run.sh.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/common/resultado.h"
#include "embedded_db/talvo_database.h"
#include "invoice_print/consultas.h"
#include "invoice_print/impressao.h"
#include "invoice_print/layout.h"
#include "platform/db/database.h"
#include "platform/db/fields.h"
#include "platform/db/query.h"
#include "platform/dotmatrix/outputs.h"

using namespace qk;

namespace {

const double kSequenciais[] = {1001, 1002, 1003, 1008, 1010};

// A capture that counts pages and keeps nothing.
class Contador : public dotmatrix::Output {
public:
    void Send(const dotmatrix::Report& r) override { paginas += r.pages.size(); }
    size_t paginas = 0;
};

// The reference: one statement's rows for one invoice, every field read as text.
size_t LeLinhas(const std::vector<std::string>& linhas, double seq) {
    db::TQuery q;
    q.DatabaseName = "Data_Base";
    for (const std::string& l : linhas) q.SQL().Add(l);
    q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(seq);
    q.Open();
    size_t n = 0;
    for (q.First(); !q.Eof(); q.Next())
        for (int i = 0; i < q.FieldCount(); ++i) n += q.Fields(i).AsString().size();
    return n;
}

size_t LeNota(const invoice_print::Layout& layout, double seq) {
    return LeLinhas(invoice_print::ConsultaCabecalho(layout.consultas), seq) +
           LeLinhas(invoice_print::ConsultaTitulos(layout.consultas), seq) +
           LeLinhas(invoice_print::ConsultaItens(layout.consultas), seq);
}

} // namespace

int main(int argc, char** argv) {
    const int porRodada = argc > 1 ? std::atoi(argv[1]) : 100;
    const int rodadas = argc > 2 ? std::atoi(argv[2]) : 15;
    auto conn = embedded_db::OpenDemoDatabaseInMemory();
    db::TDatabase banco;
    banco.SetDatabaseName("Data_Base");
    banco.SetHandle(conn.get());
    const invoice_print::Layout& layout = *invoice_print::LayoutPorNome("imprime_nota_entrada_nardevo");

    dotmatrix::TRDprint rd;
    Contador contador;
    rd.FixedOutput = &contador;
    rd.Tag = 1;

    int nota = 0;
    size_t bytes = 0;
    for (int i = 0; i < porRodada; ++i) {   // the first print of each statement prepares it: no round's
        invoice_print::Imprime(layout, nullptr, rd, kSequenciais[i % 5]);
        bytes += LeNota(layout, kSequenciais[i % 5]);
    }
    // Each invoice is printed and read one after the other (in turn which goes first), so that
    // both sides run under the same load; a round adds up its invoices.
    std::vector<double> impressao, leitura;
    for (int r = 0; r < rodadas; ++r) {
        double i = 0, l = 0;
        for (int k = 0; k < porRodada; ++k) {
            const double seq = kSequenciais[nota++ % 5];
            auto imprime = [&] {
                i += qk::bench::Milissegundos([&] { invoice_print::Imprime(layout, nullptr, rd, seq); });
            };
            auto le = [&] { l += qk::bench::Milissegundos([&] { bytes += LeNota(layout, seq); }); };
            if (k % 2) { imprime(); le(); }
            else { le(); imprime(); }
        }
        impressao.push_back(i);
        leitura.push_back(l);
    }
    const double i = qk::bench::Mediana(impressao), l = qk::bench::Mediana(leitura);
    std::printf("%d rounds of %d invoices (%zu pages printed in all, %zu bytes of text read)\n", rodadas, porRodada,
                contador.paginas, bytes);
    std::printf("print to capture %.2f ms, reading the same rows %.2f ms (medians): %.0f pages/s, ratio %.2f\n", i,
                l, porRodada / (i / 1000), i / l);
    qk::bench::Resultado("impressao", i, "ms");
    qk::bench::Resultado("leitura", l, "ms");
    return 0;
}
