/*
 * Covers the ways a closed report leaves the component: piped to the `lp` command, written as a
 * PDF, or sent to a port from the preview window. Where a print job is checked, the test builds by
 * hand the Report that the TRDprint calls should amount to and compares the output with its
 * EncodeEscP bytes. The dialog tests queue a zero-delay timer before the call that blocks; the
 * timer fires in the dialog's own event loop and plays the user from there.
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
#include "platform/dotmatrix/outputs.h"
#include "platform/dotmatrix/preview.h"
#include "platform/report/preview_bar.h"
#include "tests/support/env_var.h"

using namespace qk::dotmatrix;

namespace {

// An `lp` that keeps its arguments and its input, first on the PATH.
struct LpFalso {
    // The folder goes away with this object, so `args` and `job` must be read while it lives.
    QTemporaryDir dir;
    std::unique_ptr<EnvVar> path;
    explicit LpFalso(int saida = 0) {
        const QString script = dir.filePath("lp");
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        // `cat` drains the whole job before a failing script exits, so the sender can finish
        // writing. A zero `saida` leaves %2 empty and the script ends with the status of `cat`.
        f.write(QString("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/job'\n%2\n")
                    .arg(dir.path(), saida ? QString("echo 'lp: sem impressora' >&2; exit %1").arg(saida) : "")
                    .toUtf8());
        // Linux refuses to execute a file that is still open for writing, so the script is closed
        // before use.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The folder is put in front of the old PATH, not in its place, because the script itself
        // needs `cat`.
        path = std::make_unique<EnvVar>("PATH", (dir.path() + ":" + qEnvironmentVariable("PATH")).toUtf8());
    }
    std::string Le(const char* nome) { return qk::ReadFileBytes(dir.filePath(nome).toStdString()); }
};

} // namespace

TEST(FilaRaw, PrintManagerSendsTheEscPBytesAsARawJob) {
    LpFalso lp;
    TRDprint rd;
    rd.UsePrintManager = true;
    rd.Printer = "matricial";
    rd.Open();
    rd.TextAt(1, 1, "A");
    rd.Close();
    EXPECT_EQ(lp.Le("args"), "-o raw -d matricial\n");
    Report r;
    // Nothing but the queue and printer is set on `rd`, so the lines, spacing and pitch here must
    // match the component's defaults.
    r.config = {80, 66, TLpp::Six, TPitch::S10cpp};
    r.pages.emplace_back();
    r.pages[0].texts.push_back({1, 1, "A", 0});
    EXPECT_EQ(lp.Le("job"), EncodeEscP(r));
}

// An empty printer name leaves out `-d`. The script records its arguments before it exits with 1,
// so they can be checked after the failure too.
TEST(FilaRaw, ARefusedJobRaisesWithLpsText) {
    LpFalso lp(1);
    try {
        SendRawJob("x", "");
        FAIL();
    } catch (const qk::Exception& e) {
        EXPECT_EQ(e.Message(), "A impressora recusou o relatório: lp: sem impressora");
    }
    EXPECT_EQ(lp.Le("args"), "-o raw\n");
}

namespace {
// A Qt message handler is a plain function pointer and can capture nothing, hence the global list.
QStringList g_avisosQt;
void GuardaAviso(QtMsgType, const QMessageLogContext&, const QString& text) { g_avisosQt << text; }
} // namespace

// A PDF that cannot be created says why in Portuguese, and Qt prints nothing.
TEST(Pdf, APlaceThatCannotTakeItIsSaidInPortuguese) {
    QTemporaryDir dir;
    Report r;
    r.config = {80, 66, TLpp::Six, TPitch::S10cpp};
    r.pages.emplace_back();
    r.pages[0].texts.push_back({1, 1, "A", 0});
    const std::string pasta = dir.path().toStdString();
    struct Caso {
        std::string path, text;
    } casos[] = {
        {pasta, "Não foi possível criar o arquivo PDF \"" + pasta + "\": o caminho é uma pasta."},
        {pasta + "/nao/existe.pdf",
         "Não foi possível criar o arquivo PDF \"" + pasta + "/nao/existe.pdf\": a pasta não existe."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.path);
        g_avisosQt.clear();
        const QtMessageHandler anterior = qInstallMessageHandler(GuardaAviso);
        try {
            WritePdf(r, c.path);
            // ADD_FAILURE carries on where FAIL would return, which would leave GuardaAviso
            // installed and the second case untried.
            ADD_FAILURE() << "gravou";
        } catch (const qk::Exception& e) {
            EXPECT_EQ(e.Message(), c.text);
        }
        qInstallMessageHandler(anterior);
        EXPECT_EQ(g_avisosQt.join("\n").toStdString(), "");
    }
    // A place that takes it gets the PDF.
    const std::string bom = pasta + "/nota.pdf";
    WritePdf(r, bom);
    EXPECT_EQ(qk::ReadFileBytes(bom).substr(0, 5), "%PDF-");
}

// The component's set-up dialog: confirming keeps what the user chose, cancelling keeps the settings.
TEST(SetupDialog, ConfirmedChangesThePortCancelledChangesNothing) {
    for (bool confirma : {true, false}) {
        TRDprint rd;
        rd.Port = "/dev/lp0";
        rd.UsePrintManager = true;
        QTimer::singleShot(0, [confirma] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            auto edits = d->findChildren<QLineEdit*>();
            // The port field is picked by position, so the count is checked first.
            ASSERT_EQ(edits.size(), 2);
            edits[1]->setText("/tmp/porta");
            d->findChild<QCheckBox*>()->setChecked(false);
            confirma ? d->accept() : d->reject();
        });
        EXPECT_EQ(rd.Setup(), confirma);
        EXPECT_EQ(rd.Port, confirma ? "/tmp/porta" : "/dev/lp0");
        // The setting starts true and the lambda unticks it: accepted gives false, rejected leaves
        // true.
        EXPECT_EQ(rd.UsePrintManager, !confirma);
    }
}

// With the preview on, closing the report shows its pages in the component's
// window, as paper (not the capture text); its Print sends the report to the
// port that the component's settings name.
TEST(Preview, ShowsThePagesAndPrintsToTheComponentsPort) {
    QTemporaryDir dir;
    TRDprint rd;
    rd.Preview = true;
    rd.UsePrintManager = false;
    rd.Port = dir.filePath("lpt1").toStdString();
    rd.Columns = 20;
    rd.Lines = 2;
    int pages = 0;
    QString status, dica;
    bool hasCaptureText = true;
    // The lambda fills these locals while Close() is blocked in the modal window; they are
    // compared only after it returns.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<PrintPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        pages = v->PageCount();
        hasCaptureText = v->findChild<QPlainTextEdit*>() != nullptr;
        dica = v->Bar->print->toolTip();
        v->Bar->print->click();
        status = v->Status();
        // Closing the window ends the modal loop and lets rd.Close() return.
        v->Bar->close->click();
    });
    rd.Open();
    rd.TextAt(2, 3, "Prévia");
    rd.NewPage();
    rd.TextAtWith(1, 1, "Dois", kBold);
    rd.Close();
    EXPECT_EQ(pages, 2);
    EXPECT_FALSE(hasCaptureText);
    EXPECT_EQ(dica.toStdString(), "Imprimir o relatório na porta " + rd.Port);
    EXPECT_EQ(status.toStdString(), "Relatório enviado para a porta " + rd.Port + ".");
    Report r;
    r.config = {20, 2, TLpp::Six, TPitch::S10cpp};
    r.pages.resize(2);
    r.pages[0].texts.push_back({2, 3, "Prévia", 0});
    r.pages[1].texts.push_back({1, 1, "Dois", kBold});
    EXPECT_EQ(qk::ReadFileBytes(rd.Port), EncodeEscP(r));
}
