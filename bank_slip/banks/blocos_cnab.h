#pragma once
// Blocks of fields that records of more than one bank or layout name alike, written by one
// routine each: the payer, the beneficiary's account of a CNAB 400 detail and the identification
// of a CNAB 400 remittance header. Each takes the record's layout as its template argument and
// writes the block's fields in the layout's order (the fixed fields between them come by
// themselves):
//
//   CnabRecord r(kDetalhe);
//   ... fields before the payer ...
//   cnab::BlocoSacado<kDetalhe>(r, t.Sacado, TipoInscricao(t.Sacado->TipoInscricao));
#include <string_view>
#include "bank_slip/banks/cnab_record.h"

namespace qk::bank_slip::banks::cnab {

// "Tipo de inscrição do sacado" (the bank's code for the kind, given), "CPF/CNPJ do sacado",
// "Nome do sacado", "Endereço do sacado" (street, number and complement), "Bairro", "CEP" (zeros
// on the right), "Cidade" and "UF" (blanks on the left).
template <const auto& L>
CnabRecord& BlocoSacado(CnabRecord& r, const TBolPessoa& sacado, std::string_view tipoInscricao) {
    const TBolEndereco& end = sacado.Endereco;
    return r.Campo(L["Tipo de inscrição do sacado"], tipoInscricao)
        .Z(L["CPF/CNPJ do sacado"], sacado.NumeroCPFCGC)
        .A(L["Nome do sacado"], sacado.Nome)
        .A(L["Endereço do sacado"], end.Rua + " " + end.Numero + " " + end.Complemento)
        .A(L["Bairro"], end.Bairro)
        .Campo(L["CEP"], ZeroDireita(end.CEP(), L["CEP"].tamanho))
        .A(L["Cidade"], end.Cidade)
        .Campo(L["UF"], BrancoEsquerda(end.Estado(), L["UF"].tamanho));
}

// The first fields of a CNAB 400 detail: "Tipo de inscrição do cedente" (given), "CPF/CNPJ do
// cedente", "Agência", "Conta" and "Dígito da conta".
template <const auto& L>
CnabRecord& BlocoCedente400(CnabRecord& r, const TBolCedente& cedente, std::string_view tipoInscricao) {
    const TBolContaBancaria& conta = cedente.ContaBancaria;
    return r.Campo(L["Tipo de inscrição do cedente"], tipoInscricao)
        .Z(L["CPF/CNPJ do cedente"], cedente.NumeroCPFCGC)
        .Z(L["Agência"], conta.CodigoAgencia)
        .Z(L["Conta"], conta.NumeroConta)
        .A(L["Dígito da conta"], conta.DigitoConta);
}

// A CNAB 400 remittance header up to the bank code: "Tipo de arquivo" "1", "Literal do arquivo"
// "REMESSA", "Agência", "Conta", "Dígito da conta", "Nome do cedente" and "Banco".
template <const auto& L>
CnabRecord& IdentificacaoRemessa400(CnabRecord& r, const TBolCedente& cedente) {
    const TBolContaBancaria& conta = cedente.ContaBancaria;
    return r.Campo(L["Tipo de arquivo"], "1")
        .Campo(L["Literal do arquivo"], "REMESSA")
        .Z(L["Agência"], conta.CodigoAgencia)
        .Z(L["Conta"], conta.NumeroConta)
        .A(L["Dígito da conta"], conta.DigitoConta)
        .A(L["Nome do cedente"], cedente.Nome)
        .Campo(L["Banco"], ZCorte(conta.Banco.Codigo(), 3));
}

} // namespace qk::bank_slip::banks::cnab
