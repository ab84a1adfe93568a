/*
 * Turns invoice values into the text that goes on paper: masked numbers, punctuated CNPJ/CPF and
 * amounts in Portuguese words. The functions share only constant tables and keep no state between
 * calls. For the words, the amount is rounded to whole centavos, split into groups of three
 * digits, and each group is spelled separately and then joined with the connective its value calls
 * for.
 */
#include "invoice_print/formatos.h"

#include <cmath>

#include "platform/core/format.h"

namespace qk::invoice_print {

std::string Mascara(std::string_view mascara, double valor) {
    return FormatFloat(mascara, valor, TFormatSettings::PtBR());
}

// The start check in parte matters because substr throws when the position lies past the end, so
// short values give empty parts between the fixed punctuation.
std::string PontuaCnpjCpf(std::string_view v) {
    // Characters p..p+n-1 (1-based) of v, as far as they exist.
    auto parte = [&](size_t p, size_t n) { return p - 1 < v.size() ? std::string(v.substr(p - 1, n)) : std::string(); };
    if (v.size() > 11)
        return parte(1, 2) + "." + parte(3, 3) + "." + parte(6, 3) + "/" + parte(9, 4) + "-" + parte(13, 2);
    return parte(1, 3) + "." + parte(4, 3) + "." + parte(7, 3) + "-" + parte(10, 2);
}

namespace {

const char* const kCentenas[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
                                 "seiscentos", "setecentos", "oitocentos", "novecentos"};
const char* const kDezenas[] = {"", "dez", "vinte", "trinta", "quarenta", "cinquenta",
                                "sessenta", "setenta", "oitenta", "noventa"};
// Indexed by the units digit alone, so 11 is entry 1; ten itself comes from kDezenas.
const char* const kDezAVinte[] = {"", "onze", "doze", "treze", "quatorze", "quinze",
                                  "dezesseis", "dezessete", "dezoito", "dezenove"};
const char* const kUnidades[] = {"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};

// One group of three digits, without its suffix.
std::string Grupo(int g) {
    if (g == 0) return {};
    // Only the exact hundred is "cem"; 101 goes through the table as "cento e um".
    if (g == 100) return "cem";
    const int c = g / 100, d = g / 10 % 10, u = g % 10;
    std::string partes[3];
    int n = 0;
    if (c) partes[n++] = kCentenas[c];
    if (d == 1 && u != 0) {
        partes[n++] = kDezAVinte[u];
    } else {
        if (d) partes[n++] = kDezenas[d];
        if (u) partes[n++] = kUnidades[u];
    }
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? " e " : "") + partes[i];
    return out;
}

std::string ComSufixo(int g, const char* singular, const char* plural) {
    if (g == 0) return {};
    return Grupo(g) + (g < 2 ? singular : plural);
}

// ", " before a group of 100 or more that is not a whole hundred, else " e ".
const char* Ligacao(int g) { return g >= 100 && g % 100 != 0 ? ", " : " e "; }

} // namespace

std::string ValorExtenso(double valor) {
    if (valor == 0 || valor >= 1e12) return {};
    // Rounding before the split lets centavos carry into reais: 1.999 becomes 200 centavos, hence
    // "dois reais".
    const long long centavosTotal = std::llround(valor * 100);
    const long long inteiro = centavosTotal / 100;
    const int bilhoes = int(inteiro / 1000000000 % 1000), milhoes = int(inteiro / 1000000 % 1000),
              milhares = int(inteiro / 1000 % 1000), unidades = int(inteiro % 1000), centavos = int(centavosTotal % 100);
    std::string texto = ComSufixo(bilhoes, " bilhão", " bilhões");
    const std::string mi = ComSufixo(milhoes, " milhão", " milhões");
    if (!texto.empty() && !mi.empty())
        texto += milhoes >= 100 && milhoes % 100 != 0 ? ", " : (milhares || unidades) ? ", " : " e ";
    texto += mi;
    const std::string mil = ComSufixo(milhares, " mil", " mil");
    if (!texto.empty()) {
        // With nothing below the millions, "de" precedes the currency: 2000000 gives "dois milhões
        // de reais".
        if (!milhares && !unidades) texto += " de";
        else if (milhares && unidades) texto += ", ";
        else if (milhares) texto += Ligacao(milhares);
    }
    texto += mil;
    const std::string un = Grupo(unidades);
    // 1200 gives "um mil e duzentos", but 1234 gives "um mil, duzentos e trinta e quatro".
    if (!texto.empty() && !un.empty()) texto += Ligacao(unidades);
    texto += un;
    const double arredondado = double(centavosTotal) / 100;
    // Below one real no currency word is added, so 0.50 is just "cinquenta centavos", and 0.001
    // rounds to an empty text.
    if (arredondado >= 2) texto += " reais";
    else if (arredondado >= 1) texto += " real";
    const std::string ct = ComSufixo(centavos, " centavo", " centavos");
    if (!texto.empty() && !ct.empty()) texto += " e ";
    texto += ct;
    return texto;
}

} // namespace qk::invoice_print
