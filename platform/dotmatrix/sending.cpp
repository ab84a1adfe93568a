/*
 * Delivers a finished report: encoded bytes to a port or the print queue, or painted pages to a
 * PDF file. Each route raises an Exception with a message for the user when it fails. The PDF
 * route shares its page geometry and painting with the sheet code, so sizes are worked out in
 * inches and converted here.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include "platform/core/errors.h"
#include "platform/dotmatrix/sheet.h"
#include "platform/dotmatrix/outputs.h"

namespace qk::dotmatrix {

void SendToPort(const std::string& bytes, const std::string& port) {
    QFile f(QString::fromStdString(port));
    // Flushed here: a device that refuses the bytes says so on the flush, not on the buffered write.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !f.flush())
        throw Exception("Não foi possível escrever na porta da impressora " + port + ": " +
                        f.errorString().toStdString());
}

// Blocks the caller while lp runs: up to 10 seconds for it to start and 30 for it to finish. An
// empty queue leaves out -d, so lp picks the system default.
void SendRawJob(const std::string& bytes, const std::string& queue) {
    QStringList args{"-o", "raw"};
    if (!queue.empty()) args << "-d" << QString::fromStdString(queue);
    QProcess lp;
    lp.start("lp", args);
    if (!lp.waitForStarted(10000)) throw Exception("Não foi possível enviar o relatório à impressora (lp).");
    lp.write(bytes.data(), qint64(bytes.size()));
    // With no file argument lp reads its input to the end; without this close it would keep
    // waiting and the wait below would time out.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw Exception("A impressora recusou o relatório: " + lp.readAllStandardError().trimmed().toStdString());
}

namespace {

// Why `path` cannot be created, in the user's words.
std::string WhyNotCreated(const std::string& path) {
    // The order goes from the specific cause to the general one; the disk is blamed only when path
    // and permissions look fine.
    const QFileInfo file(QString::fromStdString(path));
    if (file.isDir()) return "o caminho é uma pasta";
    if (!file.absoluteDir().exists()) return "a pasta não existe";
    // An existing file needs its own write permission; a new one needs that of its folder.
    if (file.exists() ? !file.isWritable() : !QFileInfo(file.absolutePath()).isWritable())
        return "sem permissão de gravação";
    return "o disco não aceitou a gravação";
}

} // namespace

// Tests the path without opening it, so an existing file keeps its contents, which WritePdf would
// truncate.
void CheckPdfPath(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    const bool cabe = file.exists() ? file.isFile() && file.isWritable()
                                    : file.absoluteDir().exists() && QFileInfo(file.absolutePath()).isWritable();
    if (!cabe) throw Exception("Não foi possível criar o arquivo PDF \"" + path + "\": " + WhyNotCreated(path) + ".");
}

void WritePdf(const Report& r, const std::string& path) {
    // The file opened here: a place that cannot take it is said in Portuguese
    // (Qt's painter would only print its own warning).
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception("Não foi possível criar o arquivo PDF \"" + path + "\": " + WhyNotCreated(path) + ".");
    QPdfWriter pdf(&file);
    const QSizeF sheet = SheetSize(r);
    // SheetSize is in inches and a point is 1/72 inch: 80 columns at 10 per inch and 66 lines at 6
    // per inch give 8.5 x 11.5 inches, or 612 x 828 points.
    pdf.setPageSize(QPageSize(QSizeF(sheet.width() * 72, sheet.height() * 72), QPageSize::Point));
    // The sheet already includes its blank border; a writer margin would shift the painter's
    // origin away from the paper's corner.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(600);
    QPainter p;
    if (!p.begin(&pdf)) throw Exception("Não foi possível criar o arquivo PDF \"" + path + "\".");
    for (size_t i = 0; i < r.pages.size(); ++i) {
        // The writer starts with a page in place, so a break goes only between pages.
        if (i > 0) pdf.newPage();
        PaintSheet(p, r, i, pdf.resolution());
    }
    // Ending the painter completes the document, and the flush brings out write errors still held
    // in the buffer.
    if (!p.end() || !file.flush())
        throw Exception("Não foi possível gravar o arquivo PDF \"" + path + "\": " + WhyNotCreated(path) + ".");
}

} // namespace qk::dotmatrix
