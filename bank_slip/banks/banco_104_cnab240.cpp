// Caixa Econômica Federal (104): the CNAB 240 remittance file.
//
// One file header, one batch (always number 1) with a segment P and a segment Q
// per title, the batch trailer and the file trailer (the records of registros_104.h).
// The record counts of the trailers are the lines already written.
#include <cmath>
#include <string>
#include <vector>

#include "bank_slip/banks/banco_104.h"
#include "bank_slip/banks/blocos_cnab.h"
#include "bank_slip/banks/cnab_record.h"
#include "bank_slip/banks/registros_104.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {

struct MovimentoCaixa {
    TTipoOcorrencia tipo;
    const char* codigo;
};
// Two occurrences share the code "31", so the table works in one direction only: a code cannot be
// turned back into its occurrence.
constexpr MovimentoCaixa kMovimentos[] = {
    {toRemessaRegistrar, "01"},
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaConcederDesconto, "07"},
    {toRemessaCancelarDesconto, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtesto, "10"},
    {toRemessaDispensarJuros, "31"},
    {toRemessaAlterarNomeEnderecoSacado, "31"},
};

struct EmissaoCaixa {
    TEmissaoBoleto emissao;
    const char* codigo;
};
constexpr EmissaoCaixa kEmissoes[] = {
    {ebBancoEmite, "11"},
    {ebClienteEmite, "22"},
    {ebBancoReemite, "41"},
    {ebBancoNaoReemite, "52"},
};

const char* TipoInscricaoHeader(TTipoInscricao t) {
    // Unknown kinds differ by party: the beneficiary of the headers falls to "3", the payer of
    // segment Q to "9". That is why the two functions are not merged.
    switch (t) {
    case tiPessoaFisica: return "1";
    case tiPessoaJuridica: return "2";
    default: return "3";
    }
}

const char* TipoInscricaoSacado(TTipoInscricao t) {
    switch (t) {
    case tiPessoaFisica: return "1";
    case tiPessoaJuridica: return "2";
    default: return "9";
    }
}

std::string CodigoMovimento(const TBolTitulo& t) {
    // There is no default, since another movement code would ask the bank for a different
    // operation. The title is refused, and the message carries both of its numbers so that it can
    // be found in the batch.
    for (const auto& m : kMovimentos)
        if (m.tipo == t.TipoOcorrencia) return m.codigo;
    throw qk::Exception(Formatar("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                                 {qk::Excerpt(t.NossoNumero), qk::Excerpt(t.SeuNumero)}));
}

std::string CodigoEmissao(const TBolTitulo& t) {
    // Refuses an unlisted value in the same way as CodigoMovimento. Titulo calls both before it
    // writes a segment.
    for (const auto& e : kEmissoes)
        if (e.emissao == t.EmissaoBoleto) return e.codigo;
    throw qk::Exception(
        Formatar("Identificação inválida de emissão de boleto em remessa - Nosso número: %s / Seu número: %s",
                 {qk::Excerpt(t.NossoNumero), qk::Excerpt(t.SeuNumero)}));
}

// Eight characters with a four-digit year, where the CNAB 400 file takes six.
std::string DataDDMMAAAA(TDateTime d) { return qk::FormatDateTime("ddmmyyyy", d); }

// Whole days between two dates, the fraction cut off.
long long DiasEntre(TDateTime a, TDateTime b) { return (long long)std::trunc(std::fabs(b - a)); }

void ConferirBanco(const TBolTitulo& t) {
    // The code is brought to three characters before the comparison. The message names the title,
    // so one foreign title among many can be traced.
    if (cnab::ZCorte(t.Cedente->ContaBancaria->Banco.Codigo(), 3) != TBolBanco104::kCodigo)
        throw qk::Exception(Formatar("O título (Nosso Número: %s) não pertence ao banco %s (%s)",
                                     {qk::Excerpt(t.NossoNumero), TBolBanco104::kCodigo, TBolBanco104::kNome}));
}

// "Agência", "Dígito da agência", "Conta", "Dígito da conta" and "Dígito da agência/conta" of
// the records that name the beneficiary's account.
template <const auto& L>
CnabRecord& ContaCedente(CnabRecord& r, const TBolContaBancaria& conta) {
    // Fields are looked up by name in the layout given as template argument, so the headers and
    // segment P may keep them at different positions. A layout passed here must have all five
    // names. The joint digit is computed from branch and account; the two separate digits are
    // copied from the account.
    return r.Z(L["Agência"], conta.CodigoAgencia)
        .Z(L["Dígito da agência"], conta.DigitoAgencia)
        .Z(L["Conta"], conta.NumeroConta)
        .Z(L["Dígito da conta"], conta.DigitoConta)
        .Campo(L["Dígito da agência/conta"], DigitoAgenciaContaCaixa(conta));
}

// The beneficiary of the file header and of the batch header: its inscription, code, account and name.
template <const auto& L>
CnabRecord& Cedente(CnabRecord& r, const TBolCedente& cedente) {
    // Both headers fill these fields through this one function, which keeps the beneficiary
    // identical in the two records. It returns the same record so that the caller can go on
    // chaining its own fields.
    r.Campo(L["Tipo de inscrição"], TipoInscricaoHeader(cedente.TipoInscricao))
        .Z(L["CPF/CNPJ do cedente"], cedente.NumeroCPFCGC)
        .Z(L["Código do cedente"], cedente.CodigoCedente);
    return ContaCedente<L>(r, cedente.ContaBancaria).A(L["Nome do cedente"], cedente.Nome);
}

std::string HeaderArquivo(const TBolCobranca& ACobranca, const TBolCedente& cedente) {
    constexpr const auto& H = caixa::kHeaderArquivo240;
    CnabRecord r(H);
    // Date and time both come from DataArquivo and not from the clock, so writing the same batch
    // again repeats them. In the time mask "nn" stands for minutes, because "mm" is the month. The
    // test text appears only for tmRemessaTeste.
    Cedente<H>(r, cedente)
        .Campo(H["Código remessa/retorno"], "1")
        .Campo(H["Data de geração"], DataDDMMAAAA(ACobranca.DataArquivo))
        .Campo(H["Hora de geração"], qk::FormatDateTime("hhnnss", ACobranca.DataArquivo))
        .Numero(H["Número do arquivo"], ACobranca.NumeroArquivo)
        .A(H["Situação do arquivo"], ACobranca.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE" : "");
    return r.Linha();
}

std::string HeaderLote(const TBolCobranca& ACobranca, const TBolCedente& cedente) {
    constexpr const auto& L = caixa::kHeaderLote240;
    CnabRecord r(L);
    // "R" marks an outgoing batch; the return reader demands "T" in this same field. The file
    // number and date repeat those of the file header.
    r.Campo(L["Tipo de operação"], "R");
    Cedente<L>(r, cedente)
        .Numero(L["Número do arquivo"], ACobranca.NumeroArquivo)
        .Campo(L["Data de gravação"], DataDDMMAAAA(ACobranca.DataArquivo));
    return r.Linha();
}

// The movement and emission codes arrive already resolved, so an invalid one has raised before
// this record is begun. The optional groups (interest, discount, protest, write-off) write their
// code and fields in both branches, so none of them is left unset.
std::string SegmentoP(const TBolTitulo& t, int registro, const std::string& movimento, const std::string& emissao) {
    constexpr const auto& P = caixa::kSegmentoP;
    CnabRecord r(P);
    r.Numero(P["Número do registro no lote"], registro).Campo(P["Código de movimento"], movimento);
    // The field widths come from the record table through tamanho, so a changed width there also
    // changes how the own number and SeuNumero are cut. SeuNumero goes in twice, cut to "Número do
    // documento" here and offered whole to "Uso da empresa" further down.
    ContaCedente<P>(r, t.Cedente->ContaBancaria)
        .Campo(P["Nosso número"], NossoNumeroRemessaCaixa(t, P["Nosso número"].tamanho))
        .Campo(P["Emissão do boleto"], emissao)
        .Campo(P["Número do documento"], cnab::ZCorte(t.SeuNumero, P["Número do documento"].tamanho))
        .Campo(P["Vencimento"], DataDDMMAAAA(t.DataVencimento))
        .Centavos(P["Valor do documento"], t.ValorDocumento)
        .Campo(P["Espécie do título"], CodigoEspecieCaixa240(t.EspecieDocumento))
        .Campo(P["Aceite"], t.AceiteDocumento == adSim ? "A" : "N")
        .Campo(P["Data de emissão"], DataDDMMAAAA(t.DataDocumento));

    // Interest: "1" with its date (zeros without one) and value, else "4" and zeros.
    if (t.ValorMoraJuros > qk::Currency()) {
        // A date of 0 means that none was given. Formatting it would print the calendar's day zero
        // as if it were real, so eight zeros are written instead.
        r.Campo(P["Código de juros"], "1")
            .Campo(P["Data de juros"], t.DataMoraJuros == 0 ? std::string(8, '0') : DataDDMMAAAA(t.DataMoraJuros))
            .Centavos(P["Valor de mora/juros"], t.ValorMoraJuros);
    } else {
        r.Campo(P["Código de juros"], "4").Zeros(P["Data de juros"]).Zeros(P["Valor de mora/juros"]);
    }
    // Discount: "1" with its date (zeros without one) and value, else "0" and zeros.
    if (t.ValorDesconto > qk::Currency()) {
        // The amount alone selects the branch: a discount date without a positive amount is not
        // written.
        r.Campo(P["Código de desconto"], "1")
            .Campo(P["Data do desconto"], t.DataDesconto == 0 ? std::string(8, '0') : DataDDMMAAAA(t.DataDesconto))
            .Centavos(P["Valor do desconto"], t.ValorDesconto);
    } else {
        r.Campo(P["Código de desconto"], "0").Zeros(P["Data do desconto"]).Zeros(P["Valor do desconto"]);
    }
    // The protest and write-off tests that follow are strict, so a date equal to the due date, an
    // earlier one or an unset 0 counts as none. A due date of day 100 and a protest date of day
    // 105 give code "1" and 5 days.
    r.Centavos(P["Valor do IOF"], t.ValorIOF)
        .Centavos(P["Valor do abatimento"], t.ValorAbatimento)
        .A(P["Uso da empresa"], t.SeuNumero);
    // Protest: "1" and the days after the due date, else "3" and "00".
    if (t.DataProtesto > t.DataVencimento)
        r.Campo(P["Código de protesto"], "1").Numero(P["Dias para protesto"], DiasEntre(t.DataVencimento, t.DataProtesto));
    else
        r.Campo(P["Código de protesto"], "3").Zeros(P["Dias para protesto"]);
    // Write-off: "1" and the days after the due date, else "2" and "000".
    if (t.DataBaixa > t.DataVencimento)
        r.Campo(P["Código de baixa"], "1").Numero(P["Dias para baixa"], DiasEntre(t.DataVencimento, t.DataBaixa));
    else
        r.Campo(P["Código de baixa"], "2").Zeros(P["Dias para baixa"]);
    return r.Linha();
}

std::string SegmentoQ(const TBolTitulo& t, int registro, const std::string& movimento) {
    constexpr const auto& Q = caixa::kSegmentoQ;
    CnabRecord r(Q);
    // Repeats the movement code of the title's segment P and takes the number right after it,
    // which keeps the two records together as a pair.
    r.Numero(Q["Número do registro no lote"], registro).Campo(Q["Código de movimento"], movimento);
    cnab::BlocoSacado<Q>(r, t.Sacado, TipoInscricaoSacado(t.Sacado->TipoInscricao));
    return r.Linha();
}

} // namespace

namespace {

// Writes the file as titles arrive: Titulo once for each title, then Terminar once. titulos_
// carries all the state: 0 means that the headers are still due, and both the record numbers and
// the trailer counts are derived from it.
class Remessa104Cnab240 final : public EscritaRemessa {
public:
    explicit Remessa104Cnab240(const TBolCobranca& c) : lote_(c) {}

    void Titulo(TBolTitulo& t, std::vector<std::string>& Remessa) override {
        if (titulos_ == 0) {
            // Comes before the headers, so a first title of another bank raises while Remessa is
            // still untouched.
            ConferirBanco(t);
            Remessa.push_back(HeaderArquivo(lote_, t.Cedente));
            Remessa.push_back(HeaderLote(lote_, t.Cedente));
        }
        ConferirBanco(t);
        // Both codes are resolved before the first push, so a refused title leaves neither of its
        // segments in the output.
        const std::string movimento = CodigoMovimento(t);
        const std::string emissao = CodigoEmissao(t);
        // The segments share one numbering within the batch: the first title takes 1 and 2, the
        // second 3 and 4.
        Remessa.push_back(SegmentoP(t, 2 * titulos_ + 1, movimento, emissao));
        Remessa.push_back(SegmentoQ(t, 2 * titulos_ + 2, movimento));
        ++titulos_;
    }

    bool Terminar(std::vector<std::string>& Remessa) override {
        if (titulos_ == 0) throw qk::Exception("Não há títulos para gerar remessa");
        // The two headers and the two segments of every title.
        const long long registros = 2 + 2LL * titulos_;
        {
            constexpr const auto& T = caixa::kTrailerLote240;
            CnabRecord r(T);
            // Three titles give 2 + 6 = 8 here and 10 in the file trailer, which also counts this
            // record and itself.
            r.Numero(T["Quantidade de registros do lote"], registros);
            Remessa.push_back(r.Linha());
        }
        {
            // The file's records: the batch's, its trailer and this one.
            constexpr const auto& T = caixa::kTrailerArquivo240;
            CnabRecord r(T);
            r.Numero(T["Quantidade de registros do arquivo"], registros + 2);
            Remessa.push_back(r.Linha());
        }
        return true;
    }

private:
    // Held by reference, so the batch must stay alive as long as the writer does.
    const TBolCobranca& lote_;
    int titulos_ = 0;
};

} // namespace

std::unique_ptr<EscritaRemessa> TBolBanco104::RemessaCNAB240(const TBolCobranca& ACobranca) {
    return std::make_unique<Remessa104Cnab240>(ACobranca);
}

bool TBolBanco104::GerarRemessaCNAB240(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) {
    // Writes CNAB 240 without looking at LayoutArquivo. The temporary writer lives until the call
    // has returned.
    return EscreverRemessa(RemessaCNAB240(ACobranca).get(), ACobranca, Remessa);
}

} // namespace qk::bank_slip::banks
