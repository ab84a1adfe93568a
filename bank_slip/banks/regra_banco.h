#pragma once
// The base of every bank rule here: it holds the bank's slip data (what its slips print unlike
// the standard slip, bank_slip/core/impressao_boleto.h) and adds, for one title, what the
// correspondent bank through which the title is issued prints.
//
//   constexpr ImpressaoBoleto kImpressao748{.logo = {"Sicredi", 0xff3fa110}, .codigoImpresso = "748-X"};
//   class TBolBanco748 : public banks::RegraBanco {
//       TBolBanco748() : RegraBanco(kTodasOperacoes, kImpressao748) {}
//   };
#include "bank_slip/core/bank_rule.h"

namespace qk::bank_slip::banks {

class RegraBanco : public BankRule {
public:
    // `impressao` is a constant of the program: the rule keeps a reference to it.
    RegraBanco(unsigned operacoes, const ImpressaoBoleto& impressao) : BankRule(operacoes), impressao_(&impressao) {}

    const ImpressaoBoleto& Impressao() const final { return *impressao_; }
    ImpressaoBoleto ImpressaoDoTitulo(const TBolTitulo& ATitulo) const final;

protected:
    // What one title changes in the bank's slip data (its registration, its correspondent).
    virtual void AjustarImpressao(ImpressaoBoleto& /*impressao*/, const TBolTitulo& /*ATitulo*/) const {}

private:
    const ImpressaoBoleto* impressao_;
};

} // namespace qk::bank_slip::banks
