#include "bank_slip/banks/regra_banco.h"

#include <string_view>

namespace qk::bank_slip::banks {

namespace {

// Correspondent banks through which other banks' titles are issued, and what a title issued
// through each prints, whatever its own bank.
struct Correspondente {
    std::string_view codigo;
    std::string_view sufixoCedente;
    bool cnpjAposCedente;
    bool cessaoFiduciaria;
};
constexpr Correspondente kCorrespondentes[] = {
    {"320", "", false, true},
    {"637", "", true, false},
    {"707", " / BANCO DAYCOVAL S.A", false, false},
};

} // namespace

ImpressaoBoleto RegraBanco::ImpressaoDoTitulo(const TBolTitulo& ATitulo) const {
    ImpressaoBoleto r = *impressao_;
    const std::string& correspondente = ATitulo.Cedente->ContaBancaria->BancoCorrespondente;
    for (const Correspondente& c : kCorrespondentes) {
        if (correspondente != c.codigo) continue;
        r.sufixoCedente = c.sufixoCedente;
        r.cnpjAposCedente = c.cnpjAposCedente;
        r.cessaoFiduciaria = c.cessaoFiduciaria;
    }
    AjustarImpressao(r, ATitulo);
    return r;
}

} // namespace qk::bank_slip::banks
