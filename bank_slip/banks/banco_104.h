#pragma once
// Bank rule of Caixa Econômica Federal (104): the slip operations, remittance
// files in two layouts (CNAB 240 and CNAB 400) and return files in both layouts.
// Shared by banco_104.cpp, banco_104_cnab240.cpp and banco_104_retorno.cpp.
#include <memory>
#include <string>
#include <vector>
#include "bank_slip/banks/regra_banco.h"
#include "bank_slip/core/bank_rule.h"

namespace qk::bank_slip::banks {

class TBolBanco104 final : public banks::RegraBanco {
public:
    static constexpr const char* kCodigo = "104";
    static constexpr const char* kNome = "Caixa Econ. Federal";
    // The slips print on the bank's own form, its logo where the form draws it.
    static constexpr ImpressaoBoleto kImpressao{
        .formulario = "TBoleto104", .logo = {"CAIXA", 0xff005ca9}, .logoNaFrente = false};

    TBolBanco104() : RegraBanco(kTodasOperacoes, kImpressao) {}

    std::string GetNomeBanco() override { return kNome; }
    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override;
    std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) override;
    void FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override;
    // laCNAB240 and laCNAB400 write their layout title by title; laOutro writes nothing (nullptr,
    // GerarRemessa answers false).
    std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca& ACobranca) override;
    bool GerarRemessa(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) override;
    // Tells the layout by the length of the first line (240 or 400).
    bool LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) override;

    bool GerarRemessaCNAB240(TBolCobranca& ACobranca, std::vector<std::string>& Remessa);
    bool GerarRemessaCNAB400(TBolCobranca& ACobranca, std::vector<std::string>& Remessa);
    static std::unique_ptr<EscritaRemessa> RemessaCNAB240(const TBolCobranca& ACobranca);
    static std::unique_ptr<EscritaRemessa> RemessaCNAB400(const TBolCobranca& ACobranca);
    bool LerRetornoCNAB240(TBolCobranca& ACobranca, const LinhasRetorno& Retorno);
    bool LerRetornoCNAB400(TBolCobranca& ACobranca, const LinhasRetorno& Retorno);
};

// Printed abbreviation and CNAB 240 code of a kind of document ("" and "99" for kinds without one).
const char* AbreviaturaEspecieCaixa(TEspecieDocumento e);
const char* CodigoEspecieCaixa240(TEspecieDocumento e);
// Branch-account digit: modulo 11 (base 9) over the agency (5 digits) and the account (12 digits).
std::string DigitoAgenciaContaCaixa(const TBolContaBancaria& conta);
// The own number as a remittance layout writes it: its 17 digits ("14" or "24" and 15 more), of
// which the layout keeps the last n (11 in the CNAB 240 segment P, 10 in the CNAB 400 detail).
// Only an own number longer than 17 significant digits raises.
std::string NossoNumeroRemessaCaixa(const TBolTitulo& t, int n);

} // namespace qk::bank_slip::banks
