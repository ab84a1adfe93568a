/*
 * Turns a report into plain text that can be compared line by line. Grade lays the texts of one
 * page on a grid of code points; TextoCaptura prints those grids in page order, then lists the
 * placed and the dropped texts straight from the report. Texts are decoded before they are placed,
 * so that an accented letter takes one cell and not two bytes, and are encoded back to UTF-8 on
 * output.
 */
#include <algorithm>

#include <cstdio>
#include "platform/dotmatrix/saidas.h"
#include "platform/core/utf8.h"

namespace qk::dotmatrix {

namespace {

std::u32string Decodifica(const std::string& s) {
    std::u32string out;
    // The loop has no step of its own: Next has to move i forward even when it fails, and a
    // failure leaves one '?'.
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        out.push_back(utf8::Next(s, i, cp) ? cp : U'?');
    }
    return out;
}

std::string Codifica(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) utf8::Append(out, c);
    return out;
}

} // namespace

std::vector<std::u32string> Grade(const Relatorio& r, size_t pagina) {
    const Pagina& p = r.paginas.at(pagina);
    int linhas = r.config.linhas;
    for (const Texto& t : p.textos) linhas = std::max(linhas, t.linha);
    std::vector<std::u32string> g(size_t(linhas), std::u32string(size_t(r.config.colunas), U' '));
    // Texts are laid in report order, so a later one overwrites the cells it shares with an
    // earlier one, its blanks included.
    for (const Texto& t : p.textos) {
        std::u32string s = Decodifica(t.texto);
        for (size_t i = 0; i < s.size(); ++i) {
            // In a form of 80 columns, a text at column 79 fills cells 78 and 79; its third
            // character reaches 80 and ends it.
            size_t col = size_t(t.coluna - 1) + i;
            if (col >= g[0].size()) break;
            g[size_t(t.linha - 1)][col] = s[i] < U' ' ? U' ' : s[i];
        }
    }
    return g;
}

std::string TextoCaptura(const Relatorio& r) {
    std::string out = "colunas=" + std::to_string(r.config.colunas) + " linhas=" + std::to_string(r.config.linhas) +
                      " lpp=" + std::to_string(int(r.config.lpp)) + " cpi=" + std::to_string(int(r.config.fonte)) +
                      " paginas=" + std::to_string(r.paginas.size()) + "\n";
    for (size_t p = 0; p < r.paginas.size(); ++p) {
        out += "--- pagina " + std::to_string(p + 1) + "\n";
        std::vector<std::u32string> g = Grade(r, p);
        for (size_t l = 0; l < g.size(); ++l) {
            std::u32string s = g[l];
            while (!s.empty() && s.back() == U' ') s.pop_back();
            char num[24];
            std::snprintf(num, sizeof num, "%03zu|", l + 1);
            out += num + Codifica(s) + "\n";
        }
    }
    out += "--- operacoes\n";
    for (size_t p = 0; p < r.paginas.size(); ++p)
        for (const Texto& t : r.paginas[p].textos)
            out += "p" + std::to_string(p + 1) + " " + std::to_string(t.linha) + "," + std::to_string(t.coluna) + " [" +
                   std::to_string(t.atributos) + "] " + t.texto + "\n";
    out += "--- descartados\n";
    // The page is printed as stored, without the +1 given to the page indexes above.
    for (const Descartado& d : r.descartados)
        out += "p" + std::to_string(d.pagina) + " " + std::to_string(d.texto.linha) + "," +
               std::to_string(d.texto.coluna) + " [" + std::to_string(d.texto.atributos) + "] " + d.texto.texto +
               " (" + d.motivo + ")\n";
    return out;
}

} // namespace qk::dotmatrix
