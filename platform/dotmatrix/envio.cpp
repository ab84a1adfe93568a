#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include "platform/core/errors.h"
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
    if (!fila.empty()) args << "-d" << QString::fromStdString(fila);
    QProcess lp;
    lp.start("lp", args);
    if (!lp.waitForStarted(10000)) throw Exception("Não foi possível enviar o relatório à impressora (lp).");
    lp.write(bytes.data(), qint64(bytes.size()));
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw Exception("A impressora recusou o relatório: " + lp.readAllStandardError().trimmed().toStdString());
}

void EscrevePdf(const Relatorio& r, const std::string& caminho) {
    QPdfWriter pdf(QString::fromStdString(caminho));
    // The form's own size: columns at the default pitch, lines at the line spacing.
    const double larguraPol = double(r.config.colunas) / int(r.config.fonte) + 0.5;
    const double alturaPol = double(r.config.linhas) / int(r.config.lpp) + 0.5;
    pdf.setPageSize(QPageSize(QSizeF(larguraPol * 25.4, alturaPol * 25.4), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(600);
    QPainter p;
    if (!p.begin(&pdf)) throw Exception("Não foi possível criar o arquivo PDF " + caminho + ".");
    const double dpi = 600.0, margem = 0.25 * dpi;
    const double celula = dpi / int(r.config.fonte), linha = dpi / int(r.config.lpp);
    QFont fonte("DejaVu Sans Mono");
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPixelSize(1);
    // The largest font whose character fits a cell and a line.
    QFontMetricsF m1(fonte, &pdf);
    double escala = std::min(celula / m1.horizontalAdvance('M'), linha / m1.height());
    fonte.setPixelSize(std::max(1, int(escala)));
    p.setFont(fonte);
    QFontMetricsF m(fonte, &pdf);
    for (size_t i = 0; i < r.paginas.size(); ++i) {
        if (i > 0) pdf.newPage();
        std::vector<std::u32string> g = Grade(r, i);
        for (size_t l = 0; l < g.size(); ++l)
            for (size_t c = 0; c < g[l].size(); ++c)
                if (g[l][c] != U' ')
                    p.drawText(QPointF(margem + c * celula, margem + l * linha + m.ascent()),
                               QString::fromUcs4(&g[l][c], 1));
    }
    p.end();
}

} // namespace qk::dotmatrix
