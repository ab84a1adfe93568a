// Bank rules that compute a second digit or use a weighting of their own besides the plain
// check digit: Sudameris (347), Unibanco (409), Banco Safra (422), Banco Rural (453) and
// Bank Boston (479).
#include "bank_slip/banks/familias.h"
#include "bank_slip/banks/grupos.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {


const DadosBanco kBanco347{"347", "SUDAMERIS", Arquivos::Recusa};
const DadosBanco kBanco409{"409", "UNIBANCO", Arquivos::Recusa,
        {.localPagamento = "Local de Pagamento:   Até o vencimento pagável em qualquer Banco.",
         .localPagamentoComoGravado = true}};
const DadosBanco kBanco422{"422", "Banco Safra", Arquivos::Recusa};
const DadosBanco kBanco453{"453", "BANCO RURAL", Arquivos::Recusa};
const DadosBanco kBanco479{"479", "Bank Boston", Arquivos::Recusa};

// The unnamed namespace keeps this helper private to its source file, so the equal one used by the
// modulo-10 and modulo-11 families does not clash with it.
const TBolContaBancaria& Conta(const TBolTitulo& t) { return t.Cedente->ContaBancaria; }

// ---------------------------------------------------------------------------------------------
// 347 prints the document kind as its own two-digit code.
struct EspecieSudameris {
    TEspecieDocumento especie;
    // Points to a string literal, which lives as long as the program, so nothing has to be
    // released.
    const char* codigo;
};
// Several kinds may share a code, as the two mercantile ones share "01", so the table can be read
// from kind to code but not back.
const EspecieSudameris kEspecies347[] = {
    {edDuplicataMercantil, "01"}, {edDuplicataMercantialIndicacao, "01"}, {edDuplicataServico, "08"},
    {edDuplicataServicoIndicacao, "08"}, {edNotaSeguro, "03"}, {edRecibo, "05"},
};

class TBolBanco347 final : public RegraSemArquivos {
public:
    TBolBanco347() : RegraSemArquivos(kBanco347) {}

    // Digit of own number (13), agency and beneficiary code (7), after the beneficiary in the free field.
    static std::string DigitoCampoLivre(const TBolTitulo& t) {
        // Modulo 10 over 13 + 4 + 7 = 24 digits, own number first, although the free field places
        // it last. The slip and the bar code both call this function, which keeps the digit they
        // show the same.
        return CalcularDVModulo10(Z(t.NossoNumero, 13, "NossoNumero") + Agencia(t) +
                                  Z(t.Cedente->CodigoCedente, 7, "CodigoCedente"));
    }

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        // Covers the two-digit portfolio and a six-digit own number. It is separate from
        // DigitoCampoLivre, which works on thirteen digits and supplies the digit for both the
        // free field and the slip.
        return CalcularDVModulo11(Z(t.Carteira, 2, "Carteira") + Z(t.NossoNumero, 6, "NossoNumero"), 9, false);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // 4 + 7 + 1 + 13 fills the 25 positions of the standard free field.
        return Agencia(t) + Z(t.Cedente->CodigoCedente, 7, "CodigoCedente") + DigitoCampoLivre(t) +
               Z(t.NossoNumero, 13, "NossoNumero");
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // The same three parts that open the free field, parted by dots: agency 1234, code 0000567
        // and digit 8 give "1234.0000567.8".
        AAgenciaCodigoCedente =
            Agencia(t) + "." + Z(t.Cedente->CodigoCedente, 7, "CodigoCedente") + "." + DigitoCampoLivre(t);
        ANossoNumero = Z(t.NossoNumero, 13, "NossoNumero");
        ACarteira = BrancosDireita(t.Carteira, 2, "Carteira");
        // Cleared first, so that a kind absent from the table prints as empty instead of keeping
        // the caller's text.
        AEspecieDocumento = "";
        for (const EspecieSudameris& e : kEspecies347)
            if (e.especie == t.EspecieDocumento) AEspecieDocumento = e.codigo;
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
// 409: the own number carries a second digit, modulo 11 over "1", the own number and its digit.
class TBolBanco409 final : public RegraSemArquivos {
public:
    TBolBanco409() : RegraSemArquivos(kBanco409) {}

    // Takes the first digit as an argument because it is part of the sum: "1", ten digits of own
    // number and that digit make twelve digits. The first digit must therefore be computed
    // beforehand.
    static std::string SegundoDigito(const TBolTitulo& t, const std::string& digito) {
        return CalcularDVModulo11("1" + Z(t.NossoNumero, 10, "NossoNumero") + digito, 9, false);
    }

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        return CalcularDVModulo11(Z(t.NossoNumero, 10, "NossoNumero"), 9, false);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // Held in a variable because it is used twice, once as a position of its own and once as
        // input to the second digit; both must see the same value.
        const std::string dv = t.CalcularDigitoNossoNumero();
        // The due date is part of the bar code, so changing it changes the free field: 5 March
        // 2031 becomes "310305". The positions are 2 + 6 + 4 + 1 + 10 + 1 + 1 = 25.
        return "04" + qk::FormatDateTime("yymmdd", t.DataVencimento) + Agencia(t) +
               Z(Conta(t).DigitoAgencia, 1, "DigitoAgencia") + Z(t.NossoNumero, 10, "NossoNumero") + dv +
               SegundoDigito(t, dv);
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // The agency is filled with blanks here, while the free field takes it from Agencia(t).
        AAgenciaCodigoCedente = BrancosEsquerda(Conta(t).CodigoAgencia, 4, "CodigoAgencia") + "-" +
                                Z(Conta(t).DigitoAgencia, 1, "DigitoAgencia") + "/" +
                                Z(t.Cedente->CodigoCedente, 6, "CodigoCedente") + "-" +
                                Z(t.Cedente->DigitoCodigoCedente, 1, "DigitoCodigoCedente");
        const std::string dv = t.CalcularDigitoNossoNumero();
        // The leading "1" is the one that enters the second digit. Own number 0000000042 with
        // digits 7 and 3 prints as "1/00000000427/3": the first digit follows the number directly
        // and the second stands behind a slash.
        ANossoNumero = "1/" + Z(t.NossoNumero, 10, "NossoNumero") + dv + "/" + SegundoDigito(t, dv);
        ACarteira = BrancosDireita(t.Carteira, 3, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
// 422: modulo 11 where a remainder of 0 gives 1 and a remainder of 1 gives 0.
class TBolBanco422 final : public RegraSemArquivos {
public:
    TBolBanco422() : RegraSemArquivos(kBanco422) {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        // Needs the variant function because of the two special remainders named above; the plain
        // CalcularDVModulo11 used by 347, 409 and 479 is a separate calculation. Eight digits go
        // in, the width that the free field and the slip also use.
        return CalcularDVModulo11Variante(Z(t.NossoNumero, 8, "NossoNumero"), 9, false);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // 1 + 5 + 8 + 1 + 8 + 1 + 1 = 25 positions. The agency takes five digits here, not the
        // four of Agencia(t), so swapping in that helper would shift what follows.
        return "7" + Z(Conta(t).CodigoAgencia, 5, "CodigoAgencia") + Z(Conta(t).NumeroConta, 8, "NumeroConta") +
               Z(t.Cedente->DigitoCodigoCedente, 1, "DigitoCodigoCedente") + Z(t.NossoNumero, 8, "NossoNumero") +
               Z(t.CalcularDigitoNossoNumero(), 1, "DigitoNossoNumero") + "2";
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 5, "CodigoAgencia") + "/" +
                                Z(t.Cedente->CodigoCedente, 8, "CodigoCedente") + "-" +
                                Z(t.Cedente->DigitoCodigoCedente, 1, "DigitoCodigoCedente");
        ANossoNumero = Z(t.NossoNumero, 8, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Z(t.Carteira, 2, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
// 453: weights 0,1,9,7,3,1,9,7,3... over agency, contract and own number; the digit is 10 - r.
class TBolBanco453 final : public RegraSemArquivos {
public:
    TBolBanco453() : RegraSemArquivos(kBanco453) {}

    // Ten digits, 2 + 7 + 1, used by both the check digit and the free field so that the two work
    // on the same contract text.
    static std::string Contrato(const TBolTitulo& t) {
        return Z(Conta(t).TipoContrato, 2, "TipoContrato") + Z(Conta(t).NumeroContrato, 7, "NumeroContrato") +
               Z(Conta(t).DigitoContrato, 1, "DigitoContrato");
    }

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        // The sum runs over 4 + 10 + 7 = 21 digits. With the weights listed above, the first
        // agency digit is multiplied by 0 and does not affect the result, which agrees with the
        // free field leaving that digit out. The helper returns text, hence the conversion before
        // the subtraction.
        const int r = std::stoi(CalcularDVModulo10Pesos(Agencia(t) + Contrato(t) + Z(t.NossoNumero, 7, "NossoNumero")));
        // A result of 3 gives "7". Zero is handled apart because 10 - 0 would give the two
        // characters "10" where the free field has one position.
        return std::to_string(r == 0 ? 0 : 10 - r);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // The free field has room for the agency's last three digits only.
        const std::string agencia3 = Agencia(t).substr(1);
        // Agency 1234 contributes "234"; the total is 1 + 3 + 10 + 7 + 1 + 3 = 25 positions.
        return "0" + agencia3 + Contrato(t) + Z(t.NossoNumero, 7, "NossoNumero") +
               Z(t.CalcularDigitoNossoNumero(), 1, "DigitoNossoNumero") + "000";
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // This box shows the account instead of the beneficiary code: agency 1234, type 06,
        // account 0001234 and digit 5 give "1234 06.0001234-5".
        AAgenciaCodigoCedente = Agencia(t) + " " + Z(Conta(t).TipoConta, 2, "TipoConta") + "." +
                                Z(Conta(t).NumeroConta, 7, "NumeroConta") + "-" + Conta(t).DigitoConta;
        ANossoNumero = Z(t.NossoNumero, 7, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        // Fixed text; the title's own Carteira is not read by this bank's rule.
        ACarteira = "CV";
        AEspecieDocumento = "DM";
        // Fitted to ten digits without a test for empty text, unlike the trimmed copy used by the
        // other banks of this group.
        AUsoBanco = Z(Conta(t).UsoBanco, 10, "UsoBanco");
    }
};

// ---------------------------------------------------------------------------------------------
// 479: the digit covers 8 digits of the own number; the slip shows it padded with blanks to 14.
class TBolBanco479 final : public RegraSemArquivos {
public:
    TBolBanco479() : RegraSemArquivos(kBanco479) {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& t) override {
        // The width 8 applies to the digit alone; the free field and the slip carry the number in
        // fourteen positions, so the widths must not be unified.
        return CalcularDVModulo11(Z(t.NossoNumero, 8, "NossoNumero"), 9, false);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // 9 + 14 + 1 + 1 = 25 positions. This is the one free field of this group without the
        // agency.
        return Z(t.Cedente->CodigoCedente, 9, "CodigoCedente") + Z(t.NossoNumero, 14, "NossoNumero") +
               t.CalcularDigitoNossoNumero() + "8";
    }

    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // Both parts are printed as stored, without filling, so the length follows the data.
        AAgenciaCodigoCedente = Conta(t).CodigoAgencia + "/" + t.Cedente->CodigoCedente;
        // Own number 42 with digit 7 prints as twelve blanks followed by "42-7", while the bar
        // code carries the same number filled to fourteen by Z.
        ANossoNumero = BrancosEsquerda(t.NossoNumero, 14, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = BrancosDireita(t.Carteira, 3, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

} // namespace

// Must run before these banks are looked up, since their classes are not visible outside this
// source file.
void RegistrarRegrasSegundoDigito() {
    // In the order the bank modules register.
    RegisterBankRule<TBolBanco453>("TBolBanco453");
    RegisterBankRule<TBolBanco422>("TBolBanco422");
    RegisterBankRule<TBolBanco479>("TBolBanco479");
    RegisterBankRule<TBolBanco409>("TBolBanco409");
    // The name has to match the bank code, here 347, because the lookup appends the code to
    // "TBolBanco". The position in this list matters only for the order reported, not for finding
    // the rule.
    RegisterBankRule<TBolBanco347>("TBolBanco347");
}

} // namespace qk::bank_slip::banks
