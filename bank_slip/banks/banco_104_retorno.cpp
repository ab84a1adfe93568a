// Caixa Econômica Federal (104): reading the return files, CNAB 240
// (segments T and U) and CNAB 400.
#include <memory>
#include <string>
#include <vector>

#include "bank_slip/banks/banco_104.h"
#include "bank_slip/banks/cnab_record.h"
#include "bank_slip/banks/registros_104.h"
#include "bank_slip/core/retorno_cnab.h"
#include "platform/core/format.h"

namespace qk::bank_slip::banks {

namespace {

// Codes are kept as numbers, so the text of a line has to go through cnab::Inteiro before the
// lookup.
struct OcorrenciaRetorno {
    int codigo;
    TTipoOcorrencia tipo;
};

// Each layout needs its own table because the same number means different things: 2 confirms a
// registration here and is a write-off in CNAB 400. Several codes may lead to one occurrence, as 6
// and 17 do for a settled title.
constexpr OcorrenciaRetorno kOcorrencias240[] = {
    {2, toRetornoRegistroConfirmado},
    {3, toRetornoRegistroRecusado},
    {6, toRetornoLiquidado},
    {9, toRetornoBaixado},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento},
    {17, toRetornoLiquidado},
    {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoRetiradoDeCartorio},
    {25, toRetornoProtestado},
    {26, toRetornoComandoRecusado},
    {27, toRetornoRecebimentoInstrucaoAlterarDados},
    {28, toRetornoDebitoTarifas},
    {30, toRetornoRegistroRecusado},
    {36, toRetornoRecebimentoInstrucaoConcederDesconto},
    {37, toRetornoRecebimentoInstrucaoCancelarDesconto},
    {43, toRetornoProtestoOuSustacaoEstornado},
    {44, toRetornoBaixaOuLiquidacaoEstornada},
    {45, toRetornoDadosAlterados},
};

// Many codes fall together here: 6 to 12 and 30 all become toRetornoDadosAlterados. The detail
// loop also keeps the raw code in MotivoRejeicaoComando, so the difference is not lost.
constexpr OcorrenciaRetorno kOcorrencias400[] = {
    {1, toRetornoRegistroConfirmado},
    {2, toRetornoBaixado},
    {3, toRetornoAbatimentoConcedido},
    {4, toRetornoAbatimentoCancelado},
    {5, toRetornoVencimentoAlterado},
    {6, toRetornoDadosAlterados},
    {7, toRetornoDadosAlterados},
    {8, toRetornoDadosAlterados},
    {9, toRetornoDadosAlterados},
    {10, toRetornoDadosAlterados},
    {11, toRetornoDadosAlterados},
    {12, toRetornoDadosAlterados},
    {20, toRetornoTituloEmSer},
    {21, toRetornoLiquidado},
    {22, toRetornoLiquidado},
    {23, toRetornoBaixado},
    {24, toRetornoBaixado},
    {25, toRetornoProtestado},
    {26, toRetornoEncaminhadoACartorio},
    {27, toRetornoProtestoSustado},
    {28, toRetornoProtestoOuSustacaoEstornado},
    {29, toRetornoProtestoOuSustacaoEstornado},
    {30, toRetornoDadosAlterados},
    {31, toRetornoDebitoTarifas},
    {32, toRetornoDebitoTarifas},
    {33, toRetornoBaixaOuLiquidacaoEstornada},
    {99, toRetornoRegistroRecusado},
};

// The array size is deduced, so one function serves both tables. A code without a row is no error:
// the title is still loaded, as toRetornoOutrasOcorrencias.
template <size_t N>
TTipoOcorrencia Ocorrencia(const OcorrenciaRetorno (&tabela)[N], int codigo) {
    for (const auto& o : tabela)
        if (o.codigo == codigo) return o.tipo;
    return toRetornoOutrasOcorrencias;
}

// Compares text and not numbers, so the width matters: "01" would be tiOutro here, while
// Inscricao400 expects exactly that form.
TTipoInscricao Inscricao240(std::string_view c) {
    if (c == "1") return tiPessoaFisica;
    if (c == "2") return tiPessoaJuridica;
    return tiOutro;
}

TTipoInscricao Inscricao400(std::string_view c) {
    if (c == "01") return tiPessoaFisica;
    if (c == "02") return tiPessoaJuridica;
    return tiOutro;
}

// Being marked noreturn, it tells the compiler that the code after the check runs only with at
// least one line, which makes reading Retorno[0] valid.
[[noreturn]] void RetornoVazio() { throw qk::Exception("O retorno está vazio. Não há dados para processar"); }

[[noreturn]] void BancoErrado() {
    throw qk::Exception(Formatar("Este não é um retorno de cobrança do banco %s - %s",
                                 {TBolBanco104::kCodigo, TBolBanco104::kNome}));
}

} // namespace

bool TBolBanco104::LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) {
    // Cleared before any check, so a read that fails early leaves an empty list and not the titles
    // of an earlier file.
    ACobranca.Titulos.Clear();
    if (Retorno.empty()) RetornoVazio();
    // The first line alone decides the layout. The chosen reader recognises it again, because it
    // can also be called directly.
    const CabecalhoRetorno cabecalho = ReconhecerRetorno(Retorno[0]);
    // Set before the dispatch, so the batch shows the recognised layout even when the switch ends
    // in the exception.
    ACobranca.LayoutArquivo = cabecalho.layout;
    switch (cabecalho.layout) {
    case laCNAB240: return LerRetornoCNAB240(ACobranca, Retorno);
    case laCNAB400: return LerRetornoCNAB400(ACobranca, Retorno);
    default: throw qk::Exception("Tamanho de registro inválido: " + std::to_string(cabecalho.tamanho));
    }
}

// ---------------------------------------------------------------------------
// CNAB 240: file header, batch header, segments T (and U) per title, trailers
// ---------------------------------------------------------------------------

bool TBolBanco104::LerRetornoCNAB240(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) {
    ACobranca.Titulos.Clear();
    if (Retorno.empty()) RetornoVazio();
    const CabecalhoRetorno cabecalho = ReconhecerRetorno(Retorno[0]);
    if (cabecalho.layout != laCNAB240) {
        // The batch is marked laOutro before raising, so a caller that catches the exception does
        // not find a layout left from an earlier read.
        ACobranca.LayoutArquivo = laOutro;
        throw qk::Exception("Tamanho de registro diferente de 240 bytes. Tamanho = " +
                            std::to_string(cabecalho.tamanho) + " bytes");
    }
    ACobranca.LayoutArquivo = laCNAB240;

    // This is the same record table that the remittance header is written with, so a changed
    // position affects writing and reading together.
    constexpr const auto& H = caixa::kHeaderArquivo240;
    const cnab::LinhaRetorno header(Retorno[0]);
    // The right length is not enough: the recogniser must also have set marca for this first line.
    if (!cabecalho.marca)
        throw qk::Exception(ACobranca.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240");
    if (header.Pos(H["Banco"]) != kCodigo) BancoErrado();
    // The expected value is the fixed one of the record table, so it is kept in a single place.
    if (header.Pos(H["Tipo de registro"]) != H["Tipo de registro"].fixo)
        throw qk::Exception(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");

    // The beneficiary as the file header gives it; every title shares this one.
    Compartilhado<TBolCedente> cedenteDoArquivo;
    {
        // Filled completely before the loop hands it to the titles. Only the name is trimmed; the
        // codes, numbers and digits stay as cut from the line.
        TBolCedente& cedente = cedenteDoArquivo.Editar();
        TBolContaBancaria& conta = cedente.ContaBancaria.Editar();
        conta.Banco.SetCodigo(std::string(header.Pos(H["Banco"])));
        cedente.TipoInscricao = Inscricao240(header.Pos(H["Tipo de inscrição"]));
        cedente.NumeroCPFCGC = header.Pos(H["CPF/CNPJ do cedente"]);
        cedente.CodigoCedente = header.Pos(H["Código do cedente"]);
        conta.CodigoAgencia = header.Pos(H["Agência"]);
        conta.DigitoAgencia = header.Pos(H["Dígito da agência"]);
        conta.NumeroConta = header.Pos(H["Conta"]);
        conta.DigitoConta = header.Pos(H["Dígito da conta"]);
        cedente.Nome = qk::Trim(header.Pos(H["Nome do cedente"]));
    }

    constexpr const auto& L = caixa::kHeaderLote240;
    // A file of a single line has no Retorno[1]; an empty view takes its place, so nothing is read
    // past the end of the list.
    const cnab::LinhaRetorno lote(Retorno.size() > 1 ? Retorno[1] : std::string_view());
    if (lote.Pos(L["Tipo de operação"]) != "T" || lote.Pos(L["Tipo de serviço"]) != L["Tipo de serviço"].fixo)
        throw qk::Exception("Este não é um lote de retorno de cobrança");
    // Date and file number are taken from the batch header, not from the file header that was
    // checked above.
    ACobranca.DataArquivo = cnab::DataDDMMAAAA(lote.Pos(L["Data de gravação"]));
    ACobranca.NumeroArquivo = cnab::Inteiro(qk::Trim(lote.Pos(L["Número do arquivo"])));

    // Details: from the third line up to the last two (the trailers). A segment T
    // opens a new title; its segment U completes it; other segments add nothing.
    constexpr const auto& T = caixa::kSegmentoT;
    constexpr const auto& U = caixa::kSegmentoU;
    // Holds the title that is still open between a segment T and the next one. It joins the batch
    // only through fechar.
    std::unique_ptr<TBolTitulo> titulo;
    // Does nothing when no title is open, so it can be called before the very first segment T. The
    // reset guarantees a null pointer afterwards, on which the segment U test relies.
    auto fechar = [&] {
        if (titulo) ACobranca.Titulos.Add(std::move(titulo));
        titulo.reset();
    };
    for (size_t i = 2; i + 2 < Retorno.size(); ++i) {
        const cnab::LinhaRetorno linha(Retorno[i]);
        // The letter is read through the T table before the kind of line is known, so this depends
        // on the segments keeping it at the same position.
        const std::string_view segmento = linha.Pos(T["Segmento"]);
        if (segmento == "T") {
            // A new segment T also ends the previous title, so a title that had no segment U is
            // still added.
            fechar();
            // Filled in a local pointer and moved to titulo at the end, so titulo never holds a
            // segment T that was read only in part.
            auto t = std::make_unique<TBolTitulo>();
            t->TipoOcorrencia = Ocorrencia(kOcorrencias240, cnab::Inteiro(linha.Pos(T["Código de movimento"])));
            t->NossoNumero = linha.Pos(T["Nosso número"]);
            t->SeuNumero = linha.Pos(T["Número do documento"]);
            t->DataVencimento = cnab::DataDDMMAAAA(linha.Pos(T["Vencimento"]));
            t->ValorDocumento = cnab::Valor(linha.Pos(T["Valor do documento"]));
            // Assigns the shared beneficiary built from the file header, which spares reading it
            // again for each title.
            t->Cedente = cedenteDoArquivo;
            TBolPessoa& sacado = t->Sacado.Editar();
            sacado.TipoInscricao = Inscricao240(linha.Pos(T["Tipo de inscrição do sacado"]));
            sacado.NumeroCPFCGC = linha.Pos(T["CPF/CNPJ do sacado"]);
            sacado.Nome = qk::Trim(linha.Pos(T["Nome do sacado"]));
            t->ValorDespesaCobranca = cnab::Valor(linha.Pos(T["Valor da tarifa"]));
            t->MotivoRejeicaoComando = linha.Pos(T["Motivo de ocorrência"]);
            titulo = std::move(t);
        } else if (segmento == "U") {
            if (!titulo) continue;   // a segment U without its segment T belongs to no title
            TBolTitulo& t = *titulo;
            // Segment U adds the settlement amounts and the credit date; the document value, due
            // date and fee stay as segment T gave them. The two "Outras despesas" and "Outros
            // créditos" fields are trimmed before conversion.
            t.ValorMoraJuros = cnab::Valor(linha.Pos(U["Juros/multa/encargos"]));
            t.ValorDesconto = cnab::Valor(linha.Pos(U["Valor do desconto"]));
            t.ValorAbatimento = cnab::Valor(linha.Pos(U["Valor do abatimento"]));
            t.ValorIOF = cnab::Valor(linha.Pos(U["Valor do IOF"]));
            t.ValorOutrasDespesas = cnab::Valor(qk::Trim(linha.Pos(U["Outras despesas"])));
            t.ValorOutrosCreditos = cnab::Valor(qk::Trim(linha.Pos(U["Outros créditos"])));
            t.DataCredito = cnab::DataDDMMAAAA(linha.Pos(U["Data do crédito"]));
        }
    }
    // No further segment T follows the last title, so it has to be closed here or it would be
    // lost.
    fechar();
    // Failures raise, so a normal return is always true, even when the file held no title.
    return true;
}

// ---------------------------------------------------------------------------
// CNAB 400: header, one detail per title, trailer
// ---------------------------------------------------------------------------

bool TBolBanco104::LerRetornoCNAB400(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) {
    ACobranca.Titulos.Clear();
    if (Retorno.empty()) RetornoVazio();
    const CabecalhoRetorno cabecalho = ReconhecerRetorno(Retorno[0]);
    if (cabecalho.layout != laCNAB400) {
        ACobranca.LayoutArquivo = laOutro;
        throw qk::Exception("Tamanho de registro diferente de 400 bytes. Tamanho = " +
                            std::to_string(cabecalho.tamanho) + " bytes");
    }
    ACobranca.LayoutArquivo = laCNAB400;

    // The CNAB 400 remittance header uses this table too. The details differ: the return has a
    // record table of its own.
    constexpr const auto& H = caixa::kHeader400;
    const cnab::LinhaRetorno header(Retorno[0]);
    if (!cabecalho.marca)
        throw qk::Exception(ACobranca.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400");
    // Copied into a string because it is needed beyond the check: each beneficiary built in the
    // loop gets its bank from it.
    const std::string codigoBanco(header.Pos(H["Banco"]));
    if (codigoBanco != kCodigo) BancoErrado();

    // The beneficiary's name is taken from the header once and given to every beneficiary of the
    // file, whichever account the detail names.
    const std::string nomeCedente = qk::Trim(header.Pos(H["Nome do cedente"]));
    ACobranca.DataArquivo = cnab::DataDDMMAA(header.Pos(H["Data de gravação"]));
    ACobranca.NumeroArquivo = cnab::Inteiro(qk::Trim(header.Pos(H["Número do arquivo"])));

    // Lines 2 .. n-1 whose first character is "1"; the last line is never a detail.
    // Each detail names its beneficiary (its inscription up to its account digit); titles that
    // name the same one share it.
    constexpr const auto& D = caixa::kDetalheRetorno400;
    cnab::CedentesDoRetorno cedentes;
    // There is one header line, so the details start at index 1. With 5 lines i runs from 1 to 3,
    // and a file of one or two lines yields no title.
    for (size_t i = 1; i + 1 < Retorno.size(); ++i) {
        const cnab::LinhaRetorno linha(Retorno[i]);
        // Other record types are skipped without an error.
        if (linha.Pos(D["Tipo de registro"]) != "1") continue;
        auto novo = std::make_unique<TBolTitulo>();
        TBolTitulo& t = *novo;
        // The raw text of that span is the key, so two details must agree in it character by
        // character to share a beneficiary. The bank code and name come from the header and are
        // the same throughout the file, so they need no place in the key.
        t.Cedente = cedentes.Do(linha.Pos(D["Tipo de inscrição do cedente"], D["Dígito da conta"]), [&] {
            TBolCedente cedente;
            TBolContaBancaria& conta = cedente.ContaBancaria.Editar();
            cedente.TipoInscricao = Inscricao400(linha.Pos(D["Tipo de inscrição do cedente"]));
            cedente.NumeroCPFCGC = linha.Pos(D["CPF/CNPJ do cedente"]);
            conta.Banco.SetCodigo(codigoBanco);
            cedente.Nome = nomeCedente;
            conta.CodigoAgencia = linha.Pos(D["Agência"]);
            conta.NumeroConta = linha.Pos(D["Conta"]);
            conta.DigitoConta = linha.Pos(D["Dígito da conta"]);
            return cedente;
        });
        // Comes from "Uso da empresa", one of the two fields in which the CNAB 400 remittance
        // sends SeuNumero. The CNAB 240 reader takes it from "Número do documento" instead.
        t.SeuNumero = linha.Pos(D["Uso da empresa"]);
        t.ValorDocumento = cnab::Valor(linha.Pos(D["Valor do documento"]));
        t.ValorIOF = cnab::Valor(linha.Pos(D["Valor do IOF"]));
        t.ValorAbatimento = cnab::Valor(linha.Pos(D["Valor do abatimento"]));
        t.ValorDesconto = cnab::Valor(linha.Pos(D["Valor do desconto"]));
        t.ValorMoraJuros = cnab::Valor(linha.Pos(D["Juros de mora"]));
        t.ValorOutrosCreditos = cnab::Valor(qk::Trim(linha.Pos(D["Outros créditos"])));
        t.NossoNumero = linha.Pos(D["Nosso número"]);
        // The same field is read twice, here mapped to an occurrence and on the next line kept as
        // text. Codes 6 and 7 give the same occurrence but remain distinct in
        // MotivoRejeicaoComando.
        t.TipoOcorrencia = Ocorrencia(kOcorrencias400, cnab::Inteiro(linha.Pos(D["Código de ocorrência"])));
        t.MotivoRejeicaoComando = linha.Pos(D["Código de ocorrência"]);
        t.Carteira = linha.Pos(D["Carteira"]);
        t.ValorDespesaCobranca = cnab::Valor(linha.Pos(D["Valor da tarifa"]));
        t.DataCredito = cnab::DataDDMMAA(linha.Pos(D["Data do crédito"]));
        // Of the payer only the name is set from this layout, whereas the CNAB 240 reader also
        // fills the inscription.
        t.Sacado.Editar().Nome = linha.Pos(D["Nome do sacado"]);
        // Added only when all its fields are read, so an exception in a conversion leaves the
        // earlier titles in the batch but no partly filled one.
        ACobranca.Titulos.Add(std::move(novo));
    }
    return true;
}

} // namespace qk::bank_slip::banks
