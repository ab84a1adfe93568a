// 1,000 slips of ten banks filled, laid out and written to one PDF, against 1,000 pages of a
// plain listing (six data texts a line) written the same way. Goal: a slip costs at most two
// listing pages. Ends with "RESULT" lines for bench/run.sh (milliseconds per slip and per
// listing page).
//
//   slip_bench [slips]      (default 1000)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bank_slip/core/bank_rule.h"
#include "bank_slip/layouts/preenchimento.h"
#include "bank_slip/layouts/saida.h"
#include "platform/core/datetime.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

using namespace qk::report;
using Relogio = std::chrono::steady_clock;

namespace {

// Measures what a bank slip costs from its data to the PDF, in units of a plain listing page.
// Titulo() makes the i-th slip, varying bank, due date, amount and payer with i; main() creates a
// form for each, fills it, lays it out and gathers the pages into one PDF. It then lays out and
// saves a listing sized to about as many pages as there are slips, and divides the two unit costs.
// The bank rules are registered and one slip is laid out untimed before the clock starts.
qk::bank_slip::TBolTitulo Titulo(int i)
{
    static const char* const kBancos[] = {"341", "001", "033", "237", "756", "748", "104", "021", "399", "422"};
    qk::bank_slip::TBolTitulo t;
    auto& c = t.Cedente.Editar();
    c.Nome = "Loja Exemplo Ltda";
    c.TipoInscricao = qk::bank_slip::tiPessoaJuridica;
    c.NumeroCPFCGC = "12345678000195";
    c.CodigoCedente = "12345";
    c.DigitoCodigoCedente = "7";
    c.CodigoConvenio = "1234567";
    auto& conta = c.ContaBancaria.Editar();
    // Ten consecutive slips go through all ten banks: slip 23 takes index 3, which is "237".
    conta.Banco.SetCodigo(kBancos[i % 10]);
    conta.CodigoAgencia = "1234";
    conta.DigitoAgencia = "5";
    conta.NumeroConta = "12345";
    conta.DigitoConta = "6";
    t.NossoNumero = std::to_string(1000000 + i);
    t.Carteira = "1";
    t.NumeroDocumento = "NF" + std::to_string(i);
    t.DataDocumento = qk::EncodeDate(2026, 12, 1);
    t.DataVencimento = qk::EncodeDate(2026, 12, 20) + i % 30;
    // Amounts grow by one cent per slip, from 100.00; slip 23 is worth 100.23.
    t.ValorDocumento = qk::Currency::FromCents(10000 + i);
    auto& s = t.Sacado.Editar();
    s.Nome = "Cliente " + std::to_string(i);
    s.NumeroCPFCGC = "12345678909";
    s.Endereco.Rua = "Av. Paulista";
    s.Endereco.Numero = std::to_string(i);
    s.Endereco.SetCEP("01310100");
    t.Instrucoes = {"Não receber após 30 dias do vencimento"};
    return t;
}

// Uses the steady clock, so a change of the system time during the run cannot distort an interval.
double Segundos(Relogio::time_point a) { return std::chrono::duration<double>(Relogio::now() - a).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    qk::bank_slip::RegistrarBancos();
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString pdfBoletos = QDir::temp().filePath(QStringLiteral("qk_slip_bench_%1.pdf").arg(pid));
    const QString pdfLista = QDir::temp().filePath(QStringLiteral("qk_slip_bench_lista_%1.pdf").arg(pid));

    // Warm-up: fonts, logos, rules.
    qk::bank_slip::layouts::PaginasBoleto(Titulo(0));

    auto t0 = Relogio::now();
    ReportPages boletos;
    // Reserves for one page per slip; if a slip takes more, the vector simply grows.
    boletos.pages.reserve(size_t(n));
    double tForm = 0, tPreench = 0;
    for (int i = 0; i < n; ++i) {
        const qk::bank_slip::TBolTitulo t = Titulo(i);
        auto a = Relogio::now();
        // Choosing the form for the slip is counted in tForm together with creating it.
        qk::bank_slip::layouts::FormularioBoleto f = qk::bank_slip::layouts::CriarFormulario(qk::bank_slip::layouts::FormularioDoTitulo(t));
        tForm += Segundos(a);
        a = Relogio::now();
        qk::bank_slip::layouts::PreencherFormulario(t, f);
        tPreench += Segundos(a);
        // The loop keeps the temporary result alive while its pages are moved out. The pages stay
        // in boletos until SavePdf, long after this turn's form has gone out of scope.
        for (auto& p : f.relatorio->Prepare().pages) boletos.pages.push_back(std::move(p));
    }
    // Read from the same start as tBoletos, so their difference is the PDF time printed below. It
    // also includes building the slip data and Prepare(), which neither tForm nor tPreench counts.
    const double tPreparo = Segundos(t0);
    SavePdf(boletos, pdfBoletos);
    const double tBoletos = Segundos(t0);

    // The listing: rows for n pages.
    MemoryDataSource data{{"CODIGO", "NOME", "UNIDADE", "FAMILIA", "QUANTIDADE", "VALOR"}};
    Report rep;
    rep.SetDataSource(&data);
    auto* det = rep.AddBand(BandType::Detail, "DetailBand1", 15);
    const double lefts[6] = {0, 60, 330, 370, 520, 620};
    const double widths[6] = {55, 265, 35, 145, 95, 98};
    const char* fields[6] = {"CODIGO", "NOME", "UNIDADE", "FAMILIA", "QUANTIDADE", "VALOR"};
    for (int c = 0; c < 6; ++c) {
        auto* d = det->AddDataText(QString::fromLatin1(fields[c]), {lefts[c], 1, widths[c], 13}, fields[c]);
        d->SetFont(ArialFont(9));
        if (c >= 4) d->SetMask("###,###,##0.00");
    }
    // Whole rows that fit between the margins, 15 being the detail band's height: 1000 units of
    // free height would give 66. The report has no other bands, so the rows have the full height
    // to themselves.
    const int porPagina = int((rep.PageSize().height() - rep.TopMargin() - rep.BottomMargin()) / 15);
    for (int i = 1; i <= porPagina * n; ++i)
        data.AddRow({i, QStringLiteral("Material de consumo número %1").arg(i), QStringLiteral("KG"),
                     QStringLiteral("Família %1").arg(i % 37), 0.25 * i, 3.75 * i});
    // Started after the rows are added, so the listing's time covers only layout and PDF.
    auto t1 = Relogio::now();
    ReportPages lista = rep.Prepare();
    SavePdf(lista, pdfLista);
    const double tLista = Segundos(t1);

    // Slips are divided by their number, whatever pages they take, but the listing by the pages it
    // really produced. With 4 ms a slip and 2 ms a listing page the ratio prints as 2.00, just
    // within the goal.
    const double porBoleto = tBoletos / n;
    const double porPaginaLista = tLista / lista.Count();
    std::printf("boletos: %d em %d página(s), %.2f s (preparo %.2f s), %.1f boletos/s\n", n, boletos.Count(), tBoletos,
                tPreparo, n / tBoletos);
    std::printf("  formulários %.2f s, preenchimento %.2f s, PDF %.2f s\n", tForm, tPreench, tBoletos - tPreparo);
    std::printf("listagem: %d página(s), %.2f s, %.1f páginas/s\n", lista.Count(), tLista, lista.Count() / tLista);
    std::printf("um boleto custa %.2f páginas de listagem (meta: no máximo 2)\n", porBoleto / porPaginaLista);
    // The unit costs are in seconds, hence the factor of 1000: 0.0025 s is reported as 2.5 ms.
    std::printf("RESULT boleto %.6g ms\nRESULT pagina_lista %.6g ms\n", porBoleto * 1000, porPaginaLista * 1000);
    QFile::remove(pdfBoletos);
    QFile::remove(pdfLista);
    return 0;
}
