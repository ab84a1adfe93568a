// Bank rules of Bradesco (237) and HSBC (399).
//
// Bradesco's rules branch on the correspondent bank through which the slip is
// issued (320, 422, 229/707) and on the account's own-number rule; HSBC's on
// whether the title is registered and on the correspondent 637. Neither bank
// exchanges files: Bradesco builds none without a word, HSBC refuses.
#include <algorithm>
#include <string>
#include <vector>

#include "bank_slip/banks/cnab_record.h"
#include "bank_slip/banks/grupos.h"
#include "bank_slip/banks/regra_banco.h"
#include "bank_slip/core/bank_rule.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {

using cnab::Z;
using cnab::ZCorte;

// The two-digit year of the clock, for the own numbers issued through Banco Safra (422).
std::string AnoAtual() { return qk::FormatDateTime("yy", qk::Now()); }

// ---------------------------------------------------------------------------
// Bradesco
// ---------------------------------------------------------------------------

constexpr const char* kCorrespondente320 = "320";
constexpr const char* kCorrespondente422 = "422";
constexpr const char* kCorrespondente229 = "229";
constexpr const char* kCorrespondente707 = "707";

constexpr ImpressaoBoleto kImpressao237{};

class TBolBanco237 final : public banks::RegraBanco {
public:
    TBolBanco237() : RegraBanco(kTodasOperacoes, kImpressao237) {}

    // Issued through the correspondent 229 or 707, the slip prints the bank code with that
    // correspondent's digit and the bare payment-place caption.
    void AjustarImpressao(ImpressaoBoleto& impressao, const TBolTitulo& ATitulo) const override {
        const std::string& corr = ATitulo.Cedente->ContaBancaria->BancoCorrespondente;
        if (corr == kCorrespondente229) impressao.codigoImpresso = "237-2";
        else if (corr == kCorrespondente707) impressao.codigoImpresso = "237-4";
        else return;
        impressao.localPagamento = "Local de Pagamento";
    }

    std::string GetNomeBanco() override { return "BRADESCO S.A."; }

    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override {
        const TBolContaBancaria& conta = ATitulo.Cedente->ContaBancaria;
        const std::string carteira = Z(ATitulo.Carteira, 2, "Carteira");
        std::string numero;
        if (conta.BancoCorrespondente == kCorrespondente320) {
            numero = carteira + ZCorte(conta.CodigoAgenciaCorrespondente, 2) + Z(ATitulo.NossoNumero, 9, "Nosso número");
        } else if (conta.BancoCorrespondente == kCorrespondente422) {
            const std::string nn8 = Z(ATitulo.NossoNumero, 8, "Nosso número");
            numero = carteira + AnoAtual() + nn8 + CalcularDVModulo11Variante(nn8, 9, false);
        } else {
            numero = carteira + Z(ATitulo.NossoNumero, 11, "Nosso número");
        }
        const int r = int(qk::StrToInt(CalcularDVModulo11(numero, 7, true)));
        if (r == 0) return "0";
        if (r == 1) return "P";
        return std::to_string(11 - r);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) override {
        const TBolContaBancaria& conta = ATitulo.Cedente->ContaBancaria;
        const std::string inicio = Z(conta.CodigoAgencia, 4, "Agência") + Z(ATitulo.Carteira, 2, "Carteira");
        const std::string& corr = conta.BancoCorrespondente;
        if (corr == kCorrespondente229 || corr == kCorrespondente707)
            return inicio + Z(ATitulo.NossoNumero, 11, "Nosso número") +
                   Z(ATitulo.Cedente->CodigoCedente, 7, "Código do cedente") + "0";
        if (corr == kCorrespondente422) {
            const std::string nn8 = Z(ATitulo.NossoNumero, 8, "Nosso número");
            return inicio + AnoAtual() + nn8 + CalcularDVModulo11Variante(nn8, 9, false) +
                   Z(conta.NumeroConta, 7, "Conta") + "0";
        }
        // No correspondent, and every other one (320 included).
        return inicio + Z(ATitulo.NossoNumero, 11, "Nosso número") + Z(conta.NumeroConta, 7, "Conta") + "0";
    }

    void FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        const TBolCedente& cedente = ATitulo.Cedente;
        const TBolContaBancaria& conta = cedente.ContaBancaria;
        const int tamanhoCedente = std::max<int>(7, int(qk::Utf8Length(cedente.CodigoCedente)));
        AAgenciaCodigoCedente = Z(conta.CodigoAgencia, 4, "Agência") + "-" + conta.DigitoAgencia + "/" +
                                Z(cedente.CodigoCedente, tamanhoCedente, "Código do cedente") + "-" +
                                cedente.DigitoCodigoCedente;
        const std::string digito = CalcularDigitoNossoNumero(ATitulo);
        if (conta.BancoCorrespondente.empty() && conta.NossoNumeroRegraPadrao == 1) {
            // Portfolio / first four digits / last seven digits of the own number.
            ANossoNumero = Z(ATitulo.Carteira, 3, "Carteira") + "/" + ZCorte(qk::Utf8Copy(ATitulo.NossoNumero, 1, 4), 4) +
                           "/" + ZCorte(ATitulo.NossoNumero, 7) + "-" + digito;
            ACarteira = Z(ATitulo.Carteira, 3, "Carteira");
            AEspecieDocumento = "DM";
            if (!qk::Trim(conta.UsoBanco).empty()) AUsoBanco = ZCorte(conta.UsoBanco, 7);
        } else if (conta.BancoCorrespondente == kCorrespondente422) {
            ANossoNumero = Z(ATitulo.Carteira, 2, "Carteira") + "/" + AnoAtual() +
                           Z(ATitulo.NossoNumero, 8, "Nosso número") +
                           CalcularDVModulo11Variante(ATitulo.NossoNumero, 9, false) + "-" + digito;
            ACarteira = Z(ATitulo.Carteira, 2, "Carteira");
            AEspecieDocumento = "DM";
            const std::string uso = qk::Trim(conta.UsoBanco);
            AUsoBanco = uso.empty() ? std::string("CIP130") : uso;
        } else {
            ANossoNumero = Z(ATitulo.Carteira, 2, "Carteira") + "/" + Z(ATitulo.NossoNumero, 11, "Nosso número") + "-" +
                           digito;
            ACarteira = Z(ATitulo.Carteira, 2, "Carteira");
            AEspecieDocumento = "DM";
            AUsoBanco = conta.UsoBanco;
        }
    }

    // Bradesco exchanges no files: nothing is built or read, without a message.
    std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca&) override { return nullptr; }
    bool GerarRemessa(TBolCobranca&, std::vector<std::string>&) override { return false; }
    bool LerRetorno(TBolCobranca&, const LinhasRetorno&) override { return false; }
};

// ---------------------------------------------------------------------------
// HSBC
// ---------------------------------------------------------------------------

constexpr const char* kCorrespondente637 = "637";

// The bank-name label keeps the name over the logo; the agency box starts as the beneficiary code.
constexpr ImpressaoBoleto kImpressao399{
    .logo = {"HSBC", 0xffdb0011},
    .logoNaFrente = false,
    .nomeSobreOLogo = true,
    .localPagamento = "Local de Pagamento (Pagar preferencialmente em agência do HSBC)",
    .moeda = "REAL",
    .especieDocumento = "PD",
    .agenciaSoCodigoCedente = true};

class TBolBanco399 final : public banks::RegraBanco {
public:
    TBolBanco399() : RegraBanco(kTodasOperacoes, kImpressao399) {}

    // A title without registration prints on the form of collection without registration, with
    // no write-off code.
    void AjustarImpressao(ImpressaoBoleto& impressao, const TBolTitulo& ATitulo) const override {
        if (ATitulo.CobrancaRegistrada != 0) return;
        impressao.formulario = "TBoletoSemRegistro";
        impressao.codigoBaixa = false;
    }

    std::string GetNomeBanco() override { return "HSBC"; }

    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override {
        if (ATitulo.CobrancaRegistrada != 0) return DigitoRegistrada(ATitulo);
        return CalcularDVModulo11(ATitulo.NossoNumero, 9, false);
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) override {
        const TBolContaBancaria& conta = ATitulo.Cedente->ContaBancaria;
        if (ATitulo.CobrancaRegistrada != 0)
            return Z(ATitulo.NossoNumero, 10, "Nosso número") + DigitoRegistrada(ATitulo) +
                   Z(conta.CodigoAgencia, 4, "Agência") + ParteConta(conta) + "001";
        // Not registered: the own number without its last three characters.
        const std::string& nn = ATitulo.NossoNumero;
        const size_t tamanho = qk::Utf8Length(nn);
        const std::string semFinal = tamanho > 3 ? qk::Utf8Copy(nn, 1, tamanho - 3) : std::string();
        return Z(ATitulo.Cedente->CodigoCedente, 7, "Código do cedente") + Z(semFinal, 13, "Nosso número") +
               Z(ATitulo.DataJuliana, 4, "Data juliana") + "2";
    }

    void FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        AEspecieDocumento.clear();
        if (ATitulo.CobrancaRegistrada != 1) return;
        const TBolContaBancaria& conta = ATitulo.Cedente->ContaBancaria;
        AAgenciaCodigoCedente = Z(conta.CodigoAgencia, 4, "Agência") + "/" + ParteContaImpressa(conta);
        ANossoNumero = Z(ATitulo.NossoNumero, 10, "Nosso número") + "-" + CalcularDigitoNossoNumero(ATitulo);
        AUsoBanco = qk::Trim(conta.UsoBanco);
        (void)ACarteira;   // the portfolio box keeps what the slip put in it
    }

    std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca&) override {
        RemessaIndisponivel("399", "HSBC");
    }
    bool GerarRemessa(TBolCobranca&, std::vector<std::string>&) override { RemessaIndisponivel("399", "HSBC"); }
    bool LerRetorno(TBolCobranca&, const LinhasRetorno&) override { RetornoIndisponivel("399", "HSBC"); }

    // Julian date of a day as HSBC writes it: the day of the year (three digits)
    // followed by the last digit of the year (17/12/2026 -> 3516).
    static int DataJuliano(TDateTime DT) {
        int ano = 0, mes = 0, dia = 0;
        qk::DecodeDate(DT, ano, mes, dia);
        const int diaDoAno = int(qk::EncodeDate(ano, mes, dia) - qk::EncodeDate(ano, 1, 1)) + 1;
        return diaDoAno * 10 + ano % 10;
    }

private:
    static std::string DigitoRegistrada(const TBolTitulo& t) {
        return CalcularDVModulo11(Z(t.NossoNumero, 10, "Nosso número"), 7, false);
    }

    // Account part of the free field: account and its digit in seven positions.
    static std::string ParteConta(const TBolContaBancaria& conta) {
        if (conta.BancoCorrespondente == kCorrespondente637) {
            if (qk::Utf8Length(conta.DigitoConta) == 1) return Z(conta.NumeroConta, 6, "Conta") + conta.DigitoConta;
            return Z(conta.NumeroConta, 5, "Conta") + conta.DigitoConta;
        }
        return Z(conta.NumeroConta, 5, "Conta") + Z(conta.DigitoConta, 2, "Dígito da conta");
    }

    // The printed account: as the free field's part, with "-" before the digit; the
    // correspondent 637 with a digit of another length prints the digit zero-filled to 2.
    static std::string ParteContaImpressa(const TBolContaBancaria& conta) {
        if (conta.BancoCorrespondente == kCorrespondente637 && qk::Utf8Length(conta.DigitoConta) == 1)
            return Z(conta.NumeroConta, 6, "Conta") + "-" + conta.DigitoConta;
        return Z(conta.NumeroConta, 5, "Conta") + "-" + Z(conta.DigitoConta, 2, "Dígito da conta");
    }
};

} // namespace

// The Julian-date helper of HSBC, for callers that fill TBolTitulo::DataJuliana.
int DataJulianoHsbc(TDateTime DT);
int DataJulianoHsbc(TDateTime DT) { return TBolBanco399::DataJuliano(DT); }

void RegistrarBancos237_399() {
    RegisterBankRule<TBolBanco237>("TBolBanco237");
    RegisterBankRule<TBolBanco399>("TBolBanco399");
}

} // namespace qk::bank_slip::banks
