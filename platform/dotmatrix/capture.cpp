/*
 * Renders a report as text for comparison, in three parts under a line of settings: page grids,
 * operations, dropped texts. Grid places one page's characters into cells and CaptureText trims
 * and numbers the resulting rows. The grid loses what is cut or overwritten, so the operations are
 * written from the report's own texts, not from the grid.
 */
#include <algorithm>

#include <cstdio>
#include "platform/dotmatrix/outputs.h"
#include "platform/core/utf8.h"

namespace qk::dotmatrix {

namespace {

std::u32string Decode(const std::string& s) {
    std::u32string out;
    // Malformed UTF-8 becomes '?' and the scan goes on, which relies on Next advancing i on
    // failure too.
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        out.push_back(utf8::Next(s, i, cp) ? cp : U'?');
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) utf8::Append(out, c);
    return out;
}

} // namespace

std::vector<std::u32string> Grid(const Report& r, size_t page) {
    const Page& p = r.pages.at(page);
    int lines = r.config.lines;
    for (const Text& t : p.texts) lines = std::max(lines, t.line);
    std::vector<std::u32string> g(size_t(lines), std::u32string(size_t(r.config.columns), U' '));
    for (const Text& t : p.texts) {
        std::u32string s = Decode(t.text);
        for (size_t i = 0; i < s.size(); ++i) {
            size_t col = size_t(t.column - 1) + i;
            if (col >= g[0].size()) break;
            // A control character still takes its cell, as a blank: the characters after it keep
            // their columns and the row stays on one line of output.
            g[size_t(t.line - 1)][col] = s[i] < U' ' ? U' ' : s[i];
        }
    }
    return g;
}

std::string CaptureText(const Report& r) {
    std::string out = "colunas=" + std::to_string(r.config.columns) + " linhas=" + std::to_string(r.config.lines) +
                      " lpp=" + std::to_string(int(r.config.lpp)) + " cpi=" + std::to_string(int(r.config.pitch)) +
                      " paginas=" + std::to_string(r.pages.size()) + "\n";
    for (size_t p = 0; p < r.pages.size(); ++p) {
        out += "--- pagina " + std::to_string(p + 1) + "\n";
        std::vector<std::u32string> g = Grid(r, p);
        for (size_t l = 0; l < g.size(); ++l) {
            std::u32string s = g[l];
            while (!s.empty() && s.back() == U' ') s.pop_back();
            char num[24];
            std::snprintf(num, sizeof num, "%03zu|", l + 1);
            out += num + Encode(s) + "\n";
        }
    }
    out += "--- operacoes\n";
    for (size_t p = 0; p < r.pages.size(); ++p)
        for (const Text& t : r.pages[p].texts)
            out += "p" + std::to_string(p + 1) + " " + std::to_string(t.line) + "," + std::to_string(t.column) + " [" +
                   std::to_string(t.attributes) + "] " + t.text + "\n";
    out += "--- descartados\n";
    for (const Dropped& d : r.dropped)
        out += "p" + std::to_string(d.page) + " " + std::to_string(d.text.line) + "," +
               std::to_string(d.text.column) + " [" + std::to_string(d.text.attributes) + "] " + d.text.text +
               " (" + d.reason + ")\n";
    return out;
}

} // namespace qk::dotmatrix
