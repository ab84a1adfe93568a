/*
 * Reads payment titles from JSON and hands them out as TBolTitulo objects. LerTitulosJson runs the
 * parser with Percurso as its callback; Percurso picks out the items of the root's "titulos" list,
 * and Leitor turns a finished item into a title, which goes straight to the caller's function.
 * Reading is strict: an unknown member, a wrong type or a value out of range raises an error that
 * names the title's position and the member. Since titles leave while the text is still being
 * parsed, an error further on comes after earlier ones were delivered; TitulosDeJson collects them
 * first and so returns all or nothing.
 */
#include "bank_slip/layouts/titulos_json.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <strings.h>

#include "platform/core/errors.h"
#include "platform/core/format.h"

namespace qk::bank_slip::layouts {

namespace {

using json = nlohmann::json;

// The enumerations by their names without prefix ("RemessaBaixar" for toRemessaBaixar), as the
// model declares them; the case of the letters does not matter.
template <class E>
struct Nome {
    // The row carries its own value, so a lookup does not depend on the order of the rows.
    E valor;
    // Compared through strcasecmp, so it must be a zero-terminated literal. It is the spelling the
    // JSON has to use: changing it changes which files are accepted.
    const char* nome;
};

// The first row also serves as the example in the error text for an unknown name, see Enumeracao.
constexpr Nome<TTipoOcorrencia> kOcorrencias[] = {
    {toRemessaRegistrar, "RemessaRegistrar"}, {toRemessaBaixar, "RemessaBaixar"},
    {toRemessaDebitarEmConta, "RemessaDebitarEmConta"}, {toRemessaConcederAbatimento, "RemessaConcederAbatimento"},
    {toRemessaCancelarAbatimento, "RemessaCancelarAbatimento"},
    {toRemessaConcederDesconto, "RemessaConcederDesconto"}, {toRemessaCancelarDesconto, "RemessaCancelarDesconto"},
    {toRemessaAlterarVencimento, "RemessaAlterarVencimento"}, {toRemessaProtestar, "RemessaProtestar"},
    {toRemessaCancelarInstrucaoProtesto, "RemessaCancelarInstrucaoProtesto"},
    {toRemessaDispensarJuros, "RemessaDispensarJuros"},
    {toRemessaAlterarNomeEnderecoSacado, "RemessaAlterarNomeEnderecoSacado"},
    {toRemessaAlterarNumeroControle, "RemessaAlterarNumeroControle"},
    {toRemessaOutrasOcorrencias, "RemessaOutrasOcorrencias"},
    {toRetornoRegistroConfirmado, "RetornoRegistroConfirmado"},
    {toRetornoRegistroRecusado, "RetornoRegistroRecusado"}, {toRetornoComandoRecusado, "RetornoComandoRecusado"},
    {toRetornoLiquidado, "RetornoLiquidado"}, {toRetornoLiquidadoEmCartorio, "RetornoLiquidadoEmCartorio"},
    {toRetornoLiquidadoParcialmente, "RetornoLiquidadoParcialmente"},
    {toRetornoLiquidadoSaldoRestante, "RetornoLiquidadoSaldoRestante"},
    {toRetornoLiquidadoSemRegistro, "RetornoLiquidadoSemRegistro"},
    {toRetornoLiquidadoPorConta, "RetornoLiquidadoPorConta"}, {toRetornoBaixaSolicitada, "RetornoBaixaSolicitada"},
    {toRetornoBaixado, "RetornoBaixado"}, {toRetornoBaixadoPorDevolucao, "RetornoBaixadoPorDevolucao"},
    {toRetornoBaixadoFrancoPagamento, "RetornoBaixadoFrancoPagamento"},
    {toRetornoBaixaPorProtesto, "RetornoBaixaPorProtesto"},
    {toRetornoRecebimentoInstrucaoBaixar, "RetornoRecebimentoInstrucaoBaixar"},
    {toRetornoBaixaOuLiquidacaoEstornada, "RetornoBaixaOuLiquidacaoEstornada"},
    {toRetornoTituloEmSer, "RetornoTituloEmSer"},
    {toRetornoRecebimentoInstrucaoConcederAbatimento, "RetornoRecebimentoInstrucaoConcederAbatimento"},
    {toRetornoAbatimentoConcedido, "RetornoAbatimentoConcedido"},
    {toRetornoRecebimentoInstrucaoCancelarAbatimento, "RetornoRecebimentoInstrucaoCancelarAbatimento"},
    {toRetornoAbatimentoCancelado, "RetornoAbatimentoCancelado"},
    {toRetornoRecebimentoInstrucaoConcederDesconto, "RetornoRecebimentoInstrucaoConcederDesconto"},
    {toRetornoDescontoConcedido, "RetornoDescontoConcedido"},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "RetornoRecebimentoInstrucaoCancelarDesconto"},
    {toRetornoDescontoCancelado, "RetornoDescontoCancelado"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "RetornoRecebimentoInstrucaoAlterarDados"},
    {toRetornoDadosAlterados, "RetornoDadosAlterados"},
    {toRetornoRecebimentoInstrucaoAlterarVencimento, "RetornoRecebimentoInstrucaoAlterarVencimento"},
    {toRetornoVencimentoAlterado, "RetornoVencimentoAlterado"},
    {toRetornoAlteracaoDadosNovaEntrada, "RetornoAlteracaoDadosNovaEntrada"},
    {toRetornoAlteracaoDadosBaixa, "RetornoAlteracaoDadosBaixa"},
    {toRetornoRecebimentoInstrucaoProtestar, "RetornoRecebimentoInstrucaoProtestar"},
    {toRetornoProtestado, "RetornoProtestado"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "RetornoRecebimentoInstrucaoSustarProtesto"},
    {toRetornoProtestoSustado, "RetornoProtestoSustado"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "RetornoInstrucaoProtestoRejeitadaSustadaOuPendente"},
    {toRetornoDebitoEmConta, "RetornoDebitoEmConta"},
    {toRetornoRecebimentoInstrucaoAlterarNomeSacado, "RetornoRecebimentoInstrucaoAlterarNomeSacado"},
    {toRetornoNomeSacadoAlterado, "RetornoNomeSacadoAlterado"},
    {toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, "RetornoRecebimentoInstrucaoAlterarEnderecoSacado"},
    {toRetornoEnderecoSacadoAlterado, "RetornoEnderecoSacadoAlterado"},
    {toRetornoEncaminhadoACartorio, "RetornoEncaminhadoACartorio"},
    {toRetornoRetiradoDeCartorio, "RetornoRetiradoDeCartorio"},
    {toRetornoRecebimentoInstrucaoDispensarJuros, "RetornoRecebimentoInstrucaoDispensarJuros"},
    {toRetornoJurosDispensados, "RetornoJurosDispensados"},
    {toRetornoManutencaoTituloVencido, "RetornoManutencaoTituloVencido"},
    {toRetornoRecebimentoInstrucaoAlterarTipoCobranca, "RetornoRecebimentoInstrucaoAlterarTipoCobranca"},
    {toRetornoTipoCobrancaAlterado, "RetornoTipoCobrancaAlterado"},
    {toRetornoDespesasProtesto, "RetornoDespesasProtesto"},
    {toRetornoDespesasSustacaoProtesto, "RetornoDespesasSustacaoProtesto"},
    {toRetornoDebitoCustasAntecipadas, "RetornoDebitoCustasAntecipadas"},
    {toRetornoCustasCartorioDistribuidor, "RetornoCustasCartorioDistribuidor"},
    {toRetornoCustasEdital, "RetornoCustasEdital"},
    {toRetornoProtestoOuSustacaoEstornado, "RetornoProtestoOuSustacaoEstornado"},
    {toRetornoDebitoTarifas, "RetornoDebitoTarifas"}, {toRetornoAcertoDepositaria, "RetornoAcertoDepositaria"},
    {toRetornoOutrasOcorrencias, "RetornoOutrasOcorrencias"},
};
// Stops the build when an enumerator is added before the last one without a row here. It counts up
// to the enumerator it names, so one appended after that must be named here in its place.
static_assert(std::size(kOcorrencias) == size_t(toRetornoOutrasOcorrencias) + 1);
// The names follow the model's enumerators letter by letter, "DuplicataMercantialIndicacao"
// included; a file with another spelling is refused.
constexpr Nome<TEspecieDocumento> kEspecies[] = {
    {edAluguel, "Aluguel"}, {edApoliceSeguro, "ApoliceSeguro"}, {edCheque, "Cheque"}, {edContrato, "Contrato"},
    {edContribuicaoConfederativa, "ContribuicaoConfederativa"}, {edCosseguros, "Cosseguros"},
    {edDividaAtivaEstado, "DividaAtivaEstado"}, {edDividaAtivaMunicipio, "DividaAtivaMunicipio"},
    {edDividaAtivaUniao, "DividaAtivaUniao"}, {edDuplicataMercantil, "DuplicataMercantil"},
    {edDuplicataMercantialIndicacao, "DuplicataMercantialIndicacao"}, {edDuplicataRural, "DuplicataRural"},
    {edDuplicataServico, "DuplicataServico"}, {edDuplicataServicoIndicacao, "DuplicataServicoIndicacao"},
    {edFatura, "Fatura"}, {edLetraCambio, "LetraCambio"}, {edMensalidadeEscolar, "MensalidadeEscolar"},
    {edNotaCreditoComercial, "NotaCreditoComercial"}, {edNotaCreditoExportacao, "NotaCreditoExportacao"},
    {edNotaCreditoIndustrial, "NotaCreditoIndustrial"}, {edNotaCreditoRural, "NotaCreditoRural"},
    {edNotaDebito, "NotaDebito"}, {edNotaPromissoria, "NotaPromissoria"},
    {edNotaPromissoriaRural, "NotaPromissoriaRural"}, {edNotaSeguro, "NotaSeguro"}, {edOutros, "Outros"},
    {edParcelaConsorcio, "ParcelaConsorcio"}, {edRecibo, "Recibo"}, {edTriplicataMercantil, "TriplicataMercantil"},
    {edTriplicataServico, "TriplicataServico"}, {edWarrant, "Warrant"},
};
// Same count check as above, tied to edWarrant as the last enumerator.
static_assert(std::size(kEspecies) == size_t(edWarrant) + 1);
constexpr Nome<TEmissaoBoleto> kEmissoes[] = {
    {ebBancoEmite, "BancoEmite"}, {ebClienteEmite, "ClienteEmite"}, {ebBancoReemite, "BancoReemite"},
    {ebBancoNaoReemite, "BancoNaoReemite"},
};
// With four rows, ebBancoNaoReemite has to be 3; a fifth enumerator placed before it makes it 4
// and the build fails until its row is added.
static_assert(std::size(kEmissoes) == size_t(ebBancoNaoReemite) + 1);

// Converts the JSON of one title. It holds nothing but the error prefix: the methods are const,
// write into the object passed in, and leave by Erro on the first bad value, so a half-filled
// title never reaches the caller.
struct Leitor {
    // Start of the error messages, set by Percurso to the item's position, such as "Título 3" for
    // the third one.
    std::string onde;

    // Marked noreturn because Texto, Tipo, Sim and Enumeracao end in a call to it without a return
    // after it. Were it ever to return, they would run off their end with no value.
    [[noreturn]] void Erro(const std::string& membro, const std::string& motivo) const
    {
        throw qk::Exception(onde + ", " + qk::Excerpt(membro) + ": " + motivo);
    }
    // Base of the text, date, yes/no and enumeration readers. A whole number is accepted and
    // written out in decimal, so 1234 gives "1234"; fractions, booleans, null, lists and objects
    // are refused. JSON has no numbers with leading zeros, so a code such as "00123" has to come
    // as a string.
    std::string Texto(const json& v, const std::string& m) const
    {
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number_integer()) return std::to_string(v.get<long long>());
        Erro(m, "texto esperado");
    }
    // Whole numbers within int, as a number or as text; anything else is refused, never read as 0.
    int Inteiro(const json& v, const std::string& m) const
    {
        long long n = 0;
        bool ok = false;
        // Tested first because is_number_integer is true for unsigned values too. The parser
        // stores whole numbers without a minus sign as unsigned, and the limit is compared in that
        // type, before narrowing, so a huge number cannot wrap into a valid one.
        if (v.is_number_unsigned()) {
            const unsigned long long u = v.get<unsigned long long>();
            ok = u <= (unsigned long long)std::numeric_limits<int>::max();
            n = ok ? (long long)u : 0;
        } else if (v.is_number_integer()) {
            // Reached by negative numbers; the range check below covers int's lower limit.
            n = v.get<long long>();
            ok = true;
        } else if (v.is_string()) {
            const std::string t = v.get<std::string>();
            // from_chars takes neither leading spaces nor a "+", and reports overflow through ec.
            // The end pointer must reach the end of the text: "12a" stops after "12" and is
            // refused, "-5" is read whole.
            const auto [fim, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
            ok = !t.empty() && ec == std::errc() && fim == t.data() + t.size();
        }
        // Text is read as long long, so "3000000000" converts without error above and is turned
        // down here for being over int's maximum.
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            Erro(m, "número inteiro esperado");
        return int(n);
    }
    // Number and text take the same route: a JSON number is dumped back to text and parsed like a
    // string, so 10.5 and "10.5" give the same amount.
    Currency Dinheiro(const json& v, const std::string& m) const
    {
        std::string t;
        if (v.is_number()) t = v.dump();
        else if (v.is_string()) t = v.get<std::string>();
        else Erro(m, "valor esperado");
        // A local copy, so the shared regional settings stay as they are. JSON writes the decimal
        // mark as a point; under settings with a decimal comma, 10.5 would not be read as ten and
        // a half.
        qk::TFormatSettings fs = qk::FormatSettings();
        fs.DecimalSeparator = '.';
        fs.ThousandSeparator = '\0';
        double d = 0;
        if (!qk::TryStrToFloat(t, d, fs)) Erro(m, "valor inválido " + qk::Excerpt(t));
        // What the conversion to Currency raises is replaced by an error that carries the title
        // and the member.
        try {
            return Currency::FromDouble(d);
        } catch (const std::exception&) {
            Erro(m, "valor inválido " + qk::Excerpt(t));
        }
    }
    // Empty text gives 0, the model's "no date". For DataVencimento that means a blank date ends
    // in the same error as a missing one, raised in Titulo.
    TDateTime Data(const json& v, const std::string& m) const
    {
        const std::string t = Texto(v, m);
        if (t.empty()) return 0;
        int a = 0, me = 0, d = 0, lidos = 0;
        // %n stores how many characters were read and is not counted in the result, hence the 3.
        // Comparing it with the length refuses anything left over: "2024-01-15T10:00" stops at 10
        // of 16 characters. The widths are maximums, so "2024-1-5" is accepted, with 8 of 8.
        if (std::sscanf(t.c_str(), "%4d-%2d-%2d%n", &a, &me, &d, &lidos) != 3 || size_t(lidos) != t.size())
            Erro(m, "data yyyy-mm-dd esperada");
        TDateTime r = 0;
        // The pattern checks the shape alone; a day the calendar lacks, such as 2024-02-30, is
        // turned down here.
        if (!qk::TryEncodeDate(a, me, d, r)) Erro(m, "data inválida " + qk::Excerpt(t));
        return r;
    }
    // Exact lower-case words, unlike the names read by Enumeracao, where case is ignored.
    TTipoInscricao Tipo(const json& v, const std::string& m) const
    {
        const std::string t = Texto(v, m);
        if (t == "fisica") return tiPessoaFisica;
        if (t == "juridica") return tiPessoaJuridica;
        if (t == "outro") return tiOutro;
        Erro(m, "use fisica, juridica ou outro");
    }
    // Takes the words "sim" and "nao", the latter without a tilde. JSON true and false do not get
    // this far: Texto refuses them.
    bool Sim(const json& v, const std::string& m) const
    {
        const std::string t = Texto(v, m);
        if (t == "sim") return true;
        if (t == "nao") return false;
        Erro(m, "use sim ou nao");
    }
    // N is deduced from the table, so one function serves the three enumerations and the loop
    // cannot pass the end. Ordinals are not accepted: a 3 in the file becomes the text "3", which
    // matches no name.
    template <class E, size_t N>
    E Enumeracao(const json& v, const std::string& m, const Nome<E> (&nomes)[N]) const
    {
        const std::string t = Texto(v, m);
        for (const Nome<E>& n : nomes)
            if (strcasecmp(t.c_str(), n.nome) == 0) return n.valor;
        Erro(m, "valor desconhecido " + qk::Excerpt(t) + " (use o nome sem prefixo, como " + nomes[0].nome + ")");
    }
    // Returns the reference it was given, not a copy. The callers loop over Objeto(...).items(),
    // and the items view refers to that object, so it has to outlive the loop.
    const json& Objeto(const json& v, const std::string& m) const
    {
        if (!v.is_object()) Erro(m, "objeto esperado");
        return v;
    }

    // Members absent from the JSON keep what the model gave them. Keys are compared with their
    // case, so "Cep" is an error, not a silent omission. Estado and CEP go through the model's
    // setters while the other members are assigned directly; keep that difference when adding
    // members.
    void Endereco(const json& o, TBolEndereco& e) const
    {
        for (const auto& [k, v] : Objeto(o, "Endereco").items()) {
            if (k == "Rua") e.Rua = Texto(v, k);
            else if (k == "Numero") e.Numero = Texto(v, k);
            else if (k == "Complemento") e.Complemento = Texto(v, k);
            else if (k == "Bairro") e.Bairro = Texto(v, k);
            else if (k == "Cidade") e.Cidade = Texto(v, k);
            else if (k == "Estado") e.SetEstado(Texto(v, k));
            else if (k == "CEP") e.SetCEP(Texto(v, k));
            else if (k == "EMail") e.EMail = Texto(v, k);
            else Erro(k, "membro desconhecido do endereço");
        }
    }
    // Agency, account and digit members are read as text, so leading zeros and letters survive
    // when the file gives them as strings. The bank is set by its code through SetCodigo; the two
    // whole-number switches go through Inteiro.
    void Conta(const json& o, TBolContaBancaria& c) const
    {
        for (const auto& [k, v] : Objeto(o, "ContaBancaria").items()) {
            if (k == "Banco") c.Banco.SetCodigo(Texto(v, k));
            else if (k == "CodigoAgencia") c.CodigoAgencia = Texto(v, k);
            else if (k == "DigitoAgencia") c.DigitoAgencia = Texto(v, k);
            else if (k == "PostoAgencia") c.PostoAgencia = Texto(v, k);
            else if (k == "NumeroConta") c.NumeroConta = Texto(v, k);
            else if (k == "DigitoConta") c.DigitoConta = Texto(v, k);
            else if (k == "BancoCorrespondente") c.BancoCorrespondente = Texto(v, k);
            else if (k == "CodigoAgenciaCorrespondente") c.CodigoAgenciaCorrespondente = Texto(v, k);
            else if (k == "DigitoAgenciaCorrespondente") c.DigitoAgenciaCorrespondente = Texto(v, k);
            else if (k == "NumeroContaCorrespondente") c.NumeroContaCorrespondente = Texto(v, k);
            else if (k == "DigitoContaCorrespondente") c.DigitoContaCorrespondente = Texto(v, k);
            else if (k == "CIP") c.CIP = Texto(v, k);
            else if (k == "NomeCliente") c.NomeCliente = Texto(v, k);
            else if (k == "TipoConta") c.TipoConta = Texto(v, k);
            else if (k == "UsoBanco") c.UsoBanco = Texto(v, k);
            else if (k == "TipoContrato") c.TipoContrato = Texto(v, k);
            else if (k == "NumeroContrato") c.NumeroContrato = Texto(v, k);
            else if (k == "DigitoContrato") c.DigitoContrato = Texto(v, k);
            else if (k == "ImprimirDigitoBoleto") c.ImprimirDigitoBoleto = Inteiro(v, k);
            else if (k == "NossoNumeroRegraPadrao") c.NossoNumeroRegraPadrao = Inteiro(v, k);
            else if (k == "BoletoResponsabilidade") c.BoletoResponsabilidade = Texto(v, k);
            else Erro(k, "membro desconhecido da conta bancária");
        }
    }
    // Members every party has; false when k is not one of them.
    bool Pessoa(const std::string& k, const json& v, TBolPessoa& p) const
    {
        // "EnderecoCedente" is a single text, while "Endereco" is an object with members of its
        // own.
        if (k == "TipoInscricao") p.TipoInscricao = Tipo(v, k);
        else if (k == "NumeroCPFCGC") p.NumeroCPFCGC = Texto(v, k);
        else if (k == "Nome") p.Nome = Texto(v, k);
        else if (k == "EnderecoCedente") p.EnderecoCedente = Texto(v, k);
        else if (k == "RazaoSocial") p.RazaoSocial = Texto(v, k);
        else if (k == "Endereco") Endereco(v, p.Endereco);
        else if (k == "ContaBancaria") Conta(v, p.ContaBancaria.Editar());
        else return false;
        // False means just that the name is unknown here; a known name with a bad value has
        // already left through Erro. That lets the caller try its own members, or report the name,
        // without mixing up the two cases.
        return true;
    }
    // The members common to the parties are tried first, then those of the beneficiary alone, so a
    // name handled by Pessoa never reaches the chain below it.
    void Cedente(const json& o, TBolCedente& c) const
    {
        for (const auto& [k, v] : Objeto(o, "Cedente").items()) {
            if (Pessoa(k, v, c)) continue;
            if (k == "CodigoConvenio") c.CodigoConvenio = Texto(v, k);
            else if (k == "IdentificacaoEmpresa") c.IdentificacaoEmpresa = Texto(v, k);
            else if (k == "CodigoEmpresaBanco") c.CodigoEmpresaBanco = Texto(v, k);
            else if (k == "CodigoCedente") c.CodigoCedente = Texto(v, k);
            else if (k == "DigitoCodigoCedente") c.DigitoCodigoCedente = Texto(v, k);
            else if (k == "LinhaDigitavelRecibPagador") c.LinhaDigitavelRecibPagador = Texto(v, k);
            else if (k == "Cedente7posicoes") c.Cedente7posicoes = Sim(v, k);
            else Erro(k, "membro desconhecido do beneficiário");
        }
    }
    // For the payer and the guarantor, which have no members beyond those of Pessoa. The name
    // passed in appears both in the "object expected" error and in the one for an unknown member.
    void SoPessoa(const json& o, TBolPessoa& p, const char* nome) const
    {
        for (const auto& [k, v] : Objeto(o, nome).items())
            if (!Pessoa(k, v, p)) Erro(k, std::string("membro desconhecido de ") + nome);
    }

    // A member of the title that the slip, the bank rules, the remittance or the report read.
    void MembroDoTitulo(const std::string& k, const json& v, TBolTitulo& t) const
    {
        // The three parties are reached through Editar(), which yields the object to fill in. The
        // yes/no members further down each have an enumeration of their own: "sim" becomes adSim
        // for AceiteDocumento, aSim for ImprimeComprovanteEntrega and tSim for
        // ImprimeFichaRegistro, so the constants are not interchangeable.
        if (k == "Cedente") Cedente(v, t.Cedente.Editar());
        else if (k == "Sacado") SoPessoa(v, t.Sacado.Editar(), "Sacado");
        else if (k == "SacadoAvalista") SoPessoa(v, t.SacadoAvalista.Editar(), "SacadoAvalista");
        else if (k == "TipoOcorrencia") t.TipoOcorrencia = Enumeracao(v, k, kOcorrencias);
        else if (k == "MotivoRejeicaoComando") t.MotivoRejeicaoComando = Texto(v, k);
        else if (k == "LocalPagamento") t.LocalPagamento = Texto(v, k);
        else if (k == "SeuNumero") t.SeuNumero = Texto(v, k);
        else if (k == "NossoNumero") t.NossoNumero = Texto(v, k);
        else if (k == "NumeroDocumento") t.NumeroDocumento = Texto(v, k);
        else if (k == "Carteira") t.Carteira = Texto(v, k);
        else if (k == "AceiteDocumento") t.AceiteDocumento = Sim(v, k) ? adSim : adNao;
        else if (k == "ImprimeComprovanteEntrega") t.ImprimeComprovanteEntrega = Sim(v, k) ? aSim : aNao;
        else if (k == "ImprimeFichaRegistro") t.ImprimeFichaRegistro = Sim(v, k) ? tSim : tNao;
        else if (k == "EspecieDocumento") t.EspecieDocumento = Enumeracao(v, k, kEspecies);
        else if (k == "DataProcessamento") t.DataProcessamento = Data(v, k);
        else if (k == "DataDocumento") t.DataDocumento = Data(v, k);
        else if (k == "DataVencimento") t.DataVencimento = Data(v, k);
        else if (k == "DataOcorrencia") t.DataOcorrencia = Data(v, k);
        else if (k == "DataCredito") t.DataCredito = Data(v, k);
        else if (k == "DataAbatimento") t.DataAbatimento = Data(v, k);
        else if (k == "DataDesconto") t.DataDesconto = Data(v, k);
        else if (k == "DataMoraJuros") t.DataMoraJuros = Data(v, k);
        else if (k == "DataProtesto") t.DataProtesto = Data(v, k);
        else if (k == "DataBaixa") t.DataBaixa = Data(v, k);
        else if (k == "ValorDocumento") t.ValorDocumento = Dinheiro(v, k);
        else if (k == "ValorAbatimento") t.ValorAbatimento = Dinheiro(v, k);
        else if (k == "ValorDesconto") t.ValorDesconto = Dinheiro(v, k);
        else if (k == "ValorMoraJuros") t.ValorMoraJuros = Dinheiro(v, k);
        else if (k == "ValorOutrosCreditos") t.ValorOutrosCreditos = Dinheiro(v, k);
        else if (k == "ValorDespesaCobranca") t.ValorDespesaCobranca = Dinheiro(v, k);
        else if (k == "ValorIOF") t.ValorIOF = Dinheiro(v, k);
        else if (k == "ValorOutrasDespesas") t.ValorOutrasDespesas = Dinheiro(v, k);
        else if (k == "EmissaoBoleto") t.EmissaoBoleto = Enumeracao(v, k, kEmissoes);
        else if (k == "DescontoAbatimento") t.DescontoAbatimento = Dinheiro(v, k);
        else if (k == "ValorCobrado") t.ValorCobrado = Dinheiro(v, k);
        else if (k == "Parcela") t.Parcela = Texto(v, k);
        else if (k == "CobrancaRegistrada") t.CobrancaRegistrada = Inteiro(v, k);
        else if (k == "DataJuliana") t.DataJuliana = Texto(v, k);
        else if (k == "GeraObsevacaoPadraoVariaveis") t.GeraObsevacaoPadraoVariaveis = Inteiro(v, k);
        else if (k == "Instrucoes") {
            // A single string is refused too: one line still has to be written as a list of one.
            // The lines are appended in the order of the list, and an empty list adds none.
            if (!v.is_array()) Erro(k, "lista de textos esperada");
            for (const json& l : v) t.Instrucoes.push_back(Texto(l, k));
        } else if (k == "QrCodePix") {
            // The PIX payload the title carries; it prints as the slip's QR code.
            t.EmissaoQrCode.Editar().Gerar = 1;
            t.QRCodePix.Editar().QrCode = Texto(v, k);
        } else Erro(k, "membro desconhecido do título");
    }

    // Reads the members first and checks the required ones afterwards, because items() goes
    // through them in key order, not in the order of the file. For the same reason, when several
    // members are bad, the error names the first by key.
    TBolTitulo Titulo(const json& o) const
    {
        TBolTitulo t;
        // Separates a missing amount from an amount of zero, which get different messages. The due
        // date needs no such flag, since 0 already stands for no date.
        bool temValor = false;
        for (const auto& [k, v] : Objeto(o, "título").items()) {
            MembroDoTitulo(k, v, t);
            temValor = temValor || k == "ValorDocumento";
        }
        // A slip without them would print a due date of 30/12/1899 and an amount of 0,00.
        if (t.DataVencimento == 0) Erro("DataVencimento", "falta a data de vencimento");
        if (!temValor) Erro("ValorDocumento", "falta o valor do documento");
        // Reached with the member present: 0 and negative amounts both end here.
        if (t.ValorDocumento <= Currency()) Erro("ValorDocumento", "o valor do documento deve ser maior que zero");
        return t;
    }
};

// Walks the list "titulos" of the root object as the parser goes, handing each item on as soon as
// it is complete and dropping it, so that no more than one title is ever held.
class Percurso {
public:
    // Keeps a reference to the function, not a copy, so the caller's function has to live until
    // parsing is over.
    explicit Percurso(const std::function<void(TBolTitulo&, size_t)>& cada) : cada_(cada) {}

    // Called by the parser with the nesting depth: 0 for the root, 1 for its members, 2 for the
    // items of a member list. A start and its end come with the same depth. Returning false drops
    // the value from the tree being built, which is how memory use stays flat.
    bool operator()(int profundidade, json::parse_event_t evento, json& valor)
    {
        using E = json::parse_event_t;
        // A root that is not an object leaves raizObjeto_ false. Parsing still runs to the end,
        // and LerTitulosJson refuses the result through Valido.
        if (profundidade == 0) {
            if (evento == E::object_start) raizObjeto_ = true;
            return true;
        }
        if (profundidade == 1) {
            switch (evento) {
            // The key arrives just before its value, so the array_start that follows can tell
            // which member it opens.
            case E::key: chave_ = valor.get<std::string>(); return true;
            case E::array_start:
                naLista_ = chave_ == "titulos";
                // Stays true once set, so an empty list counts as present and gives zero titles
                // without an error.
                temLista_ = temLista_ || naLista_;
                return true;
            // Leaving the list clears the flag; otherwise items of a later root list would be read
            // as titles.
            case E::array_end: naLista_ = false; return false;
            default: return evento == E::object_start;   // other members of the root are not kept
            }
        }
        // Acts when an item is complete. Plain values and inner lists are let in as well, so that
        // a stray 5 or [] among the titles is refused by Titulo, not skipped.
        if (profundidade == 2 && naLista_ && (evento == E::object_end || evento == E::array_end || evento == E::value)) {
            // Counted before reading, so numbering starts at 1 and the error prefix matches the
            // number given to the caller.
            Leitor l{"Título " + std::to_string(++numero_)};
            TBolTitulo t = l.Titulo(valor);
            // Titles of one beneficiary share it, as the titles of a return file do.
            if (t.Cedente == cedente_) t.Cedente = cedente_;
            else cedente_ = t.Cedente;
            // Same sharing for the guarantor. Only the last one seen is remembered, so guarantors
            // in the order A, B, A are not shared, while A, A, B share the first two.
            if (t.SacadoAvalista == avalista_) t.SacadoAvalista = avalista_;
            else avalista_ = t.SacadoAvalista;
            // The last use of the title here: the function may change it or move it away. Whatever
            // it raises stops the parsing.
            cada_(t, numero_);
            return false;
        }
        // Starts of items and everything nested deeper are kept; dropping them would leave the
        // item incomplete by the time its end is reported.
        return true;
    }
    // Meaningful once parsing has finished, as both flags are set along the way.
    bool Valido() const { return raizObjeto_ && temLista_; }
    size_t Numero() const { return numero_; }

private:
    const std::function<void(TBolTitulo&, size_t)>& cada_;
    // The latest key of the root object; keys of nested objects come with a greater depth and do
    // not touch it.
    std::string chave_;
    Compartilhado<TBolCedente> cedente_;
    Compartilhado<TBolPessoa> avalista_;
    bool raizObjeto_ = false, naLista_ = false, temLista_ = false;
    // Titles begun so far. After a complete run it equals the number handed on.
    size_t numero_ = 0;
};

} // namespace

// Returns the number of titles handed on. The function is called in file order during parsing, so
// with a file cut off after the second title it has already received two when the error is raised;
// a caller that stores them must be able to undo that.
size_t LerTitulosJson(std::istream& in, const std::function<void(TBolTitulo&, size_t)>& cada)
{
    // Passed below through std::ref, because the parser takes its callback by value: a copy would
    // gather the flags and the count, and the two queries at the end would see an untouched
    // object.
    Percurso percurso(cada);
    try {
        // What is left of the root object is dropped: every title was handed on as it came.
        const json resto = json::parse(in, std::ref(percurso));
    } catch (const json::parse_error& e) {
        // Syntax errors alone are translated, with the byte position. Those raised by Leitor or by
        // the caller's function pass through with their own message.
        throw qk::Exception("Arquivo de títulos: JSON inválido (byte " + std::to_string(e.byte) + ")");
    }
    // Checked last, since the list may be any member of the root, even the final one.
    if (!percurso.Valido()) throw qk::Exception("Arquivo de títulos: o objeto deve ter a lista \"titulos\"");
    return percurso.Numero();
}

std::vector<TBolTitulo> TitulosDeJson(const std::string& texto)
{
    std::istringstream in(texto);
    std::vector<TBolTitulo> out;
    // Moving is allowed because Percurso is done with the title when it calls. If a later title
    // fails, the vector is destroyed with the exception and the caller gets none of them.
    LerTitulosJson(in, [&](TBolTitulo& t, size_t) { out.push_back(std::move(t)); });
    return out;
}

} // namespace qk::bank_slip::layouts
