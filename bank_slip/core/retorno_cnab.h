#pragma once
// What the first line of a return file says about the file: its layout (by the line's length),
// whether it carries the return mark of that layout and which bank sent it. The batch recognises
// a return file through this, and so do the rules that read more than one layout: the marks and
// their positions are known here only.
//
//   const CabecalhoRetorno c = ReconhecerRetorno(linhas[0]);
//   if (c.layout == laCNAB400 && c.marca) regra = "TBolBanco" + std::string(c.banco);
#include <cstddef>
#include <string_view>
#include "bank_slip/core/bol_model.h"

namespace qk::bank_slip {

struct CabecalhoRetorno {
    TLayoutArquivo layout = laOutro;   // a line of 240 characters is laCNAB240, one of 400 laCNAB400
    size_t tamanho = 0;                // the line's length in characters
    bool marca = false;                // the return mark of its layout is there
    std::string_view banco;            // the bank code the header names (a view into the line; empty for laOutro)
};

CabecalhoRetorno ReconhecerRetorno(std::string_view primeiraLinha);

// The return marks alone, whatever the line's length: "2" at position 143 (the return indicator
// of a CNAB 240 file header) and "02RETORNO01COBRANCA" at positions 1-19 (a CNAB 400 header).
bool MarcaRetorno240(std::string_view linha);
bool MarcaRetorno400(std::string_view linha);

} // namespace qk::bank_slip
