// Bank rules of Banco Itaú (341) and Banco Indusval (653).
//
// Both banks exchange the same CNAB 400 remittance and return files, character
// for character; only the bank code and name they check and report differ. The
// slip rules (own-number digit, free field, printed boxes) are each bank's own.
#include <string>
#include <vector>

#include "bank_slip/banks/blocos_cnab.h"
#include "bank_slip/banks/cnab_record.h"
#include "bank_slip/banks/grupos.h"
#include "bank_slip/banks/regra_banco.h"
#include "bank_slip/banks/registros_cnab400.h"
#include "bank_slip/core/retorno_cnab.h"
#include "bank_slip/core/bank_rule.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {

using cnab::Z;

// ---------------------------------------------------------------------------
// Tables of the CNAB 400 files
// ---------------------------------------------------------------------------

struct CodigoOcorrenciaRemessa {
    // Matched against TBolTitulo::TipoOcorrencia when Detalhe writes a remittance line.
    TTipoOcorrencia tipo;
    const char* codigo;
};
// Detalhe scans this table for the title's occurrence. A type with no row has no remittance code,
// and Detalhe then throws instead of writing the line, so supporting a new command means adding a
// row here.
constexpr CodigoOcorrenciaRemessa kOcorrenciasRemessa[] = {
    {toRemessaRegistrar, "01"},
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaAlterarNumeroControle, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtesto, "18"},
    {toRemessaDispensarJuros, "47"},
};

// Pairs a document type with the two-character code written in "Espécie do título" of a remittance
// detail.
struct CodigoEspecieRemessa {
    TEspecieDocumento especie;
    const char* codigo;
};
// Several types may share one code: both kinds of duplicata mercantil go out as "01". The code
// alone therefore cannot bring back the exact type, and kEspeciesRetorno maps each number to a
// single one.
constexpr CodigoEspecieRemessa kEspeciesRemessa[] = {
    {edDuplicataMercantil, "01"},
    {edDuplicataMercantialIndicacao, "01"},
    {edNotaPromissoria, "02"},
    {edNotaPromissoriaRural, "02"},
    {edNotaSeguro, "03"},
    {edMensalidadeEscolar, "04"},
    {edRecibo, "05"},
    {edContrato, "06"},
    {edCosseguros, "07"},
    {edDuplicataServico, "08"},
    {edDuplicataServicoIndicacao, "08"},
    {edLetraCambio, "09"},
    {edNotaDebito, "13"},
};
// Detalhe starts from this code and keeps it when the document type has no row above, so an
// unlisted type is still sent, unlike an unlisted occurrence.
constexpr const char* kEspecieRemessaOutras = "99";

// Here the code is a number, not text: the return field goes through cnab::Inteiro first, so "06"
// is looked up as 6.
struct OcorrenciaRetorno {
    int codigo;
    TTipoOcorrencia tipo;
};
// Many bank codes fold into one type: 6 and 8 both become toRetornoLiquidado, and the whole run of
// fee codes becomes toRetornoDebitoTarifas. No code appears twice, so the order of the rows has no
// effect on the lookup; keep it so, because the first match wins.
constexpr OcorrenciaRetorno kOcorrenciasRetorno[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado},
    {8, toRetornoLiquidado},
    {9, toRetornoBaixado},
    {11, toRetornoTituloEmSer},
    {12, toRetornoAbatimentoConcedido},
    {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado},
    {16, toRetornoComandoRecusado},
    {17, toRetornoComandoRecusado},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {32, toRetornoProtestado},
    {34, toRetornoDespesasProtesto},
    {45, toRetornoDespesasProtesto},
    {35, toRetornoDespesasSustacaoProtesto},
    {46, toRetornoDespesasSustacaoProtesto},
    {26, toRetornoDebitoTarifas},
    {27, toRetornoDebitoTarifas},
    {28, toRetornoDebitoTarifas},
    {29, toRetornoDebitoTarifas},
    {30, toRetornoDebitoTarifas},
    {33, toRetornoDebitoTarifas},
    {36, toRetornoDebitoTarifas},
    {37, toRetornoDebitoTarifas},
    {38, toRetornoDebitoTarifas},
    {39, toRetornoDebitoTarifas},
    {40, toRetornoDebitoTarifas},
    {41, toRetornoDebitoTarifas},
    {42, toRetornoDebitoTarifas},
    {43, toRetornoDebitoTarifas},
    {44, toRetornoDebitoTarifas},
    {48, toRetornoDebitoTarifas},
    {51, toRetornoDebitoTarifas},
    {52, toRetornoDebitoTarifas},
    {53, toRetornoDebitoTarifas},
    {54, toRetornoDebitoTarifas},
    {55, toRetornoDebitoTarifas},
    {56, toRetornoDebitoTarifas},
};

// The return's counterpart of CodigoEspecieRemessa, keyed by number.
struct EspecieRetorno {
    int codigo;
    TEspecieDocumento especie;
};
// Where the remittance folds two types into one code, the plain type is chosen: a title sent as
// edDuplicataServicoIndicacao goes out as "08" and is read back as edDuplicataServico.
constexpr EspecieRetorno kEspeciesRetorno[] = {
    {1, edDuplicataMercantil}, {2, edNotaPromissoria}, {3, edNotaSeguro},   {4, edMensalidadeEscolar},
    {5, edRecibo},             {6, edContrato},        {7, edCosseguros},   {8, edDuplicataServico},
    {9, edLetraCambio},        {13, edNotaDebito},
};

// ---------------------------------------------------------------------------
// The records of the CNAB 400 files: the header, which the remittance writes and the return
// is read by, the remittance detail and the return detail (the trailer is registros_cnab400.h's).
// ---------------------------------------------------------------------------

constexpr cnab::Layout kHeader{400, {
    cnab::Fixo(1, 1, "Tipo de registro", "0"),
    cnab::Dado(2, 1, "Tipo de arquivo"),      // "1" remittance, "2" return
    cnab::Dado(3, 7, "Literal do arquivo"),   // "REMESSA", "RETORNO"
    cnab::Fixo(10, 2, "Código do serviço", "01"),
    cnab::Fixo(12, 15, "Literal do serviço", "COBRANCA       "),
    cnab::Dado(27, 4, "Agência"),
    cnab::Zeros(31, 2),
    cnab::Dado(33, 5, "Conta"),
    cnab::Dado(38, 1, "Dígito da conta"),
    cnab::Brancos(39, 8),
    cnab::Dado(47, 30, "Nome do cedente"),
    cnab::Dado(77, 3, "Banco"),
    cnab::Dado(80, 15, "Nome do banco"),
    cnab::Dado(95, 6, "Data de gravação"),
    cnab::Brancos(101, 8),
    cnab::Dado(109, 5, "Número do arquivo"),   // the return's; blank in the remittance
    cnab::Brancos(114, 281),
    cnab::Fixo(395, 6, "Número sequencial", "000001"),
}};

// Each entry gives a start position counted from 1 and a length, and the entries must join without
// gaps up to 400: "Agência" at 18 with 4 characters ends at 21, and the zeros start at 22. Detalhe
// looks fields up by their names, so renaming one here means renaming it there too.
constexpr cnab::Layout kDetalheRemessa{400, {
    cnab::Fixo(1, 1, "Tipo de registro", "1"),
    cnab::Dado(2, 2, "Tipo de inscrição do cedente"),
    cnab::Dado(4, 14, "CPF/CNPJ do cedente"),
    cnab::Dado(18, 4, "Agência"),
    cnab::Zeros(22, 2),
    cnab::Dado(24, 5, "Conta"),
    cnab::Dado(29, 1, "Dígito da conta"),
    cnab::Brancos(30, 8),
    cnab::Dado(38, 25, "Uso da empresa"),
    cnab::Dado(63, 8, "Nosso número"),
    cnab::Zeros(71, 13),
    cnab::Dado(84, 3, "Carteira"),
    cnab::Brancos(87, 21),
    cnab::Fixo(108, 1, "Código da carteira", "I"),
    cnab::Dado(109, 2, "Código de ocorrência"),
    cnab::Dado(111, 10, "Número do documento"),
    cnab::Dado(121, 6, "Vencimento"),
    cnab::Dado(127, 13, "Valor do documento"),
    cnab::Dado(140, 3, "Banco cobrador"),
    cnab::Zeros(143, 5, "Agência cobradora"),
    cnab::Dado(148, 2, "Espécie do título"),
    cnab::Dado(150, 1, "Aceite"),
    cnab::Dado(151, 6, "Data de emissão"),
    cnab::Brancos(157, 4),
    cnab::Dado(161, 13, "Valor de mora/juros"),
    cnab::Dado(174, 6, "Data do desconto"),
    cnab::Dado(180, 13, "Valor do desconto"),
    cnab::Dado(193, 13, "Valor do IOF"),
    cnab::Dado(206, 13, "Valor do abatimento"),
    cnab::Dado(219, 2, "Tipo de inscrição do sacado"),
    cnab::Dado(221, 14, "CPF/CNPJ do sacado"),
    cnab::Dado(235, 30, "Nome do sacado"),
    cnab::Brancos(265, 10),
    cnab::Dado(275, 40, "Endereço do sacado"),
    cnab::Dado(315, 12, "Bairro"),
    cnab::Dado(327, 8, "CEP"),
    cnab::Dado(335, 15, "Cidade"),
    cnab::Dado(350, 2, "UF"),
    cnab::Brancos(352, 43),
    cnab::Dado(395, 6, "Número sequencial"),
}};

// Not the remittance layout read backwards: "Carteira" starts at 83 here and at 84 there, and
// "Espécie do título" at 174 instead of 148. The Outro entries cover the stretches LerRetorno does
// not read, so to use one of them, split it into a Dado and keep the positions contiguous up to
// 400.
constexpr cnab::Layout kDetalheRetorno{400, {
    cnab::Dado(1, 1, "Tipo de registro"),   // "1" for a detail
    cnab::Dado(2, 2, "Tipo de inscrição do cedente"),
    cnab::Dado(4, 14, "CPF/CNPJ do cedente"),
    cnab::Dado(18, 4, "Agência"),
    cnab::Outro(22, 2),
    cnab::Dado(24, 5, "Conta"),
    cnab::Dado(29, 1, "Dígito da conta"),
    cnab::Outro(30, 8),
    cnab::Dado(38, 25, "Uso da empresa"),
    cnab::Dado(63, 8, "Nosso número"),
    cnab::Outro(71, 12),
    cnab::Dado(83, 3, "Carteira"),
    cnab::Outro(86, 23),
    cnab::Dado(109, 2, "Código de ocorrência"),
    cnab::Outro(111, 42),
    cnab::Dado(153, 13, "Valor do documento"),
    cnab::Outro(166, 8),
    cnab::Dado(174, 2, "Espécie do título"),
    cnab::Dado(176, 13, "Valor da tarifa"),
    cnab::Outro(189, 26),
    cnab::Dado(215, 13, "Valor do IOF"),
    cnab::Dado(228, 13, "Valor do abatimento"),
    cnab::Dado(241, 13, "Valor do desconto"),
    cnab::Outro(254, 13),
    cnab::Dado(267, 13, "Juros de mora"),
    cnab::Dado(280, 13, "Outros créditos"),
    cnab::Outro(293, 3),
    cnab::Dado(296, 6, "Data do crédito"),
    cnab::Outro(302, 23),
    cnab::Dado(325, 30, "Nome do sacado"),
    cnab::Outro(355, 46),
}};

// Used for both the beneficiary and the payer. Whatever is neither a natural person nor a company
// is written as "03".
const char* TipoInscricaoCnab400(TTipoInscricao t) {
    switch (t) {
    case tiPessoaFisica: return "01";
    case tiPessoaJuridica: return "02";
    default: return "03";
    }
}

// Reverses TipoInscricaoCnab400. The comparison is on the exact text, so "03", blanks and any
// other content give tiOutro.
TTipoInscricao TipoInscricaoDoRetorno(std::string_view codigo) {
    if (codigo == "01") return tiPessoaFisica;
    if (codigo == "02") return tiPessoaJuridica;
    return tiOutro;
}

// A code missing from the table is not an error: the title is still read and carries
// toRetornoOutrasOcorrencias.
TTipoOcorrencia OcorrenciaDoRetorno(int codigo) {
    for (const auto& o : kOcorrenciasRetorno)
        if (o.codigo == codigo) return o.tipo;
    return toRetornoOutrasOcorrencias;
}

// The blank test comes first, so an empty field never reaches the number conversion. "08" becomes
// 8 and gives edDuplicataServico; "99", which the remittance writes for other types, has no row
// and gives edOutros.
TEspecieDocumento EspecieDoRetorno(std::string_view campo) {
    if (qk::Trim(campo).empty()) return edOutros;
    const int codigo = cnab::Inteiro(campo);
    for (const auto& e : kEspeciesRetorno)
        if (e.codigo == codigo) return e.especie;
    return edOutros;
}

// Writes a date as six digits, so 17/12/2026 gives "171226". This is the writing direction;
// LerRetorno uses the qualified cnab::DataDDMMAA, which takes the field's text.
std::string DataDDMMAA(TDateTime d) { return qk::FormatDateTime("ddmmyy", d); }

// Agency (4), account (5), portfolio (3) and own number (8) of an Itaú title.
std::string CamposItau(const TBolTitulo& t) {
    // Agency 123, account 4567, portfolio 109 and own number 42 give "0123" + "04567" + "109" +
    // "00000042", twenty digits. The own-number check digit is computed over this string, so both
    // the order and the widths matter.
    const TBolContaBancaria& conta = t.Cedente->ContaBancaria;
    return Z(conta.CodigoAgencia, 4, "Agência") + Z(conta.NumeroConta, 5, "Conta") +
           Z(t.Carteira, 3, "Carteira") + Z(t.NossoNumero, 8, "Nosso número");
}

// ---------------------------------------------------------------------------
// The CNAB 400 files both banks share
// ---------------------------------------------------------------------------

class RegraCnab400Itau : public banks::RegraBanco {
public:
    // Only the pointers to codigo and nome are stored, not copies, so they must outlive the rule;
    // the derived classes pass string literals.
    RegraCnab400Itau(const char* codigo, const char* nome, const ImpressaoBoleto& impressao)
        : RegraBanco(kTodasOperacoes, impressao), codigo_(codigo), nome_(nome) {}

    std::string GetNomeBanco() override { return nome_; }
    std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca& ACobranca) override;
    // Builds the whole file with the same writer that RemessaPorTitulo hands out, so both ways
    // produce the same lines. The temporary unique_ptr lives until the end of the full expression,
    // which keeps the raw pointer valid for the whole call.
    bool GerarRemessa(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) override {
        return EscreverRemessa(RemessaPorTitulo(ACobranca).get(), ACobranca, Remessa);
    }
    bool LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) override;

    // This check and the two line builders below are public because RemessaCnab400Itau, a separate
    // class, calls them.
    void ConferirBanco(const TBolTitulo& t) const;
    std::string Header(const TBolCobranca& ACobranca, const TBolTitulo& primeiro) const;
    std::string Detalhe(const TBolTitulo& t, int sequencia) const;

protected:
    // Compared with the bank code of the titles and of the return header, and quoted in the error
    // messages.
    const char* codigo_;
    const char* nome_;
};

// The file: header from the first title, a detail per title, trailer.
class RemessaCnab400Itau final : public EscritaRemessa {
public:
    // Keeps references to the rule and to the batch, so both must stay alive until Terminar has
    // run.
    RemessaCnab400Itau(const RegraCnab400Itau& regra, const TBolCobranca& c) : regra_(regra), lote_(c) {}

    void Titulo(TBolTitulo& t, std::vector<std::string>& Remessa) override {
        // The header is written when the first title arrives, since the beneficiary's data comes
        // from that title and not from the batch.
        if (titulos_ == 0) {
            // The header takes the first title's beneficiary: refuse a foreign first title before using it.
            regra_.ConferirBanco(t);
            Remessa.push_back(regra_.Header(lote_, t));
        }
        // Runs for every title, so one from another bank in the middle of the batch stops the file
        // with an exception.
        regra_.ConferirBanco(t);
        Remessa.push_back(regra_.Detalhe(t, titulos_ + 2));
        // Incremented last, because both the header test and the sequence number above need the
        // count of titles already written.
        ++titulos_;
    }

    bool Terminar(std::vector<std::string>& Remessa) override {
        // Without a title no header was written either, so there is no file to close.
        if (titulos_ == 0)
            throw qk::Exception("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
        Remessa.push_back(cnab::Trailer400(titulos_ + 2));
        return true;
    }

private:
    const RegraCnab400Itau& regra_;
    const TBolCobranca& lote_;
    // Counts the details written; zero also means that the header has not been written yet.
    int titulos_ = 0;
};

// Both codes are brought to three characters before the comparison, so they are compared in the
// same form. A mismatch throws with this bank's code and name.
void RegraCnab400Itau::ConferirBanco(const TBolTitulo& t) const {
    if (cnab::ZCorte(t.Cedente->ContaBancaria->Banco.Codigo(), 3) != cnab::ZCorte(codigo_, 3))
        throw qk::Exception(Formatar("Titulo não pertence ao banco %s - %s", {codigo_, nome_}));
}

// Takes the beneficiary and the bank name from the first title, and only the file date from the
// batch.
std::string RegraCnab400Itau::Header(const TBolCobranca& ACobranca, const TBolTitulo& primeiro) const {
    const TBolCedente& cedente = primeiro.Cedente;
    CnabRecord r(kHeader);
    cnab::IdentificacaoRemessa400<kHeader>(r, cedente)
        .A(kHeader["Nome do banco"], cedente.ContaBancaria->Banco.Nome())
        .Campo(kHeader["Data de gravação"], DataDDMMAA(ACobranca.DataArquivo))
        .Brancos(kHeader["Número do arquivo"]);
    return r.Linha();
}

std::string RegraCnab400Itau::Detalhe(const TBolTitulo& t, int sequencia) const {
    // Stays null when no row matches, which is how a missing code is detected below. The loop has
    // no break, but each type appears once in the table, so there is at most one match.
    const char* ocorrencia = nullptr;
    for (const auto& o : kOcorrenciasRemessa)
        if (o.tipo == t.TipoOcorrencia) ocorrencia = o.codigo;
    // The return types are not in the table either, so a title just read by LerRetorno is refused
    // here until it is given a remittance occurrence. The message quotes both numbers so that the
    // title can be found in the batch.
    if (!ocorrencia)
        throw qk::Exception(Formatar("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                                     {qk::Excerpt(t.NossoNumero), qk::Excerpt(t.SeuNumero)}));
    const char* especie = kEspecieRemessaOutras;
    for (const auto& e : kEspeciesRemessa)
        if (e.especie == t.EspecieDocumento) especie = e.codigo;

    const TBolCedente& cedente = t.Cedente;
    const TBolContaBancaria& conta = cedente.ContaBancaria;
    // A constexpr reference to the namespace-scope layout can serve both for the field lookups and
    // as the template argument of the cnab blocks.
    constexpr const auto& D = kDetalheRemessa;
    CnabRecord r(D);
    // SeuNumero goes into "Uso da empresa", the field from which LerRetorno later restores it. A
    // discount date of 0 means there is none and is written as "000000", as formatting it would
    // produce a real-looking date. Any acceptance value other than adSim is written as "N".
    cnab::BlocoCedente400<D>(r, cedente, TipoInscricaoCnab400(cedente.TipoInscricao))
        .A(D["Uso da empresa"], t.SeuNumero)
        .Z(D["Nosso número"], t.NossoNumero)
        .Z(D["Carteira"], t.Carteira)
        .Campo(D["Código de ocorrência"], ocorrencia)
        .A(D["Número do documento"], t.NumeroDocumento)
        .Campo(D["Vencimento"], DataDDMMAA(t.DataVencimento))
        .Centavos(D["Valor do documento"], t.ValorDocumento)
        .Campo(D["Banco cobrador"], cnab::ZCorte(conta.Banco.Codigo(), 3))
        .Campo(D["Espécie do título"], especie)
        .Campo(D["Aceite"], t.AceiteDocumento == adSim ? "A" : "N")
        .Campo(D["Data de emissão"], DataDDMMAA(t.DataDocumento))
        .Centavos(D["Valor de mora/juros"], t.ValorMoraJuros)
        .Campo(D["Data do desconto"], t.DataDesconto == 0 ? std::string("000000") : DataDDMMAA(t.DataDesconto))
        .Centavos(D["Valor do desconto"], t.ValorDesconto)
        .Centavos(D["Valor do IOF"], t.ValorIOF)
        .Centavos(D["Valor do abatimento"], t.ValorAbatimento);
    cnab::BlocoSacado<D>(r, t.Sacado, TipoInscricaoCnab400(t.Sacado->TipoInscricao))
        .Numero(D["Número sequencial"], sequencia);
    return r.Linha();
}

// Each call makes a new writer that the caller owns. The title count lives in the writer, so the
// rule itself keeps no state between files; the rule and the batch are only borrowed.
std::unique_ptr<EscritaRemessa> RegraCnab400Itau::RemessaPorTitulo(const TBolCobranca& ACobranca) {
    return std::make_unique<RemessaCnab400Itau>(*this, ACobranca);
}

// Checks the header first, copies its data to the batch, then turns each detail line into a title.
// Empty input, a file that is not a return and a return of another bank all end in an exception.
bool RegraCnab400Itau::LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) {
    // Done before any check, so a refused file leaves the collection empty instead of holding the
    // titles of an earlier one.
    ACobranca.Titulos.Clear();
    if (Retorno.empty()) throw qk::Exception("O retorno está vazio. Não há dados para processar");

    const cnab::LinhaRetorno header(Retorno[0]);
    if (!MarcaRetorno400(Retorno[0]))
        throw qk::Exception(ACobranca.NomeArquivo + " não é um arquivo de retorno de cobrança");
    const std::string codigoBanco(header.Pos(kHeader["Banco"]));
    // One side is a std::string, so this compares the text and not the pointers. It must match
    // exactly, with no zero-filling as in ConferirBanco.
    if (codigoBanco != codigo_)
        throw qk::Exception(Formatar("Este não é um retorno de cobrança do banco %s - %s", {codigo_, nome_}));

    // The name is read once from the header and given to every beneficiary built below, because
    // none of the detail fields read here holds it.
    const std::string nomeCedente = qk::Trim(header.Pos(kHeader["Nome do cedente"]));
    ACobranca.DataArquivo = cnab::DataDDMMAA(header.Pos(kHeader["Data de gravação"]));
    ACobranca.NumeroArquivo = cnab::Inteiro(qk::Trim(header.Pos(kHeader["Número do arquivo"])));

    // Lines 2 .. n-1: the last line (the trailer) is never a detail. Each detail names its
    // beneficiary (its inscription up to its account digit); titles that name the same one share it.
    constexpr const auto& D = kDetalheRetorno;
    cnab::CedentesDoRetorno cedentes;
    // With five lines, i runs from 1 to 3. A file holding only a header gives no iteration, and
    // the method still returns true with no titles.
    for (size_t i = 1; i + 1 < Retorno.size(); ++i) {
        const cnab::LinhaRetorno linha(Retorno[i]);
        // Lines of other record types between header and trailer are passed over without an error.
        if (linha.Pos(D["Tipo de registro"]) != "1") continue;

        auto novo = std::make_unique<TBolTitulo>();   // every title starts from the values of a new title
        TBolTitulo& t = *novo;
        // The key is the text from position 2 to 29, which includes every line field the lambda
        // reads; bank and name are the same for the whole file. Equal keys therefore describe
        // equal beneficiaries, which is what makes sharing one correct. If the lambda starts
        // reading a field outside that range, the key must grow with it.
        t.Cedente = cedentes.Do(linha.Pos(D["Tipo de inscrição do cedente"], D["Dígito da conta"]), [&] {
            TBolCedente cedente;
            TBolContaBancaria& conta = cedente.ContaBancaria.Editar();
            cedente.TipoInscricao = TipoInscricaoDoRetorno(linha.Pos(D["Tipo de inscrição do cedente"]));
            cedente.NumeroCPFCGC = linha.Pos(D["CPF/CNPJ do cedente"]);
            conta.Banco.SetCodigo(codigoBanco);
            conta.CodigoAgencia = linha.Pos(D["Agência"]);
            conta.NumeroConta = linha.Pos(D["Conta"]);
            // No separate beneficiary code is read from the detail, so the account number and,
            // below, its digit stand in for the code and its digit.
            cedente.CodigoCedente = conta.NumeroConta;
            conta.DigitoConta = linha.Pos(D["Dígito da conta"]);
            cedente.DigitoCodigoCedente = conta.DigitoConta;
            cedente.Nome = nomeCedente;
            return cedente;
        });

        // Brings back what Detalhe wrote from SeuNumero, so the caller can match the returned
        // title to its own.
        t.SeuNumero = linha.Pos(D["Uso da empresa"]);
        t.NossoNumero = linha.Pos(D["Nosso número"]);
        t.Carteira = linha.Pos(D["Carteira"]);
        // Converted to a number before the lookup; an unlisted code does not stop the reading.
        t.TipoOcorrencia = OcorrenciaDoRetorno(cnab::Inteiro(linha.Pos(D["Código de ocorrência"])));
        t.ValorDocumento = cnab::Valor(linha.Pos(D["Valor do documento"]));
        t.EspecieDocumento = EspecieDoRetorno(linha.Pos(D["Espécie do título"]));
        t.ValorDespesaCobranca = cnab::Valor(linha.Pos(D["Valor da tarifa"]));
        t.ValorIOF = cnab::Valor(linha.Pos(D["Valor do IOF"]));
        t.ValorAbatimento = cnab::Valor(linha.Pos(D["Valor do abatimento"]));
        t.ValorDesconto = cnab::Valor(linha.Pos(D["Valor do desconto"]));
        t.ValorMoraJuros = cnab::Valor(linha.Pos(D["Juros de mora"]));
        // Trimmed first, so a field of blanks arrives at cnab::Valor as an empty string.
        t.ValorOutrosCreditos = cnab::Valor(qk::Trim(linha.Pos(D["Outros créditos"])));
        t.DataCredito = cnab::DataDDMMAA(linha.Pos(D["Data do crédito"]));
        TBolPessoa& sacado = t.Sacado.Editar();
        // Of the payer only the name is read from the line, so the inscription type is set
        // explicitly to tiOutro.
        sacado.TipoInscricao = tiOutro;
        sacado.Nome = linha.Pos(D["Nome do sacado"]);

        // Ownership passes to the collection only once the title is filled, so an exception during
        // the reading adds no half-filled title; those of earlier lines remain.
        ACobranca.Titulos.Add(std::move(novo));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Banco Itaú
// ---------------------------------------------------------------------------

constexpr ImpressaoBoleto kImpressao341{
    .logo = {"Itaú", 0xffec7000},
    .localPagamento = "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"};

class TBolBanco341 final : public RegraCnab400Itau {
public:
    TBolBanco341() : RegraCnab400Itau("341", "Banco Itaú S.A.", kImpressao341) {}

    // A title without registration prints neither its portfolio nor the amount boxes.
    void AjustarImpressao(ImpressaoBoleto& impressao, const TBolTitulo& ATitulo) const override {
        // Only zero counts as unregistered; for any other value the settings stay as they came.
        if (ATitulo.CobrancaRegistrada == 0) impressao.blocoValores = false;
    }

    // The digit covers agency, account and portfolio as well as the own number, so the same own
    // number can have another digit in another account.
    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override {
        return CalcularDVModulo10(CamposItau(ATitulo));
    }

    // The parts add up to 25 characters: 3 + 8 + 1 + 4 + 5 + 1 + 3. With the values agency 123,
    // account 4567, portfolio 109 and own number 42, the field reads "109", "00000042", first
    // digit, "0123", "04567", second digit, "000".
    std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) override {
        const TBolContaBancaria& conta = ATitulo.Cedente->ContaBancaria;
        const std::string agencia = Z(conta.CodigoAgencia, 4, "Agência");
        const std::string numeroConta = Z(conta.NumeroConta, 5, "Conta");
        // The first check digit is the one CalcularDigitoNossoNumero returns, so slip and barcode
        // agree; change both together. The second covers only the nine digits of agency and
        // account.
        return Z(ATitulo.Carteira, 3, "Carteira") + Z(ATitulo.NossoNumero, 8, "Nosso número") +
               CalcularDVModulo10(CamposItau(ATitulo)) + agencia + numeroConta +
               CalcularDVModulo10(agencia + numeroConta) + "000";
    }

    void FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        const TBolCedente& cedente = ATitulo.Cedente;
        const TBolContaBancaria& conta = cedente.ContaBancaria;
        // Prints the beneficiary code, not the account number that goes into the free field:
        // agency 123 with code 4567 and digit 8 gives "0123/04567-8".
        AAgenciaCodigoCedente = Z(conta.CodigoAgencia, 4, "Agência") + "/" +
                                Z(cedente.CodigoCedente, 5, "Código do cedente") + "-" + cedente.DigitoCodigoCedente;
        ANossoNumero = Z(ATitulo.Carteira, 3, "Carteira") + "/" + Z(ATitulo.NossoNumero, 8, "Nosso número") + "-" +
                       CalcularDigitoNossoNumero(ATitulo);
        ACarteira = Z(ATitulo.Carteira, 3, "Carteira");
        // The box shows "DM" whatever the title's EspecieDocumento; only the remittance file
        // follows that field.
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(conta.UsoBanco);
    }
};

// ---------------------------------------------------------------------------
// Banco Indusval
// ---------------------------------------------------------------------------

constexpr ImpressaoBoleto kImpressao653{.logo = {"Voiter", 0xff1d1d5c}};

class TBolBanco653 final : public RegraCnab400Itau {
public:
    TBolBanco653() : RegraCnab400Itau("653", "Banco Indusval S. A. - Voiter", kImpressao653) {}

    // Unlike Itaú's, this digit depends on the own number alone, filled to eight digits.
    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override {
        return CalcularDVModulo10(Z(ATitulo.NossoNumero, 8, "Nosso número"));
    }

    // Again 25 characters: 5 + 8 + 8 + 4. Own number 42 and company code 1234 give "30000" +
    // "00000042" + "00001234" + "0000". Agency, account and portfolio take no part, so
    // CodigoEmpresaBanco is what identifies the beneficiary here.
    std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) override {
        return "30000" + Z(ATitulo.NossoNumero, 8, "Nosso número") +
               Z(ATitulo.Cedente->CodigoEmpresaBanco, 8, "Código da empresa no banco") + "0000";
    }

    void FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        const TBolCedente& cedente = ATitulo.Cedente;
        const TBolContaBancaria& conta = cedente.ContaBancaria;
        // The beneficiary code takes nine digits here, against five for Itaú: agency 1, code 12345
        // and digit 6 give "0001/000012345-6".
        AAgenciaCodigoCedente = Z(conta.CodigoAgencia, 4, "Agência") + "/" +
                                Z(cedente.CodigoCedente, 9, "Código do cedente") + "-" + cedente.DigitoCodigoCedente;
        // Printed without the portfolio and without the check digit, so CalcularDigitoNossoNumero
        // is not called for this box.
        ANossoNumero = Z(ATitulo.NossoNumero, 8, "Nosso número");
        ACarteira = Z(ATitulo.Carteira, 3, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(conta.UsoBanco);
    }
};

} // namespace

// The rule classes sit in an unnamed namespace and cannot be named from other source files, so
// this function is how they become available, each under its class name as text.
void RegistrarBancos341_653() {
    RegisterBankRule<TBolBanco341>("TBolBanco341");
    RegisterBankRule<TBolBanco653>("TBolBanco653");
}

} // namespace qk::bank_slip::banks
