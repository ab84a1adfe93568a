/*
 * Turns a 44-digit bar code into its typeable line and back, and draws it as interleaved 2 of 5.
 * LinhaDigitavelDoCodigo and CodigoBarraDaLinhaDigitavel move the same digit groups in opposite
 * directions; the way back also checks the three field digits and the general one. Imagem draws
 * from the pattern text of ObterBarras and has to know its "Erro" answer. No result is kept
 * between calls.
 */
#include "bank_slip/core/bol_codbar.h"

#include <cstring>

#include "bank_slip/core/rotinas.h"
#include "platform/core/errors.h"

namespace qk::bank_slip {

namespace {

// Copy(s, index1, count) with the clamping of Delphi's Copy.
std::string Copy(std::string_view s, size_t index1, size_t count) {
    if (index1 < 1) index1 = 1;
    // A start past the end gives an empty text, where substr could throw.
    if (index1 > s.size()) return {};
    return std::string(s.substr(index1 - 1, count));
}

std::string CampoComDigito(const std::string& campo) { return campo + CalcularDVModulo10(campo); }

} // namespace

std::string DigitoGeralCodigoBarra(std::string_view codigo43) {
    std::string dv = CalcularDVModulo11(codigo43, 9, false);
    return dv == "0" ? std::string("1") : dv;
}

std::string LinhaDigitavelDoCodigo(std::string_view c) {
    bool digitos = c.size() == 44;
    // The unsigned subtraction wraps for characters below '0', so one comparison refuses both
    // sides of the range: ':' gives 10 and '/' a huge number.
    for (char ch : c) digitos &= unsigned(ch) - unsigned('0') < 10u;
    if (digitos) {
        // A bar code as CodigoBarra builds it: the three fields and their digits written in place.
        // Field 1: bank and currency (1-4) and free field 1-5 (20-24); field 2: 25-34; field 3: 35-44.
        char campo1[10], campo2[11], campo3[11];
        std::memcpy(campo1, c.data(), 4);
        std::memcpy(campo1 + 4, c.data() + 19, 5);
        std::memcpy(campo2, c.data() + 24, 10);
        std::memcpy(campo3, c.data() + 34, 10);
        campo1[9] = CalcularDVModulo10(std::string_view(campo1, 9))[0];
        campo2[10] = CalcularDVModulo10(std::string_view(campo2, 10))[0];
        campo3[10] = CalcularDVModulo10(std::string_view(campo3, 10))[0];
        // "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE"
        char r[54];
        // The pieces fill r exactly: 12 + 13 + 13 characters for the fields with their separators,
        // 2 for the general digit and 14 for factor and amount make 54. A change of layout must
        // change the size of r as well.
        char* p = r;
        auto poe = [&](const char* de, size_t n, char depois) {
            std::memcpy(p, de, n);
            p += n;
            if (depois) *p++ = depois;
        };
        poe(campo1, 5, '.');
        poe(campo1 + 5, 5, ' ');
        poe(campo2, 5, '.');
        poe(campo2 + 5, 6, ' ');
        poe(campo3, 5, '.');
        poe(campo3 + 5, 6, ' ');
        poe(c.data() + 4, 1, ' ');
        // A zero separator writes nothing, so the line ends with the amount.
        poe(c.data() + 5, 14, 0);
        return std::string(r, sizeof r);
    }
    // Text that is not 44 digits comes here, where Copy yields shorter or empty pieces instead of
    // reading past the end.
    std::string f1 = CampoComDigito(Copy(c, 1, 4) + Copy(c, 20, 5));
    std::string f2 = CampoComDigito(Copy(c, 25, 10));
    std::string f3 = CampoComDigito(Copy(c, 35, 10));
    std::string r;
    r.reserve(54);
    r += Copy(f1, 1, 5);
    r += '.';
    r += Copy(f1, 6, 5);
    r += ' ';
    r += Copy(f2, 1, 5);
    r += '.';
    r += Copy(f2, 6, 6);
    r += ' ';
    r += Copy(f3, 1, 5);
    r += '.';
    r += Copy(f3, 6, 6);
    r += ' ';
    r += Copy(c, 5, 1);
    r += ' ';
    r += Copy(c, 6, 14);
    return r;
}

std::string CodigoBarraDaLinhaDigitavel(std::string_view linha) {
    std::string d;
    for (char ch : linha) {
        if (ch >= '0' && ch <= '9') d.push_back(ch);
        else if (ch != ' ' && ch != '.')
            throw qk::Exception("A linha digitável \"" + qk::Excerpt(linha) + "\" contém caracteres inválidos");
    }
    if (d.size() != 47)
        throw qk::Exception("A linha digitável \"" + qk::Excerpt(linha) + "\" não tem 47 dígitos");
    // d: field 1 (9 digits + check), field 2 (10 + check), field 3 (10 + check), general check, factor and amount.
    const std::string f1 = d.substr(0, 9), f2 = d.substr(10, 10), f3 = d.substr(21, 10);
    // Each check digit follows its field, at offsets 9, 20 and 31. Factor and amount belong to no
    // field, so only the general digit tested below covers them.
    if (CalcularDVModulo10(f1) != d.substr(9, 1) || CalcularDVModulo10(f2) != d.substr(20, 1) ||
        CalcularDVModulo10(f3) != d.substr(31, 1))
        throw qk::Exception("A linha digitável \"" + qk::Excerpt(linha) + "\" tem dígito verificador inválido");
    std::string c;
    c.reserve(44);
    c += f1.substr(0, 4);     // bank and currency
    c += d.substr(32, 1);     // general check digit
    c += d.substr(33, 14);    // factor and amount
    c += f1.substr(4, 5);     // free field 1-5
    c += f2;                  // free field 6-15
    c += f3;                  // free field 16-25
    // Position 5 is cut out first, because the general digit is computed from the other 43.
    if (DigitoGeralCodigoBarra(c.substr(0, 4) + c.substr(5)) != c.substr(4, 1))
        throw qk::Exception("A linha digitável \"" + qk::Excerpt(linha) + "\" tem dígito verificador geral inválido");
    return c;
}

std::string TBolCobCodBar::LinhaDigitavel() const { return LinhaDigitavelDoCodigo(Codigo); }

std::string TBolCobCodBar::ObterBarras() const {
    static const char* const kPadroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                             "10100", "01100", "00011", "10010", "01010"};
    std::string s;
    s.reserve(Codigo.size() * 5 + 5);
    // Digits are drawn in pairs, so an odd count gets a leading zero: "123" is drawn as "0123".
    if (Codigo.size() % 2 == 1) s += kPadroes[0];
    for (char ch : Codigo) {
        if (ch < '0' || ch > '9') return "Erro";
        s += kPadroes[ch - '0'];
    }
    std::string r = "0000";
    r.reserve(4 + s.size() + 3);
    // Ten elements make one pair of digits. For "01" the patterns 00110 and 10001 interleave to
    // 0100101001.
    for (size_t i = 0; i + 10 <= s.size(); i += 10) {
        for (size_t k = 0; k < 5; ++k) {
            r.push_back(s[i + k]);       // bar from the first digit of the pair
            r.push_back(s[i + 5 + k]);   // space from the second
        }
    }
    // The number of elements is odd (4 + 220 + 3 = 227 for 44 digits), so a picture that starts
    // with a black bar also ends with one.
    r += "100";
    return r;
}

QImage TBolCobCodBar::Imagem() const {
    const std::string barras = ObterBarras();
    if (barras == "Erro") return QImage();
    // The width is summed with the same 3 and 1 used for drawing, so the bars fill the image
    // exactly. A digit takes 9 pixels, and 44 digits take 4 + 396 + 5 = 405.
    int largura = 0;
    for (char e : barras) largura += e == '1' ? 3 : 1;
    QImage img(largura, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    int x = 0;
    bool preto = true;
    for (char e : barras) {
        int w = e == '1' ? 3 : 1;
        // Spaces only advance x, since the fill has already made them white.
        if (preto)
            for (int dx = 0; dx < w; ++dx)
                for (int y = 0; y < 50; ++y) img.setPixel(x + dx, y, qRgb(0, 0, 0));
        x += w;
        preto = !preto;
    }
    return img;
}

} // namespace qk::bank_slip
