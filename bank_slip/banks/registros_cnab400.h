#pragma once
// Records that the CNAB 400 files of more than one bank share.
#include <string>
#include "bank_slip/banks/cnab_record.h"

namespace qk::bank_slip::banks::cnab {

// The last record of a CNAB 400 remittance: "9", blanks, and its sequence number.
inline constexpr Layout kTrailer400{400, {
    Fixo(1, 1, "Tipo de registro", "9"),
    Brancos(2, 393),
    Dado(395, 6, "Número sequencial"),
}};

// That trailer, closing a remittance whose records before it are sequencia - 1.
inline std::string Trailer400(long long sequencia) {
    CnabRecord r(kTrailer400);
    r.Numero(kTrailer400["Número sequencial"], sequencia);
    return r.Linha();
}

} // namespace qk::bank_slip::banks::cnab
