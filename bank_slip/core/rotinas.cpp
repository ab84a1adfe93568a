/*
 * Turns texts, numbers, dates and amounts into the exact characters that slips and bank files
 * carry. Text fitting has two routes that must agree byte for byte: AjustarTexto handles digits
 * and ASCII directly and hands other text to the per-character version, which decodes, trims,
 * folds and pads. The modulo 11 check digits share one weighted sum and differ only in how they
 * turn the remainder into text. Nothing is kept between calls; the constant tables are only read.
 */
#include "bank_slip/core/rotinas.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/core/errors.h"
#include "platform/core/utf8.h"

namespace qk::bank_slip {

namespace {

// Decodes UTF-8 into code points; a byte that does not start a valid sequence stands for itself.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { out.push_back(c); ++i; continue; }
        // The lead byte tells how many continuation bytes follow. 0xC0 and 0xC1 could only start
        // overlong forms, so they get 0 and stand for themselves.
        int extra = (c >= 0xF0 && c < 0xF8) ? 3 : (c >= 0xE0 && c < 0xF0) ? 2 : (c >= 0xC2 && c < 0xE0) ? 1 : 0;
        if (extra > 0) {
            char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
            bool ok = true;
            for (int k = 1; k <= extra; ++k) {
                if (i + size_t(k) >= s.size()) { ok = false; break; }
                unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
                if ((cc & 0xC0) != 0x80) { ok = false; break; }
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (ok) { out.push_back(cp); i += size_t(extra) + 1; continue; }
        }
        // After a broken sequence only the lead byte is consumed, so the bytes after it are
        // examined again on their own and no input is dropped.
        out.push_back(c);
        ++i;
    }
    return out;
}

char32_t UpperChar(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // In Latin-1 the accented small letters lie 32 above their capitals, as in ASCII. 0xF7 is the
    // division sign, not a letter, and the capital of 0xFF lies outside Latin-1, at 0x178.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    return c;
}

bool IsAsciiLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiPunct(char32_t c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// Expects a character already passed through UpperChar: only accented capitals are listed, so a
// small one would become a blank. For example, 0xE9 is raised to 0xC9 and then folded to 'E'. Each
// code point gives exactly one char, which lets callers measure fields in bytes.
char FoldChar(char32_t c) {
    if (c == U' ' || IsDigit(c) || IsAsciiLetter(c) || (IsAsciiPunct(c) && c != U'?')) return char(c);
    switch (c) {
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4: return 'A';
    case 0xC7: return 'C';
    case 0xC8: case 0xC9: case 0xCA: case 0xCB: return 'E';
    case 0xCC: case 0xCD: case 0xCE: case 0xCF: return 'I';
    case 0xD1: return 'N';
    case 0xD2: case 0xD3: case 0xD4: case 0xD5: case 0xD6: return 'O';
    case 0xD9: case 0xDA: case 0xDB: case 0xDC: return 'U';
    default: return ' ';
    }
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

[[noreturn]] void NotAnInteger(char c) {
    throw qk::EConvertError("'" + std::string(1, c) + "' is not a valid integer value");
}

// The caller keeps i below s.size(); there is no bounds check here.
int DigitAt(std::string_view s, size_t i) {
    char c = s[i];
    if (c < '0' || c > '9') NotAnInteger(c);
    return c - '0';
}

// Returns the remainder, not the check digit. "1234" with base 9 gives 4*2 + 3*3 + 2*4 + 1*5 = 30,
// and 30 mod 11 = 8. An empty number gives 0, and a base below 2 is raised to 2, so every weight
// is then 2.
int SomaModulo11(std::string_view numero, int base) {
    if (base < 2) base = 2;
    int soma = 0;
    int peso = 2;
    for (size_t i = numero.size(); i-- > 0;) {
        soma += DigitAt(numero, i) * peso;
        peso = peso >= base ? 2 : peso + 1;
    }
    return soma % 11;
}

} // namespace

namespace {

// The fill character as it ends up in the field: a digit or an ASCII letter (upper-cased),
// anything else a blank.
char Enchimento(char caracter) {
    if ((caracter >= '0' && caracter <= '9') || (caracter >= 'A' && caracter <= 'Z')) return caracter;
    if (caracter >= 'a' && caracter <= 'z') return char(caracter - 32);
    return ' ';
}

// Each ASCII character as the fitting writes it (upper case, folded): the same mapping as
// FoldChar(UpperChar(c)), worked out once.
struct TabelaAscii {
    // Indexed by the byte itself, so it may only be read with values below 128; AjustarTexto makes
    // sure of that before using it.
    char saida[128];
    constexpr TabelaAscii() : saida() {
        for (int c = 0; c < 128; ++c) {
            char32_t u = char32_t(c);
            if (u >= U'a' && u <= U'z') u -= 32;
            const bool mantem = u == U' ' || (u >= U'0' && u <= U'9') || (u >= U'A' && u <= U'Z') ||
                                (((u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) ||
                                  (u >= 0x7B && u <= 0x7E)) &&
                                 u != U'?');
            // Control characters and "?" become blanks here, as in FoldChar. A change to either
            // mapping must be made in both, or the two routes of AjustarTexto drift apart.
            saida[c] = mantem ? char(u) : ' ';
        }
    }
};
constexpr TabelaAscii kAscii;

// Places the n fitted characters that `escreve(destino)` writes into a field of w characters.
template <class Escrita>
std::string Encaixar(size_t n, size_t w, bool preencherDireita, char enchimento, Escrita escreve) {
    // The field starts full of the fill character and the text is written over it. `escreve`
    // receives the destination, the first source character and the count. With w = 5, "123" filled
    // on the left goes to offset 2 ("00123"); "1234567" is read from offset 2 ("34567").
    std::string r(w, enchimento);
    if (n <= w) {
        escreve(r.data() + (preencherDireita ? 0 : w - n), size_t(0), n);
    } else {
        // Too long: the first w characters (fill on the right) or the last w (fill on the left).
        escreve(r.data(), preencherDireita ? size_t(0) : n - w, w);
    }
    return r;
}

} // namespace

namespace detalhe {

std::string AjustarTextoPorCaractere(std::string_view texto, int largura, bool preencherDireita, char caracter) {
    if (largura < 0) largura = 0;
    const size_t w = size_t(largura);
    if (!((caracter >= '0' && caracter <= '9') || (caracter >= 'A' && caracter <= 'Z') ||
          (caracter >= 'a' && caracter <= 'z')))
        caracter = ' ';

    // Works on code points, so an accented letter of two bytes takes one place in the field. The
    // trimming drops control characters as well as blanks at both ends.
    std::vector<char32_t> cps = Decode(texto);
    size_t b = 0, e = cps.size();
    while (b < e && cps[b] <= 0x20) ++b;
    while (e > b && cps[e - 1] <= 0x20) --e;
    std::string s;
    s.reserve(e - b);
    for (size_t i = b; i < e; ++i) s.push_back(FoldChar(UpperChar(cps[i])));

    // Since folding gives one byte per character, n is the text's width in the field. f is the
    // number of fill characters, held at 0 when the text is too long so that the unsigned
    // subtraction cannot wrap.
    const size_t n = s.size();
    const size_t f = w > n ? w - n : 0;
    std::string r;
    r.reserve(std::max(w, n));
    if (preencherDireita) {
        r.append(s, 0, std::min(w, n));
        r.append(f, caracter);
    } else {
        r.append(f, caracter);
        r.append(s, n > w ? n - w : 0, std::string::npos);
    }
    // The text is already upper case at this point; this pass matters for a fill character given
    // as a small letter.
    for (char& c : r) c = UpperAscii(c);
    return r;
}

} // namespace detalhe

std::string AjustarTexto(std::string_view texto, int largura, bool preencherDireita, char caracter) {
    const size_t w = largura > 0 ? size_t(largura) : 0;
    // Both flags start true, so an empty text takes the digits route and comes out as fill alone.
    bool digitos = true, ascii = true;
    for (char ch : texto) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // One comparison tests both ends of the range: a byte below '0' wraps round to a huge
        // unsigned value and fails the test too.
        digitos &= unsigned(c) - unsigned('0') < 10u;
        ascii &= c < 0x80;
    }
    // Digits only, the common case of numbers and codes: nothing to trim, upper-case or fold.
    if (digitos)
        return Encaixar(texto.size(), w, preencherDireita, Enchimento(caracter),
                        [&](char* d, size_t de, size_t n) { std::memcpy(d, texto.data() + de, n); });
    // Other ASCII text: trimmed, then each character through the table.
    if (ascii) {
        // Trimming comes before the fitting, so blanks at the ends neither take up width nor push
        // out characters that should stay.
        size_t b = 0, e = texto.size();
        while (b < e && static_cast<unsigned char>(texto[b]) <= 0x20) ++b;
        while (e > b && static_cast<unsigned char>(texto[e - 1]) <= 0x20) --e;
        const std::string_view t = texto.substr(b, e - b);
        return Encaixar(t.size(), w, preencherDireita, Enchimento(caracter), [&](char* d, size_t de, size_t n) {
            for (size_t i = 0; i < n; ++i) d[i] = kAscii.saida[static_cast<unsigned char>(t[de + i])];
        });
    }
    return detalhe::AjustarTextoPorCaractere(texto, largura, preencherDireita, caracter);
}

// "1234" gives, from the right, 8 + 3 + 4 + 1 = 16, and 10 - 6 = 4. The rightmost digit is
// doubled, so the number must be passed without its check digit.
std::string CalcularDVModulo10(std::string_view numero) {
    // The digits of each product: a digit of weight 1 counts as itself, one of weight 2 as
    // the digits of its double (7 -> 14 -> 1 + 4 = 5).
    static constexpr int kDobro[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    int soma = 0;
    bool dobra = true;
    for (size_t i = numero.size(); i-- > 0;) {
        const int d = DigitAt(numero, i);
        soma += dobra ? kDobro[d] : d;
        dobra = !dobra;
    }
    int d = 10 - soma % 10;
    // A sum that is a multiple of 10, including the 0 of an empty number, leaves 10 here, which
    // has no single digit.
    if (d == 10) d = 0;
    return std::string(1, char('0' + d));
}

std::string CalcularDVModulo11(std::string_view numero, int base, bool restoBruto) {
    int r = SomaModulo11(numero, base);
    // The raw remainder can be "10", two characters long; a caller with a one-character field must
    // deal with that case.
    if (restoBruto) return std::to_string(r);
    int d = 11 - r;
    // Remainders 0 and 1 give 11 and 10, and both become "0". A remainder of 8 gives "3".
    if (d > 9) d = 0;
    return std::string(1, char('0' + d));
}

std::string CalcularDVModulo11Base9(std::string_view numero) { return CalcularDVModulo11(numero, 9, false); }

// The weights run from the left, unlike the other check digits, so leading zeros change the
// result. "12345" gives 1*0 + 2*1 + 3*9 + 4*7 + 5*3 = 72, hence "2": the last digit of the sum,
// with no complement to 10.
std::string CalcularDVModulo10Pesos(std::string_view numero) {
    static constexpr std::string_view kPesos = "019731973197319731973";
    if (numero.size() > kPesos.size())
        throw qk::EConvertError("'" + qk::Excerpt(numero) + "' is not a valid integer value");
    int soma = 0;
    for (size_t i = 0; i < numero.size(); ++i) soma += DigitAt(numero, i) * (kPesos[i] - '0');
    return std::string(1, char('0' + soma % 10));
}

std::string CalcularDVModulo11Variante(std::string_view numero, int base, bool restoBruto) {
    int r = SomaModulo11(numero, base);
    if (restoBruto) return std::to_string(r);
    // This is where it parts from CalcularDVModulo11, which gives "0" for remainder 0. From r = 2
    // on, 11 - r is 9 or less, so the result is a single digit.
    if (r == 0) return "1";
    if (r == 1) return "0";
    return std::to_string(11 - r);
}

std::string ObterFatorVencimento(TDateTime data) {
    // Day counts of 1997-10-07 and of 2025-02-22, when the factor rolled over to 1000. From then
    // on the four digits run 1000..9999 and start again at 1000 every 9000 days (2049-10-14, ...).
    constexpr long kBase1997 = 35710;
    constexpr long kBase2025 = 45710;
    constexpr long kCiclo = 9000;
    if (data == 0) return "0";   // no due date: the standard's factor 0000
    // The time of day is dropped, so every moment of a day gives the same factor.
    long dia = long(std::trunc(data));
    // Day 45709 still counts from 1997 and gives 9999; day 45710 gives 1000. Day 54709 gives 8999
    // + 1000 = 9999, and the next day starts at 1000 again.
    if (dia >= kBase2025) return std::to_string((dia - kBase2025) % kCiclo + 1000);
    return std::to_string(dia - kBase1997);
}

std::string AplicarMascara(std::string_view mascara, std::string_view valor, const qk::TFormatSettings& fs) {
    // The pattern becomes a list of places: a slot takes one character of the value, while any
    // other place prints its literal.
    struct Pos { bool slot; std::string lit; };
    std::vector<Pos> pos;
    bool direita = false;
    char branco = '_';
    size_t i = 0;
    // Pattern section, up to the first unescaped ";".
    std::vector<char32_t> m = Decode(mascara);
    for (; i < m.size(); ++i) {
        char32_t c = m[i];
        if (c == U';') break;
        if (c == U'\\') {
            // An escaped character is taken as a literal before the switch can see it, so "\;"
            // does not end the pattern. A backslash at the very end adds nothing.
            if (i + 1 < m.size()) {
                std::string lit;
                qk::utf8::Append(lit, m[++i]);
                pos.push_back({false, lit});
            }
            continue;
        }
        switch (c) {
        case U'!': direita = true; break;
        case U'<': case U'>': break;
        // All slot letters are treated alike: the value is not checked against the kind of
        // character they name.
        case U'0': case U'9': case U'#': case U'A': case U'a': case U'C': case U'c': case U'L': case U'l':
            pos.push_back({true, {}});
            break;
        case U'/': pos.push_back({false, std::string(1, fs.DateSeparator)}); break;
        case U':': pos.push_back({false, std::string(1, fs.TimeSeparator)}); break;
        default: {
            std::string lit;
            qk::utf8::Append(lit, c);
            pos.push_back({false, lit});
        }
        }
    }
    // Second section ("0": the value has no literals), third: the blank character.
    if (i < m.size()) {
        // j stops at the second ";". "##;0; " sets a blank, "##;0;" also falls back to a blank,
        // and "##;0" has no third section and keeps "_".
        size_t j = i + 1;
        while (j < m.size() && m[j] != U';') ++j;
        if (j < m.size() && j + 1 < m.size()) branco = char(m[j + 1]);
        else if (j < m.size()) branco = ' ';
    }

    std::vector<char32_t> v = Decode(valor);
    std::string r;
    if (!direita) {
        size_t k = 0;
        for (const Pos& p : pos) {
            if (!p.slot) { r += p.lit; continue; }
            if (k < v.size()) qk::utf8::Append(r, v[k++]);
            else r.push_back(branco);
        }
        // Characters beyond the last slot are appended, so a long value is not cut.
        for (; k < v.size(); ++k) qk::utf8::Append(r, v[k]);
    } else {
        // Slots are filled from the last one back, so a short value leaves its blanks on the left.
        // With the pattern "!##\.###;0; ", "1234" gives " 1.234"; literals print even among
        // unfilled slots.
        std::vector<std::string> partes;   // built from the right
        size_t k = v.size();
        for (size_t q = pos.size(); q-- > 0;) {
            const Pos& p = pos[q];
            if (!p.slot) { partes.push_back(p.lit); continue; }
            if (k > 0) {
                std::string ch;
                qk::utf8::Append(ch, v[--k]);
                partes.push_back(ch);
            } else {
                partes.push_back(std::string(1, branco));
            }
        }
        // What the slots could not take is the start of the value, so it goes before the masked
        // part.
        for (size_t q = 0; q < k; ++q) qk::utf8::Append(r, v[q]);
        for (size_t q = partes.size(); q-- > 0;) r += partes[q];
    }
    return r;
}

std::string RemoverZerosEsquerda(std::string_view texto) {
    for (size_t i = 0; i < texto.size(); ++i) {
        char c = texto[i];
        // A "-" stops the search as well, and the zeros after it stay: "00-05" gives "-05".
        if (c == '-' || (c >= '1' && c <= '9')) return std::string(texto.substr(i));
    }
    return {};
}

std::string FormatarCentavos(qk::Currency valor, int largura) {
    int64_t c = valor.RoundedCents();
    bool neg = c < 0;
    std::string d = std::to_string(neg ? -c : c);
    // Only pads: an amount with more digits than largura is written in full. The sign comes on top
    // of the width, so -5.00 with largura 5 gives "-00500", six characters.
    if (int(d.size()) < largura) d.insert(0, size_t(largura) - d.size(), '0');
    return neg ? "-" + d : d;
}

std::string FormatarValor(qk::Currency valor, const qk::TFormatSettings& fs) {
    int64_t c = valor.RoundedCents();
    bool neg = c < 0;
    // Adding 1 before negating keeps the lowest int64_t value from overflowing, as its positive
    // counterpart does not fit in the signed type.
    uint64_t a = neg ? uint64_t(-(c + 1)) + 1 : uint64_t(c);
    std::string inteiro = std::to_string(a / 100);
    std::string r;
    for (size_t i = 0; i < inteiro.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: in
        // "1234567", before the 2 and before the 5. A zero ThousandSeparator switches grouping
        // off.
        if (i > 0 && (inteiro.size() - i) % 3 == 0 && fs.ThousandSeparator) r.push_back(fs.ThousandSeparator);
        r.push_back(inteiro[i]);
    }
    r.push_back(fs.DecimalSeparator);
    // The two decimals are written one by one so that 5 cents come out as "05".
    r.push_back(char('0' + (a % 100) / 10));
    r.push_back(char('0' + a % 10));
    return neg ? "-" + r : r;
}

} // namespace qk::bank_slip
