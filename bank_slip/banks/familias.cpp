/*
 * Answers file requests for banks that have no files, fits values into fixed-width fields, and
 * computes the check digits of two bank families. A request ends according to the `arquivos` value
 * of the bank's row, through RemessaPorTitulo for remittances and LerRetorno for returns. Most
 * fitting functions measure the value before AjustarTexto shapes it and raise through NaoCabe when
 * significant text would be lost. The families build their digits and free fields from these
 * fitted pieces.
 */
#include "bank_slip/banks/familias.h"

#include "bank_slip/banks/cnab_record.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {

[[noreturn]] void NaoCabe(std::string_view campo, std::string_view valor, int n) {
    throw qk::Exception("O valor do campo " + std::string(campo) + " (" + qk::Excerpt(qk::Trim(valor)) + ") não cabe em " +
                        std::to_string(n) + " posições");
}

// The value as the fitting sees it (upper case, trimmed, accents folded), nothing added.
std::string Normalizado(std::string_view valor) {
    // Fitting to the value's own length cuts nothing. Callers compare size() with a field width,
    // which relies on the folding leaving one byte per character.
    return qk::TrimRight(AjustarTexto(valor, int(qk::Utf8Length(valor)), true, ' '));
}

bool SoZeros(std::string_view s) {
    for (char c : s)
        if (c != '0') return false;
    return true;
}

} // namespace

std::unique_ptr<EscritaRemessa> RegraSemArquivos::RemessaPorTitulo(const TBolCobranca&) {
    if (dados_.arquivos == Arquivos::Falso) return nullptr;
    // No return follows because this call raises.
    RemessaIndisponivel(dados_.codigo, dados_.nome);
}

bool RegraSemArquivos::GerarRemessa(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) {
    // A Recusa bank raises while the argument is evaluated, so EscreverRemessa is not entered; a
    // Falso bank hands it a null writer.
    return EscreverRemessa(RemessaPorTitulo(ACobranca).get(), ACobranca, Remessa);
}

bool RegraSemArquivos::LerRetorno(TBolCobranca&, const LinhasRetorno&) {
    if (dados_.arquivos == Arquivos::Falso) return false;
    RetornoIndisponivel(dados_.codigo, dados_.nome);
}

std::string Z(std::string_view valor, int n, std::string_view campo) { return cnab::Z(valor, n, campo); }

int Tamanho(std::string_view valor) { return int(qk::Utf8Length(valor)); }

std::string ZMin7(std::string_view valor) {
    const int n = Tamanho(valor);
    return AjustarTexto(valor, n > 7 ? n : 7, false, '0');
}

std::string ZDireita(std::string_view valor, int n, std::string_view campo) {
    // Leading zeros count as text here, unlike in Z: "0012" does not fit 3 positions.
    if (int(Normalizado(valor).size()) > n) NaoCabe(campo, valor, n);
    return AjustarTexto(valor, n, true, '0');
}

std::string BrancosEsquerda(std::string_view valor, int n, std::string_view campo) {
    const std::string texto = Normalizado(valor);
    // For n = 3, "00123" passes because its surplus "00" is only zeros, while "10123" raises.
    if (int(texto.size()) > n && !SoZeros(std::string_view(texto).substr(0, texto.size() - size_t(n))))
        NaoCabe(campo, valor, n);
    return AjustarTexto(valor, n, false, ' ');
}

std::string BrancosDireita(std::string_view valor, int n, std::string_view campo) {
    if (int(Normalizado(valor).size()) > n) NaoCabe(campo, valor, n);
    return AjustarTexto(valor, n, true, ' ');
}

std::string Primeiros(std::string_view valor, int n, std::string_view campo) {
    const size_t tamanho = qk::Utf8Length(valor);
    // Positions start at 1, so this looks at what follows character n; trailing blanks are
    // accepted.
    if (tamanho > size_t(n) && !qk::Trim(qk::Utf8Copy(valor, size_t(n) + 1, tamanho)).empty())
        NaoCabe(campo, valor, n);
    return qk::Utf8Copy(valor, 1, size_t(n));
}

std::string Agencia(const TBolTitulo& t) { return Z(t.Cedente->ContaBancaria->CodigoAgencia, 4, "CodigoAgencia"); }

// --- modulo-10 family --------------------------------------------------------------------------

namespace {

std::string BaseModulo10(const TBolTitulo& t) {
    return Agencia(t) + Z(t.Carteira, 3, "Carteira") + Z(t.NossoNumero, 10, "NossoNumero");
}

} // namespace

std::string FamiliaModulo10::CalcularDigitoNossoNumero(TBolTitulo& ATitulo) {
    return CalcularDVModulo10(BaseModulo10(ATitulo));
}

std::string FamiliaModulo10::GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) {
    // The digit covers 17 characters (4 + 3 + 10). CodigoConvenio enters the 25-character free
    // field but not the digit.
    const std::string base = BaseModulo10(ATitulo);
    return Agencia(ATitulo) + Z(ATitulo.Carteira, 3, "Carteira") + Z(ATitulo.Cedente->CodigoConvenio, 7, "CodigoConvenio") +
           Z(ATitulo.NossoNumero, 10, "NossoNumero") + CalcularDVModulo10(base);
}

// --- modulo-11 "P" family ---------------------------------------------------------------------

std::string FamiliaModulo11P::CalcularDigitoNossoNumero(TBolTitulo& ATitulo) {
    const std::string r = CalcularDVModulo11(Z(ATitulo.Carteira, 2, "Carteira") +
                                                 Z(ATitulo.NossoNumero, digitos_, "NossoNumero"),
                                             7, true);
    // Remainders 1 and 0 would give 10 and 11, which do not fit one position; a remainder of 4
    // gives "7".
    if (r == "1") return "P";
    if (r == "0") return "0";
    return std::to_string(11 - std::stoi(r));
}

} // namespace qk::bank_slip::banks
