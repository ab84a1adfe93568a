// Caixa Econômica Federal (104): reading the return files, CNAB 240
// (segments T and U) and CNAB 400.
#include <memory>
#include <string>
#include <vector>

#include "bank_slip/banks/banco_104.h"
#include "bank_slip/banks/cnab_record.h"
#include "platform/core/format.h"

namespace qk::bol {

namespace {

struct OcorrenciaRetorno {
    int codigo;
    TTipoOcorrencia tipo;
};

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

template <size_t N>
TTipoOcorrencia Ocorrencia(const OcorrenciaRetorno (&tabela)[N], int codigo) {
    for (const auto& o : tabela)
        if (o.codigo == codigo) return o.tipo;
    return toRetornoOutrasOcorrencias;
}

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

[[noreturn]] void RetornoVazio() { throw qk::Exception("O retorno está vazio. Não há dados para processar"); }

[[noreturn]] void BancoErrado() {
    throw qk::Exception(Formatar("Este não é um retorno de cobrança do banco %s - %s",
                                 {TBolBanco104::kCodigo, TBolBanco104::kNome}));
}

} // namespace

bool TBolBanco104::LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) {
    ACobranca.Titulos.Clear();
    if (Retorno.empty()) RetornoVazio();
    const size_t tamanho = qk::Utf8Length(Retorno[0]);
    if (tamanho == 240) {
        ACobranca.LayoutArquivo = laCNAB240;
        return LerRetornoCNAB240(ACobranca, Retorno);
    }
    if (tamanho == 400) {
        ACobranca.LayoutArquivo = laCNAB400;
        return LerRetornoCNAB400(ACobranca, Retorno);
    }
    ACobranca.LayoutArquivo = laOutro;
    throw qk::Exception("Tamanho de registro inválido: " + std::to_string(tamanho));
}

// ---------------------------------------------------------------------------
// CNAB 240: file header, batch header, segments T (and U) per title, trailers
// ---------------------------------------------------------------------------

bool TBolBanco104::LerRetornoCNAB240(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) {
    ACobranca.Titulos.Clear();
    if (Retorno.empty()) RetornoVazio();
    const size_t tamanho = qk::Utf8Length(Retorno[0]);
    if (tamanho != 240) {
        ACobranca.LayoutArquivo = laOutro;
        throw qk::Exception("Tamanho de registro diferente de 240 bytes. Tamanho = " + std::to_string(tamanho) +
                            " bytes");
    }
    ACobranca.LayoutArquivo = laCNAB240;

    const cnab::LinhaRetorno header(Retorno[0]);
    if (header.Pos(143, 143) != "2")
        throw qk::Exception(ACobranca.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB240");
    if (header.Pos(1, 3) != kCodigo) BancoErrado();
    if (header.Pos(8, 8) != "0")
        throw qk::Exception(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");

    // The beneficiary as the file header gives it; every title shares this one.
    Compartilhado<TBolCedente> cedenteDoArquivo;
    {
        TBolCedente& cedente = cedenteDoArquivo.Editar();
        TBolContaBancaria& conta = cedente.ContaBancaria.Editar();
        conta.Banco.SetCodigo(std::string(header.Pos(1, 3)));
        cedente.TipoInscricao = Inscricao240(header.Pos(18, 18));
        cedente.NumeroCPFCGC = header.Pos(19, 32);
        cedente.CodigoCedente = header.Pos(33, 48);
        conta.CodigoAgencia = header.Pos(53, 57);
        conta.DigitoAgencia = header.Pos(58, 58);
        conta.NumeroConta = header.Pos(59, 70);
        conta.DigitoConta = header.Pos(71, 71);
        cedente.Nome = qk::Trim(header.Pos(73, 102));
    }

    const cnab::LinhaRetorno lote(Retorno.size() > 1 ? Retorno[1] : std::string_view());
    if (lote.Pos(9, 11) != "T01") throw qk::Exception("Este não é um lote de retorno de cobrança");
    ACobranca.DataArquivo = cnab::DataDDMMAAAA(lote.Pos(192, 199));
    ACobranca.NumeroArquivo = cnab::Inteiro(qk::Trim(lote.Pos(184, 191)));

    // Details: from the third line up to the last two (the trailers). A segment T
    // opens a new title; its segment U completes it; other segments add nothing.
    std::unique_ptr<TBolTitulo> titulo;
    auto fechar = [&] {
        if (titulo) ACobranca.Titulos.Add(std::move(titulo));
        titulo.reset();
    };
    for (size_t i = 2; i + 2 < Retorno.size(); ++i) {
        const cnab::LinhaRetorno linha(Retorno[i]);
        const std::string_view segmento = linha.Pos(14, 14);
        if (segmento == "T") {
            fechar();
            auto t = std::make_unique<TBolTitulo>();
            t->TipoOcorrencia = Ocorrencia(kOcorrencias240, cnab::Inteiro(linha.Pos(16, 17)));
            t->NossoNumero = linha.Pos(47, 56);
            t->SeuNumero = linha.Pos(59, 69);
            t->DataVencimento = cnab::DataDDMMAAAA(linha.Pos(74, 81));
            t->ValorDocumento = cnab::Valor(linha.Pos(82, 96));
            t->Cedente = cedenteDoArquivo;
            TBolPessoa& sacado = t->Sacado.Editar();
            sacado.TipoInscricao = Inscricao240(linha.Pos(133, 133));
            sacado.NumeroCPFCGC = linha.Pos(134, 148);
            sacado.Nome = qk::Trim(linha.Pos(149, 188));
            t->ValorDespesaCobranca = cnab::Valor(linha.Pos(199, 213));
            t->MotivoRejeicaoComando = linha.Pos(214, 223);
            titulo = std::move(t);
        } else if (segmento == "U") {
            if (!titulo) continue;   // a segment U without its segment T belongs to no title
            TBolTitulo& t = *titulo;
            t.ValorMoraJuros = cnab::Valor(linha.Pos(18, 32));
            t.ValorDesconto = cnab::Valor(linha.Pos(33, 47));
            t.ValorAbatimento = cnab::Valor(linha.Pos(48, 62));
            t.ValorIOF = cnab::Valor(linha.Pos(63, 77));
            t.ValorOutrasDespesas = cnab::Valor(qk::Trim(linha.Pos(108, 122)));
            t.ValorOutrosCreditos = cnab::Valor(qk::Trim(linha.Pos(123, 137)));
            t.DataCredito = cnab::DataDDMMAAAA(linha.Pos(146, 153));
        }
    }
    fechar();
    return true;
}

// ---------------------------------------------------------------------------
// CNAB 400: header, one detail per title, trailer
// ---------------------------------------------------------------------------

bool TBolBanco104::LerRetornoCNAB400(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) {
    ACobranca.Titulos.Clear();
    if (Retorno.empty()) RetornoVazio();
    const size_t tamanho = qk::Utf8Length(Retorno[0]);
    if (tamanho != 400) {
        ACobranca.LayoutArquivo = laOutro;
        throw qk::Exception("Tamanho de registro diferente de 400 bytes. Tamanho = " + std::to_string(tamanho) +
                            " bytes");
    }
    ACobranca.LayoutArquivo = laCNAB400;

    const cnab::LinhaRetorno header(Retorno[0]);
    if (header.Pos(1, 19) != "02RETORNO01COBRANCA")
        throw qk::Exception(ACobranca.NomeArquivo + " não é um arquivo de retorno de cobrança com layout CNAB400");
    const std::string codigoBanco(header.Pos(77, 79));
    if (codigoBanco != kCodigo) BancoErrado();

    const std::string nomeCedente = qk::Trim(header.Pos(47, 76));
    ACobranca.DataArquivo = cnab::DataDDMMAA(header.Pos(95, 100));
    ACobranca.NumeroArquivo = cnab::Inteiro(qk::Trim(header.Pos(390, 394)));

    // Lines 2 .. n-1 whose first character is "1"; the last line is never a detail.
    // Each detail names its beneficiary (characters 2-33); titles that name the same one share it.
    cnab::CedentesDoRetorno cedentes;
    for (size_t i = 1; i + 1 < Retorno.size(); ++i) {
        const cnab::LinhaRetorno linha(Retorno[i]);
        if (linha.Pos(1, 1) != "1") continue;
        auto novo = std::make_unique<TBolTitulo>();
        TBolTitulo& t = *novo;
        t.Cedente = cedentes.Do(linha.Pos(2, 33), [&] {
            TBolCedente cedente;
            TBolContaBancaria& conta = cedente.ContaBancaria.Editar();
            cedente.TipoInscricao = Inscricao400(linha.Pos(2, 3));
            cedente.NumeroCPFCGC = linha.Pos(4, 17);
            conta.Banco.SetCodigo(codigoBanco);
            cedente.Nome = nomeCedente;
            conta.CodigoAgencia = linha.Pos(18, 21);
            conta.NumeroConta = linha.Pos(22, 32);
            conta.DigitoConta = linha.Pos(33, 33);
            return cedente;
        });
        t.SeuNumero = linha.Pos(38, 62);
        t.ValorDocumento = cnab::Valor(linha.Pos(153, 165));
        t.ValorIOF = cnab::Valor(linha.Pos(215, 227));
        t.ValorAbatimento = cnab::Valor(linha.Pos(228, 240));
        t.ValorDesconto = cnab::Valor(linha.Pos(241, 253));
        t.ValorMoraJuros = cnab::Valor(linha.Pos(267, 279));
        t.ValorOutrosCreditos = cnab::Valor(qk::Trim(linha.Pos(280, 292)));
        t.NossoNumero = linha.Pos(63, 72);
        t.TipoOcorrencia = Ocorrencia(kOcorrencias400, cnab::Inteiro(linha.Pos(80, 82)));
        t.MotivoRejeicaoComando = linha.Pos(80, 82);
        t.Carteira = linha.Pos(107, 108);
        t.ValorDespesaCobranca = cnab::Valor(linha.Pos(176, 188));
        t.DataCredito = cnab::DataDDMMAA(linha.Pos(294, 299));
        t.Sacado.Editar().Nome = linha.Pos(325, 354);
        ACobranca.Titulos.Add(std::move(novo));
    }
    return true;
}

} // namespace qk::bol
