#pragma once
// What the bank rules without remittance files share:
//  - the bank's constants (code, name, how it answers a file request, how its slips print) as
//    one table row;
//  - a base rule that answers GetNomeBanco, GerarRemessa and LerRetorno from that row;
//  - the field fitting of the slip rules, checked: a value whose significant part does not
//    fit its field stops with an error naming the field instead of being cut;
//  - the two families of banks that share their check digit and free field
//    (the modulo-10 family 246, 212, 643, 224, 604, 594 and the modulo-11 "P" family
//    329, 457, 094, 274).
#include <string>
#include <string_view>
#include <vector>
#include "bank_slip/banks/regra_banco.h"
#include "bank_slip/core/bank_rule.h"

namespace qk::bank_slip::banks {

// How a bank without files answers GerarRemessa / LerRetorno.
enum class Arquivos {
    Recusa,   // raises "Geração de arquivo remessa ..." / "Processamento de arquivo retorno ..."
    Falso,    // builds or reads nothing and returns false, without a message
};

struct DadosBanco {
    const char* codigo;   // three digits
    const char* nome;     // GetNomeBanco
    Arquivos arquivos;
    ImpressaoBoleto impressao{};   // what the bank's slips print unlike the standard slip
};

// Base of the rules without files: name, file answers and slip data from the bank's row.
// Every such rule publishes all six operations.
class RegraSemArquivos : public RegraBanco {
public:
    // `dados` is a constant of the program: the rule keeps a reference to it.
    explicit RegraSemArquivos(const DadosBanco& dados)
        : RegraBanco(kTodasOperacoes, dados.impressao), dados_(dados) {}

    std::string GetNomeBanco() override { return dados_.nome; }
    // No file (nullptr) or the bank's refusal, whatever the titles.
    std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca& ACobranca) override;
    bool GerarRemessa(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) override;
    bool LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) override;

private:
    const DadosBanco& dados_;
};

// --- field fitting (AjustarTexto underneath: upper case, trimmed, accents folded) -----------
// A value that does not fit raises "O valor do campo %s (%s) não cabe em %d posições".

// Zero-filled to n, "0" on the left. Surplus leading zeros are dropped; anything else that
// would be cut raises.
std::string Z(std::string_view valor, int n, std::string_view campo);
// Zero-filled to 7, or to the stored text's own length when that is longer (nothing is cut).
// Used where the slip prints the beneficiary code "at least 7 digits".
std::string ZMin7(std::string_view valor);
// Zeros on the right up to n (the first n characters kept); a longer value raises.
std::string ZDireita(std::string_view valor, int n, std::string_view campo);
// Blanks on the left up to n; surplus leading zeros are dropped, anything else raises.
std::string BrancosEsquerda(std::string_view valor, int n, std::string_view campo);
// Blanks on the right up to n; a longer value raises.
std::string BrancosDireita(std::string_view valor, int n, std::string_view campo);
// The first n characters of the stored text, unfitted; raises when anything but blanks follows them.
std::string Primeiros(std::string_view valor, int n, std::string_view campo);
// The agency as every rule here prints it: CodigoAgencia zero-filled to 4.
std::string Agencia(const TBolTitulo& t);
// Stored length in characters (the rules test lengths before fitting).
int Tamanho(std::string_view valor);

// --- modulo-10 family: 246, 212, 643, 224, 604, 594 -------------------------------------------
// Check digit: CalcularDVModulo10 over agency, Carteira z 3, NossoNumero z 10.
// Free field: agency, Carteira z 3, CodigoConvenio z 7, NossoNumero z 10, that digit.
class FamiliaModulo10 : public RegraSemArquivos {
public:
    using RegraSemArquivos::RegraSemArquivos;
    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override;
    std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) override;
};

// --- modulo-11 "P" family: 329, 457, 274 (own number of 11 digits) and 094 (10 digits) ------
// Check digit: r = CalcularDVModulo11 base 7, raw, over Carteira z 2 + NossoNumero z n;
// r = 1 gives "P", r = 0 gives "0", otherwise 11 - r (r = 10 gives "1").
class FamiliaModulo11P : public RegraSemArquivos {
public:
    FamiliaModulo11P(const DadosBanco& dados, int digitosNossoNumero)
        : RegraSemArquivos(dados), digitos_(digitosNossoNumero) {}
    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override;

protected:
    int DigitosNossoNumero() const { return digitos_; }

private:
    int digitos_;
};

} // namespace qk::bank_slip::banks
