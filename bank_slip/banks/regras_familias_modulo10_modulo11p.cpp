// Bank rules of the modulo-10 family (ABC do Brasil 246, Banco Original 212, Banco Pine 643,
// Banco Fibra 224, Banco Industrial do Brasil 604, ASA 594) and of the modulo-11 "P" family
// (QI 329, UY3 457, Finaxis 094, BMP 274). Within a family only the printed fields differ.
#include "bank_slip/banks/familias.h"
#include "bank_slip/banks/grupos.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {


// Designated initializers have to follow the order in which the fields are declared, so a field
// added to one of these entries must be placed accordingly; a field left out keeps its default.
const DadosBanco kBanco246{"246", "ABC do Brasil", Arquivos::Recusa,
        {.logo = {"ABC Brasil", 0xff00335f}}};
const DadosBanco kBanco212{"212", " Banco Original S/A", Arquivos::Recusa,
        {.logo = {"Original", 0xff00a651}}};
const DadosBanco kBanco643{"643", "Banco Pine S/A", Arquivos::Recusa,
        {.logo = {"Pine", 0xff00416a}}};
const DadosBanco kBanco224{"224", "BANCO FIBRA", Arquivos::Falso,
        {.logo = {"Fibra", 0xff005a9c}}};
const DadosBanco kBanco604{"604", "BANCO INDUSTRIAL DO BRASIL", Arquivos::Recusa,
        {.logo = {"Industrial", 0xff00467f}}};
// Has no .logo entry, unlike the other banks in this table; it gives a printed name with its own
// placement instead.
const DadosBanco kBanco594{"594", "ASA SCD.", Arquivos::Recusa,
        {.nomeImpresso = "ASA", .topoNome = {5, 4, 1, 5}, .pontosNome = 19}};
const DadosBanco kBanco329{"329", "QI SCD", Arquivos::Falso,
        {.logo = {"QI SCD", 0xff5b2c83},
         .localPagamento = "Local de Pagamento",
         .codigoImpresso = "329-8",
         .instrucoesDoTituloAntes = true}};
const DadosBanco kBanco457{"457", "UY3", Arquivos::Falso,
        {.logo = {"UY3", 0xff222222}}};
const DadosBanco kBanco094{"094", "Banco FINAXIS", Arquivos::Falso,
        {.logo = {"Finaxis", 0xff0e4c92}}};
const DadosBanco kBanco274{"274", "Banco BMP", Arquivos::Falso,
        {.logo = {"BMP", 0xff0d2c54}}};

// The callers below read what they need within one expression and do not keep the reference.
const TBolContaBancaria& Conta(const TBolTitulo& t) { return t.Cedente->ContaBancaria; }
// Three-digit portfolio for the modulo-10 slips and also for the slip of 329, whose free field
// takes the two-digit form from Carteira2. The two widths are therefore not interchangeable within
// one bank.
std::string Carteira3(const TBolTitulo& t) { return Z(t.Carteira, 3, "Carteira"); }
std::string Carteira2(const TBolTitulo& t) { return Z(t.Carteira, 2, "Carteira"); }
std::string Nosso10(const TBolTitulo& t) { return Z(t.NossoNumero, 10, "NossoNumero"); }
std::string DigitoAgencia1(const TBolTitulo& t) { return Z(Conta(t).DigitoAgencia, 1, "DigitoAgencia"); }
// UsoBanco fitted to 7 digits, or the caller's text when the account has none.
void UsoBanco7(const TBolTitulo& t, std::string& AUsoBanco) {
    // The test is on the trimmed text, so an account field holding blanks alone counts as empty
    // and AUsoBanco stays as the caller passed it. The overrides that assign AUsoBanco directly
    // replace the caller's text even with an empty one.
    if (!qk::Trim(Conta(t).UsoBanco).empty()) AUsoBanco = Z(Conta(t).UsoBanco, 7, "UsoBanco");
}

// The slip of 594 and 329: agency/code of at least 7 digits-digit, own number of 11 digits-digit,
// portfolio of 3 digits.
void FormatarBoletoCodigo7Nosso11(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                  std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) {
    // Agency 1234, code 0000567 and digit 8 give "1234/0000567-8". A code longer than seven digits
    // keeps its length, so this text has no fixed width.
    AAgenciaCodigoCedente = Agencia(t) + "/" + ZMin7(t.Cedente->CodigoCedente) + "-" + t.Cedente->DigitoCodigoCedente;
    // The digit comes from the title, not from a calculation here, which lets one helper serve 594
    // from the modulo-10 family and 329 from the modulo-11 family.
    ANossoNumero = Z(Primeiros(t.NossoNumero, 11, "NossoNumero"), 11, "NossoNumero") + "-" +
                   t.CalcularDigitoNossoNumero();
    ACarteira = Carteira3(t);
    AEspecieDocumento = "DM";
    UsoBanco7(t, AUsoBanco);
}

// ---------------------------------------------------------------------------------------------
// Modulo-10 family.

// 246 and 212: the same slip; the beneficiary box shows the agency with five digits.
class ModeloAbcOriginal : public FamiliaModulo10 {
public:
    using FamiliaModulo10::FamiliaModulo10;
    // Fills the five output strings; the title is the only source, and nothing is returned.
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // The code and its digit are joined without a separator: agency 1234, code 12345678 and
        // digit 9 give "01234/123456789".
        AAgenciaCodigoCedente = Z(Conta(t).CodigoAgencia, 5, "CodigoAgencia") + "/" +
                                Z(t.Cedente->CodigoCedente, 8, "CodigoCedente") + t.Cedente->DigitoCodigoCedente;
        // The agency part is again five characters long but built differently from the box above:
        // four digits plus the agency's check digit. Agency 1234 with digit 5 is "01234" there and
        // "12345" here, so portfolio 109, own number 0000000042 and digit 7 print as
        // "12345/109/0000000042-7".
        ANossoNumero = Agencia(t) + DigitoAgencia1(t) + "/" + Carteira3(t) + "/" + Nosso10(t) + "-" +
                       t.CalcularDigitoNossoNumero();
        ACarteira = Carteira3(t);
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

// Differs from 212 only in the data block handed to the base; a change to the shared slip reaches
// both banks.
class TBolBanco246 final : public ModeloAbcOriginal {
public:
    TBolBanco246() : ModeloAbcOriginal(kBanco246) {}
};

class TBolBanco212 final : public ModeloAbcOriginal {
public:
    TBolBanco212() : ModeloAbcOriginal(kBanco212) {}
};

// 643 writes the own-number digit right after the ten digits.
class TBolBanco643 final : public FamiliaModulo10 {
public:
    TBolBanco643() : FamiliaModulo10(kBanco643) {}
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // The beneficiary code is printed without its check digit, unlike the other slips of this
        // family.
        AAgenciaCodigoCedente = Agencia(t) + "/" + Z(t.Cedente->CodigoCedente, 7, "CodigoCedente");
        // With no dash the digit reads as an eleventh digit: agency 1234, portfolio 109, own
        // number 0000000042 and digit 7 give "1234/109/00000000427".
        ANossoNumero = Agencia(t) + "/" + Carteira3(t) + "/" + Nosso10(t) + t.CalcularDigitoNossoNumero();
        ACarteira = Carteira3(t);
        AEspecieDocumento = "DM";
        // Copied as stored, blanks included, whereas 246, 212 and 604 trim it.
        AUsoBanco = Conta(t).UsoBanco;
    }
};

class TBolBanco224 final : public FamiliaModulo10 {
public:
    TBolBanco224() : FamiliaModulo10(kBanco224) {}
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // Nine digits of code followed directly by its digit, so code 123456789 with digit 0 ends
        // in "1234567890".
        AAgenciaCodigoCedente =
            Agencia(t) + "/" + Z(t.Cedente->CodigoCedente, 9, "CodigoCedente") + t.Cedente->DigitoCodigoCedente;
        ANossoNumero = Agencia(t) + "/" + Carteira3(t) + "/" + Nosso10(t) + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Carteira3(t);
        AEspecieDocumento = "DM";
        AUsoBanco = Conta(t).UsoBanco;
    }
};

class TBolBanco604 final : public FamiliaModulo10 {
public:
    TBolBanco604() : FamiliaModulo10(kBanco604) {}
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // Here the agency's check digit belongs to the beneficiary box too, and the code's digit
        // is fitted to one position, where 246 and 212 append it as stored.
        AAgenciaCodigoCedente = Agencia(t) + DigitoAgencia1(t) + "/" + Z(t.Cedente->CodigoCedente, 8, "CodigoCedente") +
                                Z(t.Cedente->DigitoCodigoCedente, 1, "DigitoCodigoCedente");
        ANossoNumero = Agencia(t) + DigitoAgencia1(t) + "/" + Carteira3(t) + "/" + Nosso10(t) + "-" +
                       t.CalcularDigitoNossoNumero();
        ACarteira = Carteira3(t);
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(Conta(t).UsoBanco);
    }
};

class TBolBanco594 final : public FamiliaModulo10 {
public:
    TBolBanco594() : FamiliaModulo10(kBanco594) {}
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // Only the layout is shared with 329; the data block and the base class remain those of
        // the modulo-10 family.
        FormatarBoletoCodigo7Nosso11(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
    }
};

// ---------------------------------------------------------------------------------------------
// Modulo-11 "P" family.

// 329, 457 and 274: own number of 11 digits; free field agency, portfolio, own number, account, "0".
class FamiliaModulo11Conta : public FamiliaModulo11P {
public:
    // The 11 is the own-number width that the free field below and the slips of 329, 457 and 274
    // repeat. Changing it in one place alone would let the digit, the bar code and the printed
    // number disagree.
    explicit FamiliaModulo11Conta(const DadosBanco& dados) : FamiliaModulo11P(dados, 11) {}
    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // The widths must add up to the 25 positions of the standard free field: 4 + 2 + 11 + 7 +
        // 1. The own-number digit is not part of it and appears on the slip alone.
        return Agencia(t) + Carteira2(t) + Z(t.NossoNumero, 11, "NossoNumero") + Z(Conta(t).NumeroConta, 7, "NumeroConta") +
               "0";
    }
};

class TBolBanco329 final : public FamiliaModulo11Conta {
public:
    TBolBanco329() : FamiliaModulo11Conta(kBanco329) {}
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        FormatarBoletoCodigo7Nosso11(t, AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco);
    }
};

// 457 and 274: the same slip.
class ModeloUy3Bmp : public FamiliaModulo11Conta {
public:
    using FamiliaModulo11Conta::FamiliaModulo11Conta;
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        // Both check digits are appended as stored, each after a dash: agency 1234 with digit 5
        // and code 0000567 with digit 8 give "1234-5/0000567-8".
        AAgenciaCodigoCedente = Agencia(t) + "-" + Conta(t).DigitoAgencia + "/" + ZMin7(t.Cedente->CodigoCedente) + "-" +
                                t.Cedente->DigitoCodigoCedente;
        // The portfolio is printed in front of the number, in the same two-digit form the free
        // field uses: "09/00000000042-7".
        ANossoNumero = Carteira2(t) + "/" + Z(t.NossoNumero, 11, "NossoNumero") + "-" + t.CalcularDigitoNossoNumero();
        ACarteira = Carteira2(t);
        AEspecieDocumento = "DM";
        AUsoBanco = Conta(t).UsoBanco;
    }
};

class TBolBanco457 final : public ModeloUy3Bmp {
public:
    TBolBanco457() : ModeloUy3Bmp(kBanco457) {}
};

class TBolBanco274 final : public ModeloUy3Bmp {
public:
    TBolBanco274() : ModeloUy3Bmp(kBanco274) {}
};

// 094: own number of 10 digits; the free field starts with the beneficiary code.
class TBolBanco094 final : public FamiliaModulo11P {
public:
    // Ten digits instead of the eleven of the other modulo-11 banks here; the free field and the
    // slip below use the same width.
    TBolBanco094() : FamiliaModulo11P(kBanco094, 10) {}
    std::string GetCampoLivreCodigoBarra(TBolTitulo& t) override {
        // Again 25 positions, 12 + 10 + 2 + 1, but neither agency nor account number goes in: the
        // beneficiary code identifies the receiver, and the portfolio follows the own number
        // instead of preceding it.
        return Z(t.Cedente->CodigoCedente, 12, "CodigoCedente") + Nosso10(t) + Carteira2(t) + "3";
    }
    void FormatarBoleto(TBolTitulo& t, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AAgenciaCodigoCedente = Agencia(t) + "-" + Conta(t).DigitoAgencia + "/" + ZMin7(t.Cedente->CodigoCedente) + "-" +
                                t.Cedente->DigitoCodigoCedente;
        // No portfolio prefix here, unlike 457 and 274; the portfolio is shown in its own box
        // only.
        ANossoNumero = Z(Primeiros(t.NossoNumero, 10, "NossoNumero"), 10, "NossoNumero") + "-" +
                       t.CalcularDigitoNossoNumero();
        ACarteira = Carteira2(t);
        AEspecieDocumento = "DM";
        UsoBanco7(t, AUsoBanco);
    }
};

} // namespace

// The rule classes live in an unnamed namespace, so this function is how the rest of the program
// reaches them. It has to run before a rule is looked up by name.
void RegistrarRegrasFamiliasModulo10Modulo11P() {
    // In the order the bank modules register.
    RegisterBankRule<TBolBanco246>("TBolBanco246");
    // The text must be "TBolBanco" plus the three-digit bank code, because LocalizarRegra builds
    // that name from the code; a different spelling would leave the bank without a rule.
    RegisterBankRule<TBolBanco212>("TBolBanco212");
    RegisterBankRule<TBolBanco643>("TBolBanco643");
    RegisterBankRule<TBolBanco224>("TBolBanco224");
    RegisterBankRule<TBolBanco604>("TBolBanco604");
    RegisterBankRule<TBolBanco329>("TBolBanco329");
    RegisterBankRule<TBolBanco457>("TBolBanco457");
    RegisterBankRule<TBolBanco094>("TBolBanco094");
    RegisterBankRule<TBolBanco274>("TBolBanco274");
    // Comes last although it belongs to the modulo-10 family: this sequence is the one
    // RegisteredBankRules reports until OrdenarRegistro changes it, so sorting these lines would
    // alter that list.
    RegisterBankRule<TBolBanco594>("TBolBanco594");
}

} // namespace qk::bank_slip::banks
