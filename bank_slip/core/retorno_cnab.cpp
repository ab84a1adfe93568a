/*
 * Matches the first line of a return file against a small table by its length in characters, then
 * reads the mark and bank code where the matching row places them.
 */
#include "bank_slip/core/retorno_cnab.h"

#include "platform/core/format.h"

namespace qk::bank_slip {

namespace {

// Where each layout keeps its return mark and the code of the bank that sent the file.
struct Reconhecimento {
    TLayoutArquivo layout;
    size_t largura;
    size_t marcaInicio;
    std::string_view marca;
    size_t bancoInicio;
};
// Row order matters: MarcaRetorno240 and MarcaRetorno400 pick their row by index.
constexpr Reconhecimento kLayouts[] = {
    {laCNAB240, 240, 143, "2", 1},
    {laCNAB400, 400, 1, "02RETORNO01COBRANCA", 77},
};

bool TemMarca(std::string_view linha, const Reconhecimento& r) {
    return qk::Utf8Slice(linha, r.marcaInicio, r.marca.size()) == r.marca;
}

} // namespace

CabecalhoRetorno ReconhecerRetorno(std::string_view primeiraLinha) {
    CabecalhoRetorno c;
    c.tamanho = qk::Utf8Length(primeiraLinha);
    for (const Reconhecimento& r : kLayouts) {
        // A line of 399 characters matches no row, so only tamanho is set and the other fields
        // keep their defaults.
        if (c.tamanho != r.largura) continue;
        c.layout = r.layout;
        c.marca = TemMarca(primeiraLinha, r);
        c.banco = qk::Utf8Slice(primeiraLinha, r.bancoInicio, 3);
    }
    return c;
}

bool MarcaRetorno240(std::string_view linha) { return TemMarca(linha, kLayouts[0]); }
bool MarcaRetorno400(std::string_view linha) { return TemMarca(linha, kLayouts[1]); }

} // namespace qk::bank_slip
