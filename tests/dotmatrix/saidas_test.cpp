/*
 * Checks where a finished dot-matrix report goes: a raw print queue, a PDF, or a port chosen in
 * the set-up dialog or printed to from the preview. The queue tests put a fake lp on the PATH and
 * read back what it received. Modal windows block the test, so their clicks are queued on a zero
 * timer before the call that opens them. Where bytes matter, the test builds the same report by
 * hand and compares its CodificaEscP output with what arrived.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "platform/core/errors.h"
#include "platform/core/text_lines.h"
#include "platform/dotmatrix/rdprint.h"
#include "platform/dotmatrix/saidas.h"
#include "platform/dotmatrix/visualizacao.h"
#include "platform/report/preview_bar.h"
#include "tests/support/env_var.h"

using namespace qk::dotmatrix;

namespace {

// An `lp` that keeps its arguments and its input, first on the PATH.
struct LpFalso {
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first, while the folder it names still exists.
    std::unique_ptr<EnvVar> path;
    explicit LpFalso(int saida = 0) {
        const QString script = dir.filePath("lp");
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        // With saida 0 the last script line is empty and the script ends with the status of cat;
        // with 1 it writes the refusal to stderr and exits 1.
        f.write(QString("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/job'\n%2\n")
                    .arg(dir.path(), saida ? QString("echo 'lp: sem impressora' >&2; exit %1").arg(saida) : "")
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the fake folder because the script itself needs cat.
        path = std::make_unique<EnvVar>("PATH", (dir.path() + ":" + qEnvironmentVariable("PATH")).toUtf8());
    }
    std::string Le(const char* nome) { return qk::ReadFileBytes(dir.filePath(nome).toStdString()); }
};

} // namespace

TEST(FilaRaw, PrintManagerSendsTheEscPBytesAsARawJob) {
    LpFalso lp;
    TRDprint rd;
    rd.UsaGerenciadorImpr = true;
    rd.Impressora = "matricial";
    rd.Abrir();
    rd.Imp(1, 1, "A");
    rd.Fechar();
    EXPECT_EQ(lp.Le("args"), "-o raw -d matricial\n");
    Relatorio r;
    // rd was given no size, spacing or font, so this comparison also pins its defaults: 80
    // columns, 66 lines, 6 lpi and 10 cpi.
    r.config = {80, 66, TLpp::Seis, TFonte::S10cpp};
    r.paginas.emplace_back();
    r.paginas[0].textos.push_back({1, 1, "A", 0});
    EXPECT_EQ(lp.Le("job"), CodificaEscP(r));
}

TEST(FilaRaw, ARefusedJobRaisesWithLpsText) {
    LpFalso lp(1);
    try {
        EnviaFilaRaw("x", "");
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_EQ(e.Message(), "A impressora recusou o relatório: lp: sem impressora");
    }
    // An empty printer name leaves out -d. The script saves its arguments before it exits, so they
    // can be read after a refusal too.
    EXPECT_EQ(lp.Le("args"), "-o raw\n");
}

namespace {
// A Qt message handler is a plain function pointer and cannot capture, so the messages are
// gathered in a global.
QStringList g_avisosQt;
void GuardaAviso(QtMsgType, const QMessageLogContext&, const QString& texto) { g_avisosQt << texto; }
} // namespace

// A PDF that cannot be created says why in Portuguese, and Qt prints nothing.
TEST(Pdf, APlaceThatCannotTakeItIsSaidInPortuguese) {
    QTemporaryDir dir;
    Relatorio r;
    r.config = {80, 66, TLpp::Seis, TFonte::S10cpp};
    r.paginas.emplace_back();
    r.paginas[0].textos.push_back({1, 1, "A", 0});
    const std::string pasta = dir.path().toStdString();
    struct Caso {
        std::string caminho, texto;
    } casos[] = {
        {pasta, "Não foi possível criar o arquivo PDF \"" + pasta + "\": o caminho é uma pasta."},
        {pasta + "/nao/existe.pdf",
         "Não foi possível criar o arquivo PDF \"" + pasta + "/nao/existe.pdf\": a pasta não existe."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho);
        g_avisosQt.clear();
        const QtMessageHandler anterior = qInstallMessageHandler(GuardaAviso);
        try {
            EscrevePdf(r, c.caminho);
            // ADD_FAILURE lets the test run on to restore the handler; FAIL would return with
            // GuardaAviso still installed.
            ADD_FAILURE() << "gravou";
        } catch (const qk::Exception& e) {
            EXPECT_EQ(e.Message(), c.texto);
        }
        qInstallMessageHandler(anterior);
        EXPECT_EQ(g_avisosQt.join("\n").toStdString(), "");
    }
    // A place that takes it gets the PDF.
    const std::string bom = pasta + "/nota.pdf";
    EscrevePdf(r, bom);
    EXPECT_EQ(qk::ReadFileBytes(bom).substr(0, 5), "%PDF-");
}

// The component's set-up dialog: confirming keeps what the user chose, cancelling keeps the settings.
TEST(DialogoSetup, ConfirmedChangesThePortCancelledChangesNothing) {
    for (bool confirma : {true, false}) {
        TRDprint rd;
        rd.PortaComunicacao = "/dev/lp0";
        rd.UsaGerenciadorImpr = true;
        // Setup blocks until the dialog closes; the timer fires inside the dialog's own event
        // loop.
        QTimer::singleShot(0, [confirma] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            auto edits = d->findChildren<QLineEdit*>();
            ASSERT_EQ(edits.size(), 2);
            edits[1]->setText("/tmp/porta");
            d->findChild<QCheckBox*>()->setChecked(false);
            confirma ? d->accept() : d->reject();
        });
        EXPECT_EQ(rd.Setup(), confirma);
        EXPECT_EQ(rd.PortaComunicacao, confirma ? "/tmp/porta" : "/dev/lp0");
        // The box starts checked and is cleared in both rounds, so accepting gives false and
        // cancelling leaves true.
        EXPECT_EQ(rd.UsaGerenciadorImpr, !confirma);
    }
}

// With the preview on, closing the report shows its pages in the component's
// window, as paper (not the capture text); its Print sends the report to the
// port that the component's settings name.
TEST(Preview, ShowsThePagesAndPrintsToTheComponentsPort) {
    QTemporaryDir dir;
    TRDprint rd;
    rd.Preview = true;
    rd.UsaGerenciadorImpr = false;
    // The port is an ordinary file in the temporary folder, so the bytes sent can be read back.
    rd.PortaComunicacao = dir.filePath("lpt1").toStdString();
    rd.TamanhoQteColunas = 20;
    rd.TamanhoQteLinhas = 2;
    int paginas = 0;
    QString situacao, dica;
    // Starts at the failing value, so the test cannot pass if the timer never reaches the window.
    bool temTextoDeCaptura = true;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<VisualizacaoImpressao*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        paginas = v->Paginas();
        temTextoDeCaptura = v->findChild<QPlainTextEdit*>() != nullptr;
        dica = v->Barra->print->toolTip();
        v->Barra->print->click();
        situacao = v->Situacao();
        // Closing the window lets Fechar return, so everything needed from it is copied out before
        // this click.
        v->Barra->close->click();
    });
    rd.Abrir();
    rd.Imp(2, 3, "Prévia");
    rd.Novapagina();
    rd.ImpF(1, 1, "Dois", kNegrito);
    rd.Fechar();
    EXPECT_EQ(paginas, 2);
    EXPECT_FALSE(temTextoDeCaptura);
    EXPECT_EQ(dica.toStdString(), "Imprimir o relatório na porta " + rd.PortaComunicacao);
    EXPECT_EQ(situacao.toStdString(), "Relatório enviado para a porta " + rd.PortaComunicacao + ".");
    Relatorio r;
    r.config = {20, 2, TLpp::Seis, TFonte::S10cpp};
    r.paginas.resize(2);
    r.paginas[0].textos.push_back({2, 3, "Prévia", 0});
    r.paginas[1].textos.push_back({1, 1, "Dois", kNegrito});
    EXPECT_EQ(qk::ReadFileBytes(rd.PortaComunicacao), CodificaEscP(r));
}
