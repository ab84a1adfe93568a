// Bank rules with a plain own-number check digit (one modulo-11 or modulo-10 digit) and fixed
// fields with at most one switch on a length or a flag: Banco do Brasil (001), Banco do Nordeste
// (004), Santander (033), Banco Real (275), Banco Real ABN AMRO (356) and Daycoval (707).
#include "bank_slip/banks/familias.h"
#include "bank_slip/banks/grupos.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {


// Like every DadosBanco row, these are held by reference for the life of their rules. Daycoval
// (707) is the one row here that answers file requests with false; the others raise.
const DadosBanco kBanco001{"001", "Banco do Brasil SA", Arquivos::Recusa,
        {.localPagamento = "Local de Pagamento", .pontosLocalPagamento = 7}};
const DadosBanco kBanco004{"004", "BANCO DO NORDESTE", Arquivos::Recusa,
        {.pontosNome = 8}};
const DadosBanco kBanco033{"033", "Santander", Arquivos::Recusa,
        {.logo = {"Santander", 0xffec0000}, .carteira = "101", .carteiraImpressa = "RCR"}};
const DadosBanco kBanco275{"275", "Banco Real S.A.", Arquivos::Recusa};
const DadosBanco kBanco356{"356", "Banco Real ABN AMRO", Arquivos::Recusa,
        {.logo = {"Real", 0xff00529b}, .logoNaFrente = false, .nomeSobreOLogo = true}};
const DadosBanco kBanco707{"707", "DAYCOVAL", Arquivos::Falso,
        {.logo = {"Daycoval", 0xff0b2b5b}}};

const TBolContaBancaria& Conta(const TBolTitulo& t) { return t.Cedente->ContaBancaria; }

// ---------------------------------------------------------------------------------------------
// 001: a 7-character agreement (convênio) works with a 17-digit own number, any other with 11.
class TBolBanco001 final : public RegraSemArquivos {
public:
    TBolBanco001() : RegraSemArquivos(kBanco001) {}

    // Tests the stored length, before any trimming or zero-filling, so "0123456" counts as a
    // 7-character agreement although its value has six digits. Storing the agreement with extra
    // zeros or blanks changes the layout of the whole slip.
    static bool Convenio7(const TBolTitulo& t) { return Tamanho(t.Cedente->CodigoConvenio) == 7; }
    // The digit, the free field and the printed number all take the own number from here, so they
    // agree on 17 or 11 digits.
    static std::string Nosso(const TBolTitulo& t) { return Z(t.NossoNumero, Convenio7(t) ? 17 : 11, "NossoNumero"); }

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override { return CalcularDVModulo11(Nosso(t), 9, false); }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // Both layouts give 25 characters: 6 + 17 + 2 here, and 11 + 4 + 8 + 2 below. Agency and
        // beneficiary code appear only in the second, where the shorter own number leaves room for
        // them.
        if (Convenio7(t)) return "000000" + Nosso(t) + Z(t.Carteira, 2, "Carteira");
        return Nosso(t) + Agencia(t) + Z(t.Cedente->CodigoCedente, 8, "CodigoCedente") + Z(t.Carteira, 2, "Carteira");
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente = Agencia(t) + "-" + Conta(t).DigitoAgencia + "/" +
                                Z(t.Cedente->CodigoCedente, 8, "CodigoCedente") + "-" + t.Cedente->DigitoCodigoCedente;
        ANossoNumero = Nosso(t);
        // The digit is printed only when the account asks for it, and neither free field layout
        // contains it.
        if (Conta(t).ImprimirDigitoBoleto == 1) ANossoNumero += "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 2, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
class TBolBanco004 final : public RegraSemArquivos {
public:
    TBolBanco004() : RegraSemArquivos(kBanco004) {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        return CalcularDVModulo11(Z(t.NossoNumero, 7, "NossoNumero"), 9, false);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // 4 + 7 + 1 + 7 + 1 + 2 + 3 = 25 characters. Fitting the account digit to one position
        // makes a longer one raise instead of shifting the fields after it.
        return Agencia(t) + Z(Conta(t).NumeroConta, 7, "NumeroConta") + Z(Conta(t).DigitoConta, 1, "DigitoConta") +
               Z(t.NossoNumero, 7, "NossoNumero") + Z(t.CalcularDigitoNossoNumero(), 1, "DigitoNossoNumero") +
               Z(t.Carteira, 2, "Carteira") + "000";
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // The slip shows the beneficiary code, while the free field carries the account number;
        // the two come from different stored values.
        AAgenciaCodigoCedente = Agencia(t) + "-" + Conta(t).DigitoAgencia + "/" +
                                Z(t.Cedente->CodigoCedente, 7, "CodigoCedente") + "-" + t.Cedente->DigitoCodigoCedente;
        ANossoNumero = Z(t.NossoNumero, 7, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 2, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
// 033: an own number longer than 7 characters is written with 12 digits, otherwise with 7.
class TBolBanco033 final : public RegraSemArquivos {
public:
    TBolBanco033() : RegraSemArquivos(kBanco033) {}

    // Counts stored characters, not significant digits: "00001234" has 8, so it takes the 12-digit
    // form even though its value would fit in 7.
    static bool Longo(const TBolTitulo& t) { return Tamanho(t.NossoNumero) > 7; }
    static std::string Nosso(const TBolTitulo& t) { return Z(t.NossoNumero, Longo(t) ? 12 : 7, "NossoNumero"); }

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override { return CalcularDVModulo11(Nosso(t), 9, false); }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // Five zeros stand before a 7-digit own number, so that part fills 12 characters in both
        // forms and the total stays 1 + 7 + 12 + 1 + 1 + 3 = 25. Changing either width in Nosso
        // means changing this filler too.
        return "9" + Z(t.Cedente->CodigoCedente, 7, "CodigoCedente") + (Longo(t) ? "" : "00000") + Nosso(t) +
               t.CalcularDigitoNossoNumero() + "0" + Z(t.Carteira, 3, "Carteira");
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // The width follows the stored length: 7 characters or fewer print as 7 digits, more print
        // as 9. The free field takes 7 in both cases, so a code with more than 7 significant
        // digits raises there.
        const int largura = Tamanho(t.Cedente->CodigoCedente) > 7 ? 9 : 7;
        AAgenciaCodigoCedente = Agencia(t) + "/" + Z(t.Cedente->CodigoCedente, largura, "CodigoCedente");
        ANossoNumero = Nosso(t) + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 3, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
// 275 and 356 (Banco Real): modulo 10 over own number (15), agency and account (7).
std::string DigitoReal(const TBolTitulo& t) {
    // The digit covers 26 characters (15 + 4 + 7). The order is own number, agency, account, which
    // differs from the order of these parts in the free fields.
    return CalcularDVModulo10(Z(t.NossoNumero, 15, "NossoNumero") + Agencia(t) +
                              Z(Conta(t).NumeroConta, 7, "NumeroConta"));
}

// Prints and encodes the account digit as it is stored, where 356 computes one.
class TBolBanco275 final : public RegraSemArquivos {
public:
    TBolBanco275() : RegraSemArquivos(kBanco275) {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override { return DigitoReal(t); }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // 4 + 7 + 1 + 13 = 25 characters. The own number has 13 positions here against 15 in the
        // check digit and on the slip, so a number with more than 13 significant digits raises
        // when the free field is built.
        return Agencia(t) + Z(Conta(t).NumeroConta, 7, "NumeroConta") + Z(Conta(t).DigitoConta, 1, "DigitoConta") +
               Z(t.NossoNumero, 13, "NossoNumero");
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente = Agencia(t) + "/" + Z(Conta(t).NumeroConta, 7, "NumeroConta") + "-" + Conta(t).DigitoConta;
        ANossoNumero = Z(t.NossoNumero, 15, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 1, "Carteira");
        AEspecieDocumento = "";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// Shares the own-number digit of 275 but does not read the stored account digit: both the free
// field and the slip put a computed modulo-10 digit after the account.
class TBolBanco356 final : public RegraSemArquivos {
public:
    TBolBanco356() : RegraSemArquivos(kBanco356) {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override { return DigitoReal(t); }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        const std::string nosso = Z(t.NossoNumero, 13, "NossoNumero");
        const std::string conta = Z(Conta(t).NumeroConta, 7, "NumeroConta");
        // The digit is computed over the 13-digit own number used in this field, not taken from
        // CalcularDigitoNossoNumero, which pads to 15. The total is 4 + 7 + 1 + 13 = 25
        // characters.
        return Agencia(t) + conta + CalcularDVModulo10(nosso + Agencia(t) + conta) + nosso;
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // The slip allows the own number only 7 positions, against 13 in the free field, so a
        // number with more significant digits raises when the slip is formatted. The digit printed
        // after the account is computed from this 7-digit form.
        const std::string nosso = Z(t.NossoNumero, 7, "NossoNumero");
        const std::string conta = Z(Conta(t).NumeroConta, 7, "NumeroConta");
        AAgenciaCodigoCedente = Agencia(t) + "/" + conta + "-" + CalcularDVModulo10(nosso + Agencia(t) + conta);
        ANossoNumero = nosso;
        ACarteira = Z(t.Carteira, 2, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
class TBolBanco707 final : public RegraSemArquivos {
public:
    TBolBanco707() : RegraSemArquivos(kBanco707) {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        // The digit covers agency, portfolio and own number, 17 characters in all, the same base
        // as FamiliaModulo10.
        return CalcularDVModulo10(Agencia(t) + Z(t.Carteira, 3, "Carteira") + Z(t.NossoNumero, 10, "NossoNumero"));
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // 4 + 3 + 7 + 10 + 1 = 25 characters, laid out as in FamiliaModulo10. The agreement sits
        // between portfolio and own number but is not covered by the final digit.
        return Agencia(t) + Z(t.Carteira, 3, "Carteira") + Z(t.Cedente->CodigoConvenio, 7, "CodigoConvenio") +
               Z(t.NossoNumero, 10, "NossoNumero") + t.CalcularDigitoNossoNumero();
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente = Agencia(t) + "-" + Conta(t).DigitoAgencia + "/" +
                                Z(t.Cedente->CodigoCedente, 7, "CodigoCedente") + "-" + t.Cedente->DigitoCodigoCedente;
        // The agency digit follows the agency with no hyphen: agency 0001 with digit 9, portfolio
        // 121 and own number 123 print as "00019/121/0000000123", then a hyphen and the check
        // digit.
        ANossoNumero = Agencia(t) + Conta(t).DigitoAgencia + "/" + Z(t.Carteira, 3, "Carteira") + "/" +
                       Z(t.NossoNumero, 10, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 3, "Carteira");
        AEspecieDocumento = "DM";
        // Passed on as stored, blanks included, where the other rules here trim it.
        AUsoBanco = Conta(t).UsoBanco;
    }
};

} // namespace

// RegistrarBancos calls this group first and sorts the registry once all groups are in, so the
// order here does not decide the final listing. A name that is already registered keeps its
// earlier rule, so a second rule under the same name would not take effect.
void RegistrarRegrasDigitoSimples() {
    // In the order the bank modules register.
    RegisterBankRule<TBolBanco707>("TBolBanco707");
    RegisterBankRule<TBolBanco001>("TBolBanco001");
    RegisterBankRule<TBolBanco004>("TBolBanco004");
    RegisterBankRule<TBolBanco275>("TBolBanco275");
    RegisterBankRule<TBolBanco356>("TBolBanco356");
    RegisterBankRule<TBolBanco033>("TBolBanco033");
}

} // namespace qk::bank_slip::banks
