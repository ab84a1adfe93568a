// The pending requests of a material in both modes, and the observations
// window with its print, on the demo requests of the rolling bearing (1003).
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "frame/u_talvo.h"
#include "platform/report/render.h"
#include "purchase_request/observacao_material.h"
#include "purchase_request/solicitacoes_pendentes.h"
#include "tests/purchase_request/sessao_compras.h"

using namespace qk::purchase_request;
using qk::Variant;

namespace {

// Opens the pending requests form and the material's observations form on the demo data and
// compares what they show with expected text. The main test goes through a table of cases: it
// stores the write-off setting, builds a new form, fills its grid and compares rows and total. The
// observations are followed further, from the grid through the query and the report to a PDF whose
// text is read back. Two environment variables make the tests keep a picture or the PDF for
// viewing.
class Pendentes : public qk::testing::SessaoCompras {};

// One row of the grid as displayed text, so number and date formats are compared along with the
// values.
struct Linha {
    std::string empresa, data, ano, numero, quantidade;
    // EXPECT_EQ on vectors of rows needs this comparison.
    bool operator==(const Linha&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to print rows when a comparison fails, so
// it has to stay in the namespace of Linha.
void PrintTo(const Linha& l, std::ostream* os) {
    *os << l.empresa << " " << l.data << " " << l.ano << "/" << l.numero << " " << l.quantidade;
}

// Reads the first five columns by position, in the order of Linha's fields. Each of these cells
// must have an item: QTableWidget gives a null pointer for a cell that was never set.
std::vector<Linha> LinhasDaGrade(QTableWidget* g) {
    std::vector<Linha> out;
    for (int r = 0; r < g->rowCount(); ++r)
        out.push_back({g->item(r, 0)->text().toStdString(), g->item(r, 1)->text().toStdString(),
                       g->item(r, 2)->text().toStdString(), g->item(r, 3)->text().toStdString(),
                       g->item(r, 4)->text().toStdString()});
    return out;
}

TEST_F(Pendentes, CasosDosDoisModos) {
    // Base date 17/12/2026; the line being edited is 2026/11 unless said otherwise.
    struct Caso {
        const char* nome;
        // Value for the configuration column: 1 works with write-off, 0 without. It changes both
        // rows and quantities: 2026/12 shows 0,00 in the first mode and 8,00 in the second.
        int baixa;
        // Company 0 stands for all companies and goes together with warehouse 0 in these cases.
        // numeroAtual is the line being edited; its year is passed as 2026 below.
        double empresa, almoxarifado, numeroAtual;
        // Rows are expected by company and then by date, which is why company 5's request of 26/11
        // comes after company 1's of 24/12.
        std::vector<Linha> esperado;
        // Sum of the quantities listed, with a leading space: 6 + 2 + 8 + 3 gives " 19,00" in the
        // third case.
        std::string total;
    } casos[] = {
        // Written off up to the base date: 0 (2026/12); written off later: counts
        // (2026/13); dated after the base date: 0 (2026/18); in a purchase order:
        // listed (2026/14); the current line listed (2026/11); not approved and
        // already bought (2026/16, 2026/17) left out.
        {"baixa, empresa 1", 1, 1, 2, 11,
         {{"1", "14/11/2026", "2026", "14", "12,00"},
          {"1", "19/11/2026", "2026", "15", "6,00"},
          {"1", "24/11/2026", "2026", "11", "5,00"},
          {"1", "25/11/2026", "2026", "20", "2,00"},
          {"1", "29/11/2026", "2026", "12", "0,00"},
          {"1", "02/12/2026", "2026", "13", "3,00"},
          {"1", "24/12/2026", "2026", "18", "0,00"}},
         " 28,00"},
        {"baixa, todas as empresas", 1, 0, 0, 11,
         {{"1", "14/11/2026", "2026", "14", "12,00"},
          {"1", "19/11/2026", "2026", "15", "6,00"},
          {"1", "24/11/2026", "2026", "11", "5,00"},
          {"1", "25/11/2026", "2026", "20", "2,00"},
          {"1", "29/11/2026", "2026", "12", "0,00"},
          {"1", "02/12/2026", "2026", "13", "3,00"},
          {"1", "24/12/2026", "2026", "18", "0,00"},
          {"5", "26/11/2026", "2026", "19", "4,00"}},
         " 32,00"},
        // Without write-off: the current line and the request whose process is
        // purchase order 2026/7 are left out, as is the one dated after the base
        // date; the write-off date means nothing.
        {"sem baixa, empresa 1", 0, 1, 2, 11,
         {{"1", "19/11/2026", "2026", "15", "6,00"},
          {"1", "25/11/2026", "2026", "20", "2,00"},
          {"1", "29/11/2026", "2026", "12", "8,00"},
          {"1", "02/12/2026", "2026", "13", "3,00"}},
         " 19,00"},
        {"sem baixa, outra linha atual", 0, 1, 2, 99,
         {{"1", "19/11/2026", "2026", "15", "6,00"},
          {"1", "24/11/2026", "2026", "11", "5,00"},
          {"1", "25/11/2026", "2026", "20", "2,00"},
          {"1", "29/11/2026", "2026", "12", "8,00"},
          {"1", "02/12/2026", "2026", "13", "3,00"}},
         " 24,00"},
        {"sem baixa, todas as empresas", 0, 0, 0, 11,
         {{"1", "19/11/2026", "2026", "15", "6,00"},
          {"1", "25/11/2026", "2026", "20", "2,00"},
          {"1", "29/11/2026", "2026", "12", "8,00"},
          {"1", "02/12/2026", "2026", "13", "3,00"},
          {"5", "26/11/2026", "2026", "19", "4,00"}},
         " 23,00"},
    };
    for (const Caso& k : casos) {
        // Stored before the form is built, and the form is new in each case, so no rows or
        // settings stay over from the case before.
        Exec("UPDATE TALVO.CONFIG_TALVO SET UTILIZA_BAIXA_SOLICIT_COMPRA = :b", {{"b", Variant(double(k.baixa))}});
        TF_SolicitacoesPendentes form(app_.get());
        // The base date carries a time of day: 46373.75 is 18:00 on 17/12/2026.
        form.atualiza_Grid(1003, k.empresa, k.almoxarifado, 46373.75, 2026, k.numeroAtual);
        EXPECT_EQ(LinhasDaGrade(form.cxGrid1), k.esperado) << k.nome;
        EXPECT_EQ(form.L_Total->text().toStdString(), k.total) << k.nome;
        // Only the case with write-off and all companies matches, so a single picture is saved,
        // and only when the variable is set.
        if (qEnvironmentVariableIsSet("QK_KEEP_SCREEN_DIR") && k.baixa == 1 && k.empresa == 0) {
            form.show();
            form.grab().save(qEnvironmentVariable("QK_KEEP_SCREEN_DIR") + "/pendentes.png");
        }
    }
}

TEST_F(Pendentes, FormaMostraSoSair) {
    TF_SolicitacoesPendentes form(app_.get());
    // Has to come before the visibility checks: in Qt a child of a window not yet shown is not
    // visible, so the hidden buttons would pass for the wrong reason and B_Sair would fail.
    form.show();
    EXPECT_EQ(form.Caption(), "Solicitações Pendentes");
    EXPECT_FALSE(form.B_Localiza->isVisible());
    EXPECT_FALSE(form.b_detalhe->isVisible());
    EXPECT_FALSE(form.b_imprime->isVisible());
    EXPECT_FALSE(form.b_grafico->isVisible());
    EXPECT_TRUE(form.B_Sair->isVisible());
    QStringList titulos;
    // The titles are in the same column order that LinhasDaGrade relies on.
    for (int c = 0; c < form.cxGrid1->columnCount(); ++c) titulos << form.cxGrid1->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos.join("|").toStdString(), "Empresa|Data|Ano|Número|Quantidade");
}

TEST_F(Pendentes, ObservacoesListadasEImpressasUmaLinhaCada) {
    TF_Solicitacao_Compra_Direta_Observacao form(app_.get());
    form.Carrega(1001);
    // Stops the test here if the count is wrong, since the next line reads a cell of the first
    // row.
    ASSERT_EQ(form.DBGrid1->rowCount(), 2);
    EXPECT_EQ(form.DBGrid1->item(0, 0)->text().toStdString(), "CONFERIR A GRAMATURA NO RECEBIMENTO.");
    // Only the latest one when not all are asked for.
    auto q = qk::frame::NovaQuery();
    AbreObservacaoMaterial(*q, 1001, false);
    EXPECT_EQ(q->RecordCount(), 1);
    // Compares the first 25 characters only; the whole text is longer than the printed line, as
    // the check at the end shows.
    EXPECT_EQ(q->FieldByName("OBSERVACAO").AsString().substr(0, 25), "EXIGIR LAUDO DE RESISTENC");

    // The report reads the form's query, so the form has to stay alive while the pages are
    // prepared.
    TRelatorioObservacao rel(*form.Q_Observacao_Material);
    // A fixed print time, set before the pages are prepared, lets the printed date and time be
    // compared as exact text.
    rel.ppReport1.SetPrintDateTime(QDateTime(QDate(2026, 12, 17), QTime(9, 15, 0)));
    const qk::report::ReportPages paginas = rel.Prepara();
    ASSERT_EQ(paginas.Count(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("observacoes.pdf");
    qk::report::SavePdf(paginas, pdf);
    // The temporary folder is deleted at the end of the test, hence the copy. QFile::copy does not
    // overwrite: a PDF of that name already in the folder stays as it is.
    if (qEnvironmentVariableIsSet("QK_KEEP_REPORT_PDF_DIR"))
        QFile::copy(pdf, qEnvironmentVariable("QK_KEEP_REPORT_PDF_DIR") + "/observacoes.pdf");
    // Checks the text taken from the saved PDF, so the export is covered as well as the page
    // layout.
    const QString texto = TextoPdf(pdf);
    for (const char* esperado : {"Observação de Material", "Código", "Detalhe", "1001", "CAIXA PAPELAO ONDULADO 40X30X20",
                                 "CONFERIR A GRAMATURA NO RECEBIMENTO.", "EXIGIR LAUDO DE RESISTENCIA",
                                 "TALVO - Sistemas Coporativos", "17/12/2026 09:15:00", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The long observation is cut at the end of its one line.
    EXPECT_FALSE(texto.contains("SEM CONFERENCIA")) << texto.toStdString();
    // A4 portrait.
    EXPECT_TRUE(Executa("pdfinfo", {pdf}).contains(QRegularExpression("Page size:\\s+595 x 842 pts")));
}

} // namespace
