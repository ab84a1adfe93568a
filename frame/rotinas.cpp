/*
 * Trims, pads and simplifies UTF-8 text for fixed print columns. NextChar is the shared decoder:
 * ComprimentoUtf16 counts with it, and RemoveAcentos looks up what it returns in the table.
 * Trimming works on bytes, which suits UTF-8 because 0x20 does not occur inside a multi-byte
 * character.
 */
#include "frame/rotinas.h"

#include <unordered_map>

namespace qk::frame {
namespace {

// Decodes one UTF-8 character at s[i]; advances i. Invalid bytes decode as
// themselves (one byte, one character) so nothing is lost.
char32_t NextChar(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow: 0xC3 has one. A sequence cut off by
    // the end of the text is caught by the next test.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return c;
    }
    // Keeps the lead byte's payload bits. For C3 87, 0xC3 & 0x1F is 3, and 3 << 6 | 7 gives 0xC7,
    // which is Ç.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Advances by one byte only, so that the byte that broke the sequence is decoded
            // afresh.
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Built once, on first use. Each listed character counts as one UTF-16 unit and maps to one ASCII
// character, so columns keep their width: Æ becomes a single A.
const std::unordered_map<char32_t, char>& TabelaAcentos() {
    static const std::unordered_map<char32_t, char> tabela = [] {
        std::unordered_map<char32_t, char> t;
        auto put = [&t](char destino, std::u32string_view origens) {
            for (char32_t c : origens) t[c] = destino;
        };
        put(' ', U"\u0022\u0027\u00A3\u00A4\u00A9\u00AC\u00B1\u00B6\u00BC\u00BD\u00BE\u00BF\u00DE\u00F7\u00FE\u201D\u2020\u2021");
        put('A', U"ÀÁÂÃÄÅÆ");
        put('C', U"Ç");
        put('D', U"Ð");
        put('E', U"ÈÉÊË");
        put('I', U"¡ÌÍÎÏ");
        put('N', U"Ñ");
        put('O', U"ÒÓÔÕÖØ");
        put('R', U"\u0152");
        put('S', U"\u0153\u0160");
        put('U', U"ÙÚÛ");
        put('Y', U"Ý\u0178");
        put('Z', U"\u017D");
        put('a', U"¦ªàáâãäåæ");
        put('b', U"ß");
        put('c', U"¢ç");
        put('e', U"èéêë");
        put('f', U"\u0192");
        put('i', U"ìíîï");
        put('n', U"ñ");
        put('o', U"§°ºòóôõöø");
        put('u', U"µùúû");
        put('y', U"¥ýÿ");
        put('z', U"\u017E");
        put('2', U"²");
        put('3', U"³");
        return t;
    }();
    return tabela;
}

} // namespace

int ComprimentoUtf16(std::string_view texto) {
    int n = 0;
    // Characters from U+10000 up take a surrogate pair, hence 2.
    for (size_t i = 0; i < texto.size();) n += NextChar(texto, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string RemoveEspacosDireita(std::string_view texto) {
    size_t fim = texto.size();
    while (fim > 0 && texto[fim - 1] == ' ') --fim;
    return std::string(texto.substr(0, fim));
}

std::string RemoveEspacosEsquerda(std::string_view texto) {
    size_t inicio = 0;
    while (inicio < texto.size() && texto[inicio] == ' ') ++inicio;
    return std::string(texto.substr(inicio));
}

std::string RemoveEspacos(std::string_view texto) {
    return RemoveEspacosEsquerda(RemoveEspacosDireita(texto));
}

std::string Replica(std::string_view caractere, int quantidade) {
    std::string r;
    for (int i = 0; i < quantidade; ++i) r += caractere;
    return r;
}

std::string AlinhaDireita(std::string_view texto, int largura) {
    // For " ab" in width 6 the length is 3, so three blanks precede "ab" and the result has 5
    // characters.
    return Replica(" ", largura - ComprimentoUtf16(texto)) + RemoveEspacos(texto);
}

std::string RemoveAcentos(std::string_view texto) {
    const auto& tabela = TabelaAcentos();
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        size_t inicio = i;
        char32_t c = NextChar(texto, i);
        // An invalid byte is looked up by its own value: a lone 0xE7 counts as ç and becomes c.
        // Unlisted characters keep their original bytes.
        auto it = tabela.find(c);
        if (it != tabela.end())
            r += it->second;
        else
            r.append(texto.substr(inicio, i - inicio));
    }
    return r;
}

} // namespace qk::frame
