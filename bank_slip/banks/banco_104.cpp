// Caixa Econômica Federal (104): slip operations, choice of the remittance
// layout and the CNAB 400 remittance file.
#include "bank_slip/banks/banco_104.h"

#include <string>
#include <vector>

#include "bank_slip/banks/blocos_cnab.h"
#include "bank_slip/banks/cnab_record.h"
#include "bank_slip/banks/registros_104.h"
#include "bank_slip/banks/registros_cnab400.h"
#include "bank_slip/banks/grupos.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

using cnab::A;
using cnab::Z;

namespace {

// Ties a kind of document to both of its bank texts in one row, so the printed abbreviation and
// the file code cannot get out of step.
struct EspecieCaixa {
    TEspecieDocumento especie;
    const char* abreviatura;   // printed on the slip
    const char* codigo240;     // kind code of the CNAB 240 segment P
};
// The search goes by the enum value, so the order of the rows is free as long as a kind appears
// once.
constexpr EspecieCaixa kEspecies[] = {
    {edApoliceSeguro, "AP", "20"},
    {edCheque, "CH", "01"},
    {edDuplicataMercantil, "DM", "02"},
    {edDuplicataMercantialIndicacao, "DMI", "03"},
    {edDuplicataRural, "DR", "06"},
    {edDuplicataServico, "DS", "04"},
    {edDuplicataServicoIndicacao, "DSI", "05"},
    {edFatura, "FAT", "18"},
    {edLetraCambio, "LC", "07"},
    {edMensalidadeEscolar, "ME", "21"},
    {edNotaCreditoComercial, "NCC", "08"},
    {edNotaCreditoExportacao, "NCE", "09"},
    {edNotaCreditoIndustrial, "NCI", "10"},
    {edNotaCreditoRural, "NCR", "11"},
    {edNotaDebito, "ND", "19"},
    {edNotaPromissoria, "NP", "12"},
    {edNotaPromissoriaRural, "NPR", "13"},
    {edNotaSeguro, "NS", "16"},
    {edParcelaConsorcio, "PC", "22"},
    {edRecibo, "RC", "17"},
    {edTriplicataMercantil, "TM", "14"},
    {edTriplicataServico, "TS", "15"},
};

// The pointer aims into the constexpr table and stays valid for the whole program. Both callers
// must handle nullptr, and each puts its own fallback in its place.
const EspecieCaixa* BuscarEspecie(TEspecieDocumento e) {
    for (const auto& k : kEspecies)
        if (k.especie == e) return &k;
    return nullptr;
}

// Registration kind of a party in the CNAB 400 file.
const char* TipoInscricao400(TTipoInscricao t) {
    // Whatever is neither a natural nor a legal person becomes "03". The CNAB 240 records use
    // one-digit codes instead, so these texts cannot be shared with them.
    switch (t) {
    case tiPessoaFisica: return "01";
    case tiPessoaJuridica: return "02";
    default: return "03";
    }
}

std::string DataDDMMAA(TDateTime d) { return qk::FormatDateTime("ddmmyy", d); }

// The instruction lines as one text, each line ended by CR LF.
std::string TextoInstrucoes(const std::vector<std::string>& linhas) {
    // The last line gets its CR LF too: "A" and "B" give "A\r\nB\r\n". Without lines the text is
    // empty.
    std::string texto;
    for (const auto& l : linhas) texto += l + "\r\n";
    return texto;
}

} // namespace

const char* AbreviaturaEspecieCaixa(TEspecieDocumento e) {
    const EspecieCaixa* k = BuscarEspecie(e);
    return k ? k->abreviatura : "";
}

const char* CodigoEspecieCaixa240(TEspecieDocumento e) {
    const EspecieCaixa* k = BuscarEspecie(e);
    return k ? k->codigo240 : "99";
}

std::string DigitoAgenciaContaCaixa(const TBolContaBancaria& conta) {
    // The digit is computed over 5 + 12 = 17 digits. The stored DigitoAgencia and DigitoConta take
    // no part in it.
    return CalcularDVModulo11(Z(conta.CodigoAgencia, 5, "Agência") + Z(conta.NumeroConta, 12, "Conta"), 9, false);
}

std::string NossoNumeroRemessaCaixa(const TBolTitulo& t, int n) {
    // Z comes first so that the length check sees the whole number before ZCorte drops its leading
    // digits. With 14000000012345678, n = 10 gives 0012345678 and n = 11 gives 00012345678; the
    // leading 14 is lost in both.
    return cnab::ZCorte(Z(t.NossoNumero, 17, "Nosso número"), n);
}

// ---------------------------------------------------------------------------
// Slip operations
// ---------------------------------------------------------------------------

std::string TBolBanco104::CalcularDigitoNossoNumero(TBolTitulo& ATitulo) {
    // Covers all 17 digits, including those that the remittance layouts cut off, so the slip and
    // the CNAB 400 detail carry the same digit.
    return CalcularDVModulo11(Z(ATitulo.NossoNumero, 17, "Nosso número"), 9, false);
}

std::string TBolBanco104::GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) {
    const TBolCedente& cedente = ATitulo.Cedente;
    // Both forms fill seven positions: a seven-digit code stands alone, a six-digit code is
    // followed by its own digit. The own number therefore starts at the same place in either case.
    const std::string beneficiario =
        cedente.Cedente7posicoes
            ? Z(cedente.CodigoCedente, 7, "Código do cedente")
            : Z(cedente.CodigoCedente, 6, "Código do cedente") +
                  Z(cedente.DigitoCodigoCedente, 1, "Dígito do código do cedente");
    // The substr offsets below count from zero and rely on exactly 17 digits here. For
    // 14000000012345678 the pieces are 000, 1, 000, 4 and 012345678, joined as 00010004012345678.
    const std::string n = Z(ATitulo.NossoNumero, 17, "Nosso número");
    // Own number rearranged: 3-5, 1, 6-8, 2, 9-17.
    const std::string nosso = n.substr(2, 3) + n.substr(0, 1) + n.substr(5, 3) + n.substr(1, 1) + n.substr(8, 9);
    const std::string campo = beneficiario + nosso;
    // The closing digit covers the beneficiary and the rearranged number together, so it has to be
    // computed last. The lengths add up to 7 + 17 + 1 = 25.
    return campo + CalcularDVModulo11(campo, 9, false);
}

void TBolBanco104::FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                                  std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) {
    const TBolCedente& cedente = ATitulo.Cedente;
    const TBolContaBancaria& conta = cedente.ContaBancaria;
    // With a six-digit code the text looks like 1234/123456-7. DigitoCodigoCedente is appended as
    // stored, without padding.
    AAgenciaCodigoCedente = Z(conta.CodigoAgencia, 4, "Agência") + "/" +
                            Z(cedente.CodigoCedente, cedente.Cedente7posicoes ? 7 : 6, "Código do cedente") + "-" +
                            cedente.DigitoCodigoCedente;
    ANossoNumero = Z(ATitulo.NossoNumero, 17, "Nosso número") + "-" + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = A(ATitulo.Carteira, 2);
    AEspecieDocumento = AbreviaturaEspecieCaixa(ATitulo.EspecieDocumento);
    AUsoBanco = qk::Trim(conta.UsoBanco);
}

// ---------------------------------------------------------------------------
// Remittance: choice of layout
// ---------------------------------------------------------------------------

std::unique_ptr<EscritaRemessa> TBolBanco104::RemessaPorTitulo(const TBolCobranca& ACobranca) {
    switch (ACobranca.LayoutArquivo) {
    case laCNAB240: return RemessaCNAB240(ACobranca);
    case laCNAB400: return RemessaCNAB400(ACobranca);
    default: return nullptr;
    }
}

bool TBolBanco104::GerarRemessa(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) {
    // The temporary that owns the writer lives until the end of this statement, so the raw pointer
    // stays valid during the whole call. It is null for a layout without a writer.
    return EscreverRemessa(RemessaPorTitulo(ACobranca).get(), ACobranca, Remessa);
}

bool TBolBanco104::GerarRemessaCNAB400(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) {
    // Writes CNAB 400 whatever LayoutArquivo says, since the choice in RemessaPorTitulo is
    // bypassed.
    return EscreverRemessa(RemessaCNAB400(ACobranca).get(), ACobranca, Remessa);
}

// ---------------------------------------------------------------------------
// CNAB 400 remittance: header, one detail per title, trailer
// ---------------------------------------------------------------------------

namespace {

// Writes the file as titles arrive: Titulo once for each title, then Terminar once. The header
// takes its beneficiary from the first title, so it cannot be written earlier. Sequence numbers
// come from titulos_: with three titles the details are 2, 3 and 4 and the trailer is 5.
class Remessa104Cnab400 final : public EscritaRemessa {
public:
    explicit Remessa104Cnab400(const TBolCobranca& c) : lote_(c) {}

    void Titulo(TBolTitulo& t, std::vector<std::string>& Remessa) override {
        if (titulos_ == 0) Remessa.push_back(Header(t.Cedente));
        Remessa.push_back(Detalhe(t, titulos_ + 2));
        // Raised only after the detail is in the output, because the header test and the sequence
        // number both read the old value.
        ++titulos_;
    }

    bool Terminar(std::vector<std::string>& Remessa) override {
        // Without a title there is no header either, so the file would consist of a lone trailer.
        if (titulos_ == 0) throw qk::Exception("Não há títulos para gerar remessa");
        Remessa.push_back(cnab::Trailer400(titulos_ + 2));
        return true;
    }

private:
    std::string Header(const TBolCedente& cedente) const {
        // The record table is used in two ways, as a template argument for the shared blocks and
        // as a lookup by field name. The first needs an object with static storage, hence the
        // constexpr reference.
        constexpr const auto& H = caixa::kHeader400;
        CnabRecord r(H);
        cnab::IdentificacaoRemessa400<H>(r, cedente)
            .Campo(H["Data de gravação"], DataDDMMAA(lote_.DataArquivo))
            .Numero(H["Número do arquivo"], lote_.NumeroArquivo);
        return r.Linha();
    }

    std::string Detalhe(TBolTitulo& t, int sequencia) {
        constexpr const auto& D = caixa::kDetalheRemessa400;
        const TBolCedente& cedente = t.Cedente;
        const TBolContaBancaria& conta = cedente.ContaBancaria;
        // Checked on each title, because each one brings its own beneficiary and account. ZCorte
        // brings the code to three characters so that it can be compared with kCodigo.
        if (cnab::ZCorte(conta.Banco.Codigo(), 3) != TBolBanco104::kCodigo)
            throw qk::Exception(
                Formatar("Titulo não pertence ao banco %s - %s", {TBolBanco104::kCodigo, TBolBanco104::kNome}));
        CnabRecord r(D);
        // SeuNumero fills two fields, "Uso da empresa" and "Número do documento"; the CNAB 400
        // return reader takes it back from the first. The own number is cut to the field's width,
        // while its check digit still comes from the full 17 digits.
        cnab::BlocoCedente400<D>(r, cedente, TipoInscricao400(cedente.TipoInscricao))
            .A(D["Uso da empresa"], t.SeuNumero)
            .Campo(D["Nosso número"], NossoNumeroRemessaCaixa(t, D["Nosso número"].tamanho))
            .Z(D["Dígito do nosso número"], regra_.CalcularDigitoNossoNumero(t))
            .A(D["Mensagem"], TextoInstrucoes(t.Instrucoes))
            .Z(D["Carteira"], t.Carteira)
            .A(D["Número do documento"], t.SeuNumero)
            .Campo(D["Vencimento"], DataDDMMAA(t.DataVencimento))
            .Centavos(D["Valor do documento"], t.ValorDocumento)
            .Campo(D["Banco cobrador"], cnab::ZCorte(conta.Banco.Codigo(), 3))
            .Campo(D["Data de emissão"], DataDDMMAA(t.DataDocumento));
        cnab::BlocoSacado<D>(r, t.Sacado, TipoInscricao400(t.Sacado->TipoInscricao))
            .Numero(D["Número sequencial"], sequencia);
        return r.Linha();
    }

    // Held by reference, so the batch must outlive the writer that RemessaCNAB400 returns.
    const TBolCobranca& lote_;
    TBolBanco104 regra_;   // the own number's check digit
    int titulos_ = 0;
};

} // namespace

std::unique_ptr<EscritaRemessa> TBolBanco104::RemessaCNAB400(const TBolCobranca& ACobranca) {
    return std::make_unique<Remessa104Cnab400>(ACobranca);
}

// Registration happens on this call and not through a static initialiser, so it has to run before
// the rule is looked up by name.
void RegistrarBanco104() { RegisterBankRule<TBolBanco104>("TBolBanco104"); }

} // namespace qk::bank_slip::banks
