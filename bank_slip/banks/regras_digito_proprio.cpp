// Bank rules each with a check-digit scheme of its own: Citibank (745, modulo 11 base 9),
// Sicredi (748, modulo 11 over branch, service post and beneficiary), Sicoob (756, weights
// 3, 1, 9, 7) and Banestes (021, two-digit own-number digit and two-digit ASBACE key).
#include "bank_slip/banks/familias.h"
#include "bank_slip/banks/grupos.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {


// The rules keep a reference to these rows and a pointer to the slip data inside them, so the rows
// must stay at namespace scope. Banks 745 and 021 raise on a file request; 748 and 756 just answer
// false.
const DadosBanco kBanco745{"745", "CITIBANK", Arquivos::Recusa};
const DadosBanco kBanco748{"748", "SICREDI", Arquivos::Falso,
        {.logo = {"Sicredi", 0xff3fa110}, .codigoImpresso = "748-X"}};
const DadosBanco kBanco756{"756", "SICOOB", Arquivos::Falso,
        {.logo = {"Sicoob", 0xff003641}}};
const DadosBanco kBanco021{"021", "BANESTES", Arquivos::Recusa,
        {.formulario = "TBoleto021", .logo = {"Banestes", 0xff004b8d}}};

const TBolContaBancaria& Conta(const TBolTitulo& t) { return t.Cedente->ContaBancaria; }

// ---------------------------------------------------------------------------------------------
class TBolBanco745 final : public RegraSemArquivos {
public:
    TBolBanco745() : RegraSemArquivos(kBanco745) {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        return CalcularDVModulo11Base9(Z(t.NossoNumero, 11, "NossoNumero"));
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        const std::string nosso = Z(t.NossoNumero, 11, "NossoNumero");
        // 1 + 3 + 9 + 11 + 1 = 25 characters. The digit is computed from the same padded number
        // that goes into the field, so the two cannot disagree.
        return "3" + Z(t.Carteira, 3, "Carteira") + Z(t.Cedente->CodigoConvenio, 9, "CodigoConvenio") + nosso +
               CalcularDVModulo11Base9(nosso);
    }

    // Leaves the portfolio as the slip filling set it, and the document kind too unless the
    // title is a duplicate.
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& /*ACarteira*/, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente = Agencia(t) + "/" + Z(t.Cedente->CodigoConvenio, 9, "CodigoConvenio");
        // Ten digits are printed, while the check digit and the free field use the 11-digit form.
        ANossoNumero = Z(t.NossoNumero, 10, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        if (t.EspecieDocumento == edDuplicataMercantil)
            AEspecieDocumento = "DM";
        else if (t.EspecieDocumento == edDuplicataMercantialIndicacao)
            AEspecieDocumento = "DMI";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
// 748: the beneficiary part is the beneficiary code, or the account when that code is zero.
class TBolBanco748 final : public RegraSemArquivos {
public:
    TBolBanco748() : RegraSemArquivos(kBanco748) {}

    // The comparison comes after zero-filling, so "0" and "000" also count as a zero code and
    // select the account. The check digit and the free field both go through here and must keep
    // using the same beneficiary part.
    static std::string Beneficiario(const TBolTitulo& t) {
        const std::string cedente = Z(t.Cedente->CodigoCedente, 5, "CodigoCedente");
        return cedente == "00000" ? Z(Conta(t).NumeroConta, 5, "NumeroConta") : cedente;
    }

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        // The digit covers 19 characters: agency 4, service post 2, beneficiary 5 and own number
        // 8.
        return CalcularDVModulo11(Agencia(t) + Z(Conta(t).PostoAgencia, 2, "PostoAgencia") + Beneficiario(t) +
                                      Z(t.NossoNumero, 8, "NossoNumero"),
                                  9, false);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // The digit is joined to the stored own number before fitting, so missing zeros go in
        // front of both: "7200003" with digit 1 becomes "072000031". These parts make 24
        // characters (1 + 1 + 9 + 4 + 2 + 5 + 2).
        const std::string campo = std::string(t.CobrancaRegistrada == 1 ? "1" : "3") + Z(t.Carteira, 1, "Carteira") +
                                  Z(t.NossoNumero + t.CalcularDigitoNossoNumero(), 9, "NossoNumero") + Agencia(t) +
                                  Z(Conta(t).PostoAgencia, 2, "PostoAgencia") + Beneficiario(t) + "10";
        // The 25th character checks the 24 before it, so it has to be computed last, over the
        // finished text.
        return campo + CalcularDVModulo11(campo, 9, false);
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente =
            Agencia(t) + "." + Conta(t).PostoAgencia + "." + Z(t.Cedente->CodigoCedente, 5, "CodigoCedente");
        // The slip splits the stored own number as yy/nnnnnn.
        const std::string nosso = Primeiros(t.NossoNumero, 8, "NossoNumero");
        // The split counts characters from the left of the stored text: "24001234" prints as
        // "24/001234", followed by the check digit.
        ANossoNumero = Z(qk::Utf8Copy(nosso, 1, 2), 2, "NossoNumero") + "/" + Z(qk::Utf8Copy(nosso, 3, 6), 6, "NossoNumero") +
                       "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 3, "Carteira");
        AEspecieDocumento = "DM";
        // A blank value leaves the caller's text as it was; without the test it would be
        // zero-filled and printed as "0000000".
        if (!qk::Trim(Conta(t).UsoBanco).empty()) AUsoBanco = Z(Conta(t).UsoBanco, 7, "UsoBanco");
    }
};

// ---------------------------------------------------------------------------------------------
// 756: weights 3, 1, 9, 7 from the left over branch (4), beneficiary (10) and own number (7).
class TBolBanco756 final : public RegraSemArquivos {
public:
    TBolBanco756() : RegraSemArquivos(kBanco756) {}

    // Fits the three parts to 4 + 10 + 7 = 21 digits and repeats the four weights along them.
    // Agency 0001, beneficiary 0000000019 and own number 0000021 give 7 + 3 + 9 + 14 + 3 = 36; 36
    // mod 11 is 3, so the digit is 8. The weights run from the left, so changing a part's width
    // would shift the weights of everything after it.
    static std::string CalcularDVPesos3197(const std::string& agencia, const std::string& cedente,
                                           const std::string& nossoNumero) {
        static const int kPesos[4] = {3, 1, 9, 7};
        const std::string numero =
            Z(agencia, 4, "CodigoAgencia") + Z(cedente, 10, "CodigoCedente") + Z(nossoNumero, 7, "NossoNumero");
        int soma = 0;
        for (size_t i = 0; i < numero.size(); ++i) {
            const char c = numero[i];
            // Z pads and measures but does not demand digits, so a letter can reach this point;
            // subtracting '0' from it would add a meaningless amount to the sum.
            if (c < '0' || c > '9') throw qk::EConvertError("'" + std::string(1, c) + "' is not a valid integer value");
            soma += (c - '0') * kPesos[i % 4];
        }
        const int r = soma % 11;
        // Remainders 0 and 1 both give 0, since 11 - r would have two digits; 2 to 10 give 9 down
        // to 1.
        return std::to_string(r <= 1 ? 0 : 11 - r);
    }

    static std::string Cedente6(const TBolTitulo& t) {
        return Z(RemoverZerosEsquerda(t.Cedente->CodigoCedente), 6, "CodigoCedente");
    }

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        // The code is fitted to 9 and its digit to 1 separately, which keeps the digit in the
        // tenth place of the beneficiary part however short the code is.
        return CalcularDVPesos3197(Agencia(t),
                                   Z(t.Cedente->CodigoCedente, 9, "CodigoCedente") +
                                       Z(t.Cedente->DigitoCodigoCedente, 1, "DigitoCodigoCedente"),
                                   Z(t.NossoNumero, 7, "NossoNumero"));
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // 1 + 4 + 2 + 6 + 1 + 7 + 1 + 3 = 25 characters. Carteira appears twice, and the
        // one-character copy makes a portfolio with two significant digits raise. Parcela is
        // filled on the right, so "1" becomes "100" while "001" stays as it is.
        return Z(t.Carteira, 1, "Carteira") + Agencia(t) + Z(t.Carteira, 2, "Carteira") + Cedente6(t) +
               Z(t.Cedente->DigitoCodigoCedente, 1, "DigitoCodigoCedente") + Z(t.NossoNumero, 7, "NossoNumero") +
               Z(t.CalcularDigitoNossoNumero(), 1, "DigitoNossoNumero") + ZDireita(t.Parcela, 3, "Parcela");
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente = Agencia(t) + "/" + Cedente6(t) + t.Cedente->DigitoCodigoCedente;
        ANossoNumero = Z(t.NossoNumero, 7, "NossoNumero");
        // Only the printed number depends on this account flag; the free field carries the digit
        // either way.
        if (Conta(t).ImprimirDigitoBoleto == 1) ANossoNumero += "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 1, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
// 021: two-digit own-number digit and the two-digit ASBACE key at the end of the free field.

// First digit as modulo 10; second digit modulo 11 (weights 2..7) over the text and the first
// digit. A remainder of 1 moves the first digit up by one (9 becomes 0) and the second is
// computed again; the new remainder is then 3 or 5, never 1, so this happens at most once.
std::string CalcularDigitosASBACE(const std::string& numero) {
    int a = std::stoi(CalcularDVModulo10(numero));
    // The raw remainder is requested because 1 must be told apart from 0 here, and a finished
    // digit could hide the difference.
    int r = std::stoi(CalcularDVModulo11(numero + std::to_string(a), 7, true));
    if (r == 1) {
        // The first digit has weight 2 in the second sum. Raising it by one turns remainder 1 into
        // 3, and the second digit becomes 8. Going from 9 to 0 takes 18 away: 1 - 18 = -17, which
        // is 5 modulo 11, and the second digit becomes 6.
        a = (a + 1) % 10;
        r = std::stoi(CalcularDVModulo11(numero + std::to_string(a), 7, true));
    }
    return std::to_string(a) + std::to_string(r == 0 ? 0 : 11 - r);
}

class TBolBanco021 final : public RegraSemArquivos {
public:
    TBolBanco021() : RegraSemArquivos(kBanco021) {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        const std::string nosso = Z(t.NossoNumero, 8, "NossoNumero");
        // The order matters: the second digit is computed over the own number with the first digit
        // already appended, and with base 10 instead of 9.
        const std::string d1 = CalcularDVModulo11(nosso, 9, false);
        return d1 + CalcularDVModulo11(nosso + d1, 10, false);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // The account and its digit are joined first and then fitted to 11 together, so with a
        // digit present the account may hold at most ten significant digits; surplus leading zeros
        // are dropped. 8 + 11 + 1 + 3 makes 23 characters, and the two-digit key completes the 25.
        const std::string campo = Z(t.NossoNumero, 8, "NossoNumero") +
                                  Z(Primeiros(Conta(t).NumeroConta, 11, "NumeroConta") + Conta(t).DigitoConta, 11,
                                    "NumeroConta") +
                                  "4" + "021";
        return campo + CalcularDigitosASBACE(campo);
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente =
            Agencia(t) + "/" + Z(t.Cedente->CodigoCedente, 11, "CodigoCedente") + "-" + t.Cedente->DigitoCodigoCedente;
        ANossoNumero = Z(t.NossoNumero, 8, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 2, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

} // namespace

// Each name must match the "TBolBanco" plus code spelling that RegistrarBancos passes to
// OrdenarRegistro. That call sets the final listing order, so a new bank needs an entry here and
// in that list.
void RegistrarRegrasDigitoProprio() {
    // In the order the bank modules register.
    RegisterBankRule<TBolBanco745>("TBolBanco745");
    RegisterBankRule<TBolBanco748>("TBolBanco748");
    RegisterBankRule<TBolBanco756>("TBolBanco756");
    RegisterBankRule<TBolBanco021>("TBolBanco021");
}

} // namespace qk::bank_slip::banks
