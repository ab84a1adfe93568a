// Prints 1,000 invoices (the demo invoices in turn) in the Nardevo layout to
// the capture backend, marking each, and reads the same statements' rows
// alone (header, payables, items, every field as text) for the same invoices;
// prints pages per second and the ratio of the two times.
#include <chrono>
#include <cstdio>

#include "embedded_db/talvo_database.h"
#include "invoice_print/consultas.h"
#include "invoice_print/impressao.h"
#include "invoice_print/layout.h"
#include "platform/db/database.h"
#include "platform/db/fields.h"
#include "platform/db/query.h"
#include "platform/dotmatrix/saidas.h"

using namespace qk;

namespace {

constexpr int kNotas = 1000;
const double kSequenciais[] = {1001, 1002, 1003, 1008, 1010};

// A capture that counts pages and keeps nothing.
class Contador : public dotmatrix::Saida {
public:
    void Envia(const dotmatrix::Relatorio& r) override { paginas += r.paginas.size(); }
    size_t paginas = 0;
};

size_t Le(const std::vector<std::string>& linhas, double seq) {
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

double Segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

} // namespace

int main() {
    auto conn = embedded::OpenDemoDatabaseInMemory();
    db::TDatabase banco;
    banco.SetDatabaseName("Data_Base");
    banco.SetHandle(conn.get());
    const invoice_print::Layout& layout = *invoice_print::LayoutPorNome("imprime_nota_entrada_nardevo");

    dotmatrix::TRDprint rd;
    Contador contador;
    rd.SaidaFixa = &contador;
    rd.Tag = 1;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kNotas; ++i) invoice_print::Imprime(layout, nullptr, rd, kSequenciais[i % 5]);
    const double impressao = Segundos(t0);

    t0 = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (int i = 0; i < kNotas; ++i) {
        const double seq = kSequenciais[i % 5];
        bytes += Le(invoice_print::ConsultaCabecalho(layout.consultas), seq);
        bytes += Le(invoice_print::ConsultaTitulos(layout.consultas), seq);
        bytes += Le(invoice_print::ConsultaItens(layout.consultas), seq);
    }
    const double leitura = Segundos(t0);

    std::printf("%d notas, %zu páginas impressas em %.3f s: %.0f páginas/s\n", kNotas, contador.paginas, impressao,
                double(contador.paginas) / impressao);
    std::printf("leitura das mesmas linhas: %.3f s (%zu bytes de texto)\n", leitura, bytes);
    std::printf("impressão / leitura: %.2f\n", impressao / leitura);
    return 0;
}
