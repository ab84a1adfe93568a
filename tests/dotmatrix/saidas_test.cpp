#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/core/errors.h"
#include "platform/core/text_lines.h"
#include "platform/dotmatrix/rdprint.h"
#include "platform/dotmatrix/saidas.h"
#include "tests/support/env_var.h"

using namespace qk::dotmatrix;

namespace {

// An `lp` that keeps its arguments and its input, first on the PATH.
struct LpFalso {
    QTemporaryDir dir;
    std::unique_ptr<EnvVar> path;
    explicit LpFalso(int saida = 0) {
        const QString script = dir.filePath("lp");
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QString("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/job'\n%2\n")
                    .arg(dir.path(), saida ? QString("echo 'lp: sem impressora' >&2; exit %1").arg(saida) : "")
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    EXPECT_EQ(lp.Le("args"), "-o raw\n");
}

// The component's set-up dialog: confirming keeps what the user chose, cancelling keeps the settings.
TEST(DialogoSetup, ConfirmedChangesThePortCancelledChangesNothing) {
    for (bool confirma : {true, false}) {
        TRDprint rd;
        rd.PortaComunicacao = "/dev/lp0";
        rd.UsaGerenciadorImpr = true;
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
        EXPECT_EQ(rd.UsaGerenciadorImpr, !confirma);
    }
}

// With the preview on, closing the report shows its pages in the component's window.
TEST(Preview, ShowsTheCaptureOfTheReport) {
    TRDprint rd;
    rd.Preview = true;
    rd.TamanhoQteColunas = 20;
    rd.TamanhoQteLinhas = 2;
    QString mostrado;
    QTimer::singleShot(0, [&mostrado] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        mostrado = d->findChild<QPlainTextEdit*>()->toPlainText();
        d->reject();
    });
    rd.Abrir();
    rd.Imp(2, 3, "Prévia");
    rd.Fechar();
    EXPECT_TRUE(mostrado.contains(QString::fromUtf8("002|  Prévia\n"))) << mostrado.toStdString();
}
