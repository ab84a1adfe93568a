/*
 * Delivers a report as bytes written to a port, as bytes piped to the lp command, or as a PDF
 * painted page by page. The senders return nothing: a failure throws an Exception whose Portuguese
 * message is meant for the user. For a PDF, PorQueNaoCria looks up the cause in the file system
 * after the failure.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include "platform/core/errors.h"
#include "platform/dotmatrix/folha.h"
#include "platform/dotmatrix/saidas.h"

namespace qk::dotmatrix {

void EnviaPorta(const std::string& bytes, const std::string& porta) {
    QFile f(QString::fromStdString(porta));
    // Flushed here: a device that refuses the bytes says so on the flush, not on the buffered write.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !f.flush())
        throw Exception("Não foi possível escrever na porta da impressora " + porta + ": " +
                        f.errorString().toStdString());
}

void EnviaFilaRaw(const std::string& bytes, const std::string& fila) {
    QStringList args{"-o", "raw"};
    // Without -d, lp uses its default destination. The name is an argument of its own, so blanks
    // in it need no quoting.
    if (!fila.empty()) args << "-d" << QString::fromStdString(fila);
    QProcess lp;
    lp.start("lp", args);
    if (!lp.waitForStarted(10000)) throw Exception("Não foi possível enviar o relatório à impressora (lp).");
    lp.write(bytes.data(), qint64(bytes.size()));
    // lp reads the job from standard input until it ends; left open, lp would keep waiting and the
    // wait below would time out.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw Exception("A impressora recusou o relatório: " + lp.readAllStandardError().trimmed().toStdString());
}

namespace {

// Why `caminho` cannot be created, in the user's words.
std::string PorQueNaoCria(const std::string& caminho) {
    const QFileInfo arquivo(QString::fromStdString(caminho));
    // From the plainest cause to the vaguest: the disk is blamed once folder and permissions look
    // fine. A new file depends on its folder's permission, an existing one on its own.
    if (arquivo.isDir()) return "o caminho é uma pasta";
    if (!arquivo.absoluteDir().exists()) return "a pasta não existe";
    if (arquivo.exists() ? !arquivo.isWritable() : !QFileInfo(arquivo.absolutePath()).isWritable())
        return "sem permissão de gravação";
    return "o disco não aceitou a gravação";
}

} // namespace

void EscrevePdf(const Relatorio& r, const std::string& caminho) {
    // The file opened here: a place that cannot take it is said in Portuguese
    // (Qt's painter would only print its own warning).
    QFile arquivo(QString::fromStdString(caminho));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception("Não foi possível criar o arquivo PDF \"" + caminho + "\": " + PorQueNaoCria(caminho) + ".");
    QPdfWriter pdf(&arquivo);
    const QSizeF folha = TamanhoFolha(r);
    // The sheet is measured in inches and a point is 1/72 inch: 8.5 inches become 612 points.
    pdf.setPageSize(QPageSize(QSizeF(folha.width() * 72, folha.height() * 72), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(600);
    QPainter p;
    if (!p.begin(&pdf)) throw Exception("Não foi possível criar o arquivo PDF \"" + caminho + "\".");
    for (size_t i = 0; i < r.paginas.size(); ++i) {
        // The writer starts with a page already open, so a new one is asked for from the second
        // on.
        if (i > 0) pdf.newPage();
        PintaFolha(p, r, i, pdf.resolution());
    }
    // end() writes out the rest of the PDF, so it has to come before the flush that shows whether
    // the disk took it.
    if (!p.end() || !arquivo.flush())
        throw Exception("Não foi possível gravar o arquivo PDF \"" + caminho + "\": " + PorQueNaoCria(caminho) + ".");
}

} // namespace qk::dotmatrix
