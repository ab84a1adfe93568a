#include "invoice_print/linha_itens.h"

#include <algorithm>
#include <numeric>

#include "platform/core/format.h"

namespace qk::invoice_print {

namespace {

int Brancos(const std::string& s) { return int(s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' ')); }
int Fim(const ValorNaLinha& v) { return v.coluna + int(Utf8Length(v.texto)) - 1; }
bool Vazio(const ValorNaLinha& v) { return size_t(Brancos(v.texto)) == v.texto.size(); }

} // namespace

void AjustaLinha(std::vector<ValorNaLinha>& valores) {
    std::vector<size_t> ordem(valores.size());
    std::iota(ordem.begin(), ordem.end(), size_t(0));
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return valores[a].coluna < valores[b].coluna; });
    std::vector<size_t> ocupados;
    for (size_t i : ordem)
        if (!Vazio(valores[i])) ocupados.push_back(i);
    // Right to left: a value whose digits reach the next value's gives up leading blanks.
    for (size_t k = ocupados.size(); k-- > 1;) {
        ValorNaLinha& a = valores[ocupados[k - 1]];
        const ValorNaLinha& b = valores[ocupados[k]];
        const int inicioB = b.coluna + Brancos(b.texto);
        const int excesso = Fim(a) - (inicioB - 2);
        if (excesso > 0) a.texto.erase(0, size_t(std::min(excesso, Brancos(a.texto))));
    }
    // Left to right: blanks that would fall on an earlier value are not placed.
    int fimAnterior = 0;
    for (size_t i : ocupados) {
        ValorNaLinha& v = valores[i];
        if (v.coluna <= fimAnterior) {
            const int b = Brancos(v.texto);
            v.coluna += b;
            v.texto.erase(0, size_t(b));
        }
        fimAnterior = std::max(fimAnterior, Fim(v));
    }
}

} // namespace qk::invoice_print
