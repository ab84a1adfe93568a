#pragma once
// The words of a PDF page with their boxes in points, as pdftotext -bbox
// reads them (poppler-utils), for tests that check where text lies on paper.
//
//   auto palavras = PalavrasDoPdf(caminho);
//   const PalavraPdf* p = Palavra(palavras, "1.101");   // p->xMin == 212.4 (2.95 in)
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace qk::testing {

struct PalavraPdf {
    int pagina = 0;   // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string texto;
};

// Every word of every page, in pdftotext's order; empty when the file cannot be read.
inline std::vector<PalavraPdf> PalavrasDoPdf(const std::string& caminho) {
    QProcess p;
    p.start("pdftotext", {"-bbox", QString::fromStdString(caminho), "-"});
    if (!p.waitForFinished(60000)) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pagina(QStringLiteral("<page "));
    static const QRegularExpression palavra(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    std::vector<PalavraPdf> out;
    int numero = 0;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype proximaPagina = html.indexOf(pagina, pos);
        const auto m = palavra.match(html, pos);
        if (!m.hasMatch() && proximaPagina < 0) break;
        if (proximaPagina >= 0 && (!m.hasMatch() || proximaPagina < m.capturedStart())) {
            ++numero;
            pos = proximaPagina + 1;
            continue;
        }
        QString texto = m.captured(5);
        texto.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        out.push_back({numero, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble(), texto.toStdString()});
        pos = m.capturedEnd();
    }
    return out;
}

// The first word with this text (on `pagina` when given), or nullptr.
inline const PalavraPdf* Palavra(const std::vector<PalavraPdf>& palavras, const std::string& texto, int pagina = 0) {
    for (const PalavraPdf& p : palavras)
        if (p.texto == texto && (pagina == 0 || p.pagina == pagina)) return &p;
    return nullptr;
}

} // namespace qk::testing
