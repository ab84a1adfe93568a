#include "platform/dotmatrix/folha.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <map>

#include "platform/core/utf8.h"

namespace qk::dotmatrix {

namespace {

// A pica character is 1/6 inch tall; at 8 lines per inch the printer keeps
// the glyph and the lines nearly touch, so the glyph is cut to the line.
double AlturaDaLetra(const Configuracao& c) { return std::min(1.0 / 6.0, 1.0 / int(c.lpp)) * 0.92; }

int UltimaLinha(const Relatorio& r) {
    int linhas = r.config.linhas;
    for (const Pagina& p : r.paginas)
        for (const Texto& t : p.textos) linhas = std::max(linhas, t.linha);
    return linhas;
}

// The monospaced face in the attributes' style, at `pixels` per em.
QFont Fonte(unsigned atributos, double pixels) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(std::max(1, int(pixels + 0.5)));
    f.setBold(atributos & kNegrito);
    f.setItalic(atributos & kItalico);
    f.setUnderline(atributos & kSublinhado);
    // Characters go one by one into their cells: no kerning between them.
    f.setKerning(false);
    return f;
}

} // namespace

double CaracteresPorPolegada(const Configuracao& c, unsigned atributos) {
    const int pitch = PitchDosAtributos(atributos);
    const double cpi = pitch ? pitch : int(c.fonte);
    return atributos & kExpandido ? cpi / 2 : cpi;
}

double XDaColuna(const Configuracao& c, int coluna) { return kMargemFolha + double(coluna - 1) / int(c.fonte); }

double YDaLinha(const Configuracao& c, int linha) { return kMargemFolha + double(linha - 1) / int(c.lpp); }

double XFimDoFormulario(const Configuracao& c) { return XDaColuna(c, c.colunas + 1); }

QSizeF TamanhoFolha(const Relatorio& r) {
    return {XFimDoFormulario(r.config) + kMargemFolha, YDaLinha(r.config, UltimaLinha(r) + 1) + kMargemFolha};
}

void PintaFolha(QPainter& p, const Relatorio& r, size_t pagina, double dpi) {
    const QSizeF folha = TamanhoFolha(r);
    p.save();
    p.fillRect(QRectF(0, 0, folha.width() * dpi, folha.height() * dpi), Qt::white);
    p.setPen(Qt::black);
    const Configuracao& c = r.config;
    const double entreLinhas = dpi / int(c.lpp), fim = XFimDoFormulario(c) * dpi;
    const double pixels = AlturaDaLetra(c) * dpi;
    std::map<unsigned, std::pair<QFont, QFontMetricsF>> fontes;
    for (const Texto& t : r.paginas.at(pagina).textos) {
        const unsigned estilo = t.atributos & (kNegrito | kItalico | kSublinhado);
        auto it = fontes.find(estilo);
        if (it == fontes.end()) {
            QFont f = Fonte(estilo, pixels);
            it = fontes.emplace(estilo, std::make_pair(f, QFontMetricsF(f, p.device()))).first;
        }
        const auto& [fonte, medidas] = it->second;
        p.setFont(fonte);
        const double largura = dpi / CaracteresPorPolegada(c, t.atributos);
        // The glyph box centred on the line's height.
        const double base = YDaLinha(c, t.linha) * dpi + (entreLinhas - medidas.height()) / 2 + medidas.ascent();
        double x = XDaColuna(c, t.coluna) * dpi;
        for (size_t i = 0; i < t.texto.size(); x += largura) {
            if (x >= fim - 0.01) break;   // past the form's last column, as the printer loses it
            char32_t cp;
            if (!utf8::Next(t.texto, i, cp)) cp = U'?';
            if (cp < U' ') cp = U' ';
            if (cp == U' ' && !(t.atributos & kSublinhado)) continue;   // a blank underlined prints its line
            const QString letra = QString::fromUcs4(&cp, 1);
            const double avanco = medidas.horizontalAdvance(letra);
            p.save();
            p.translate(x, base);
            // Every glyph fills its cell's width: narrow in condensed print, wide when expanded.
            if (avanco > 0) p.scale(largura / avanco, 1.0);
            p.drawText(QPointF(0, 0), letra);
            p.restore();
        }
    }
    p.restore();
}

} // namespace qk::dotmatrix
