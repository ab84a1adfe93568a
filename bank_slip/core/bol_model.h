#pragma once
// The bank-slip model: parties, addresses, accounts, banks, titles, the owning
// title list and the batch (TBolCobranca, declared in bol_cobranca.h).
//
// Style of the C++ model (bank rules rely on it):
//  - Plain values are public data members named as in the original components:
//      titulo.NossoNumero, titulo.ValorDocumento, titulo.Cedente.ContaBancaria.CodigoAgencia
//    text = std::string (UTF-8), money = qk::Currency, dates = qk::TDateTime (0 = no date).
//  - Owned sub-objects are held by value and reached as members
//    (titulo.Sacado->Endereco, conta.Banco). Replacing one is a plain assignment:
//    the holder keeps its own copy.
//  - The parts that the titles of a batch mostly hold alike are shared copy-on-write
//    (Compartilhado, compartilhado.h): the title's Cedente, Sacado, SacadoAvalista,
//    EmissaoQrCode and QRCodePix, and a person's ContaBancaria. They are read through "->"
//    and changed through Editar(), which gives the holder its own copy first:
//      titulo.Cedente->ContaBancaria->CodigoAgencia             (reads, copies nothing)
//      titulo.Cedente.Editar().ContaBancaria.Editar().NumeroConta = "123";
//    Copying a title shares them, so a batch of 100 000 titles built from one model or read
//    from one file holds one beneficiary; an edit through one title never reaches another.
//  - Members with a rule on writing are methods:
//      TBolBanco::Codigo() / SetCodigo()  (normalised to three characters)
//      TBolEndereco::Estado() / SetEstado() (at most 2 characters)
//      TBolEndereco::CEP() / SetCEP()       (at most 8 characters)
//  - Copying (copy constructor, operator=, Assign) copies every member.
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>
#include "bank_slip/core/compartilhado.h"
#include "platform/core/datetime.h"
#include "platform/core/money.h"

namespace qk::bank_slip {

using qk::Currency;
using qk::TDateTime;

class TBolCobCodBar;

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento { adSim, adNao };
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };
// A fixed underlying type: a stored value outside the four (read from old data) is a value the
// remittances can refuse with their message, not undefined behaviour.
enum TEmissaoBoleto : int { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

enum TEspecieDocumento {
    edAluguel, edApoliceSeguro, edCheque, edContrato, edContribuicaoConfederativa, edCosseguros,
    edDividaAtivaEstado, edDividaAtivaMunicipio, edDividaAtivaUniao, edDuplicataMercantil,
    edDuplicataMercantialIndicacao, edDuplicataRural, edDuplicataServico, edDuplicataServicoIndicacao,
    edFatura, edLetraCambio, edMensalidadeEscolar, edNotaCreditoComercial, edNotaCreditoExportacao,
    edNotaCreditoIndustrial, edNotaCreditoRural, edNotaDebito, edNotaPromissoria, edNotaPromissoriaRural,
    edNotaSeguro, edOutros, edParcelaConsorcio, edRecibo, edTriplicataMercantil, edTriplicataServico,
    edWarrant
};

// 0-13: instructions sent in a remittance; 14-70: events read from a return.
enum TTipoOcorrencia {
    toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta, toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento, toRemessaConcederDesconto, toRemessaCancelarDesconto,
    toRemessaAlterarVencimento, toRemessaProtestar, toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros, toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRetornoRegistroConfirmado, toRetornoRegistroRecusado, toRetornoComandoRecusado, toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio, toRetornoLiquidadoParcialmente, toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro, toRetornoLiquidadoPorConta, toRetornoBaixaSolicitada, toRetornoBaixado,
    toRetornoBaixadoPorDevolucao, toRetornoBaixadoFrancoPagamento, toRetornoBaixaPorProtesto,
    toRetornoRecebimentoInstrucaoBaixar, toRetornoBaixaOuLiquidacaoEstornada, toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados, toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada, toRetornoAlteracaoDadosBaixa,
    toRetornoRecebimentoInstrucaoProtestar, toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio, toRetornoRetiradoDeCartorio,
    toRetornoRecebimentoInstrucaoDispensarJuros, toRetornoJurosDispensados,
    toRetornoManutencaoTituloVencido, toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado, toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas, toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado, toRetornoDebitoTarifas, toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias
};

class TBolEndereco {
public:
    std::string Rua;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    std::string EMail;

    const std::string& Estado() const { return estado_; }
    void SetEstado(const std::string& v);   // keeps the first 2 characters
    const std::string& CEP() const { return cep_; }
    void SetCEP(const std::string& v);      // keeps the first 8 characters

    void Assign(const TBolEndereco& a) { *this = a; }
    bool operator==(const TBolEndereco&) const = default;

private:
    std::string estado_;
    std::string cep_;
};

// The bank of an account, identified by its three-digit code.
class TBolBanco {
public:
    const std::string& Codigo() const { return codigo_; }
    // "1" -> "001", " 341 " -> "341", "1234" -> "234", "", "0", "000" -> "" (AjustarTexto, width 3, "0" on the left).
    void SetCodigo(const std::string& v);
    // Check digit of the code: empty for an empty code, else CalcularDVModulo11(code, 9, false).
    // A code that is not all digits raises qk::EConvertError.
    std::string Digito() const;
    // The name the bank rule gives (GetNomeBanco); raises "O banco %s não está disponível"
    // or "O nome do banco %s não está disponível".
    std::string Nome() const;

    void Assign(const TBolBanco& a) { SetCodigo(a.codigo_); }
    bool operator==(const TBolBanco&) const = default;

private:
    std::string codigo_;
};

class TBolContaBancaria {
public:
    TBolBanco Banco;
    std::string CodigoAgencia;
    std::string DigitoAgencia;
    std::string PostoAgencia;
    std::string NumeroConta;
    std::string DigitoConta;
    std::string BancoCorrespondente;
    std::string CodigoAgenciaCorrespondente;
    std::string DigitoAgenciaCorrespondente;
    std::string NumeroContaCorrespondente;
    std::string DigitoContaCorrespondente;
    std::string CIP;
    std::string NomeCliente;
    std::string TipoConta;
    std::string UsoBanco;
    std::string TipoContrato;
    std::string NumeroContrato;
    std::string DigitoContrato;
    int ImprimirDigitoBoleto = 0;     // 1 = show the own-number check digit after the own number
    int NossoNumeroRegraPadrao = 0;   // 1 = standard own-number rule
    std::string BoletoResponsabilidade;

    void Assign(const TBolContaBancaria& a) { *this = a; }
    bool operator==(const TBolContaBancaria&) const = default;
};

class TBolPessoa {
public:
    virtual ~TBolPessoa() = default;
    TBolPessoa() = default;
    TBolPessoa(const TBolPessoa&) = default;
    TBolPessoa& operator=(const TBolPessoa&) = default;

    TTipoInscricao TipoInscricao = tiPessoaFisica;
    std::string NumeroCPFCGC;
    std::string Nome;
    std::string EnderecoCedente;
    std::string RazaoSocial;
    TBolEndereco Endereco;
    Compartilhado<TBolContaBancaria> ContaBancaria;

    void Assign(const TBolPessoa& a) { TBolPessoa::operator=(a); }
    bool operator==(const TBolPessoa&) const = default;
};

class TBolCedente : public TBolPessoa {
public:
    std::string CodigoConvenio;
    std::string IdentificacaoEmpresa;
    std::string CodigoEmpresaBanco;
    std::string CodigoCedente;
    std::string DigitoCodigoCedente;
    std::string LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false;

    void Assign(const TBolCedente& a) { *this = a; }
    bool operator==(const TBolCedente&) const = default;
};

// PIX settings and charge data of a title.
class TEmissaoQrCode {
public:
    int Gerar = 0;
    std::string ChavePIX;
    std::string RecebedorNome;
    std::string RecebedorCEP;
    std::string RecebedorCidade;
    std::string RecebedorUF;
    int Ambiente = 0;                 // 0 test, 1 production, 2 pre-production
    int TimeOut = 0;
    double CodigoBanco = 0;
    std::string ClientID;
    std::string ClientSecret;
    std::string ArqChavePrivada;
    std::string ArqCertificado;
    std::string CompradorDocumento;
    std::string CompradorNome;
    TDateTime Vencimento = 0;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    std::string TXID;
    std::string idLocation;
};

// The PIX result of a title.
class TQrCodePIX {
public:
    std::string idLocation;
    std::string QrCode;
    std::string IdTX;
};

class TBolTitulo {
public:
    TBolTitulo() = default;
    TBolTitulo(const TBolTitulo&) = default;
    TBolTitulo& operator=(const TBolTitulo&) = default;
    TBolTitulo(TBolTitulo&&) = default;
    TBolTitulo& operator=(TBolTitulo&&) = default;
    virtual ~TBolTitulo() = default;

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    std::string OcorrenciaOriginal;
    std::string MotivoRejeicaoComando;
    std::string LocalPagamento = "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO";
    Compartilhado<TBolCedente> Cedente;
    Compartilhado<TBolPessoa> Sacado;
    Compartilhado<TBolPessoa> SacadoAvalista;
    std::string SeuNumero;
    std::string NossoNumero;          // without its check digit
    std::string NumeroDocumento;
    std::string Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    TDateTime DataProcessamento = 0;
    TDateTime DataDocumento = 0;
    TDateTime DataVencimento = 0;
    TDateTime DataOcorrencia = 0;
    TDateTime DataCredito = 0;
    TDateTime DataAbatimento = 0;
    TDateTime DataDesconto = 0;       // when given, ValorDesconto is per day
    TDateTime DataMoraJuros = 0;      // when given, ValorMoraJuros is per day
    TDateTime DataProtesto = 0;
    TDateTime DataBaixa = 0;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    std::vector<std::string> Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    Currency DescontoAbatimento;
    Currency ValorCobrado;
    std::string Parcela;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;
    std::string DataJuliana;
    std::string ChaveASBACE;          // set by CodigoBarra: the free field for bank "021", else empty
    int GeraObsevacaoPadraoVariaveis = 0;
    Compartilhado<TEmissaoQrCode> EmissaoQrCode;
    Compartilhado<TQrCodePIX> QRCodePix;

    void Assign(const TBolTitulo& a) { TBolTitulo::operator=(a); }

    // Builds the bar code through the bank rule of Cedente.ContaBancaria.Banco (bol_codbar.h).
    // Raises the rule-lookup messages, and an error naming the title when the free field is not
    // 25 digits or the amount does not fit ten digits.
    TBolCobCodBar CodigoBarra();
    // The own-number check digit from the bank rule.
    std::string CalcularDigitoNossoNumero();
    std::string DigitoNossoNumero() { return CalcularDigitoNossoNumero(); }
    // Sum of three decimal texts (settings' decimal separator), in the shortest general form.
    std::string ModuloHsbc(const std::string& Valor1, const std::string& Valor2, const std::string& Valor3) const;
};

// Ordered list of titles that owns them.
class TBolTituloList {
public:
    TBolTituloList() = default;
    TBolTituloList(TBolTituloList&&) noexcept = default;
    TBolTituloList& operator=(TBolTituloList&&) noexcept = default;
    TBolTituloList(const TBolTituloList& o);
    TBolTituloList& operator=(const TBolTituloList& o);

    // Stores a copy of ATitulo; the caller keeps ATitulo. Returns the copy's index.
    int Add(const TBolTitulo& ATitulo);
    // Appends ATitulo itself; the list owns it. Returns its index.
    int Add(std::unique_ptr<TBolTitulo> ATitulo);
    // Inserts ATitulo itself at Index; the list owns it.
    void Insert(int Index, std::unique_ptr<TBolTitulo> ATitulo);
    int IndexOf(const TBolTitulo* ATitulo) const;
    // Removes and destroys that very title; returns its former index or -1.
    int Remove(const TBolTitulo* ATitulo);
    TBolTitulo& Items(int Index);
    const TBolTitulo& Items(int Index) const;
    TBolTitulo& operator[](int Index) { return Items(Index); }
    const TBolTitulo& operator[](int Index) const { return Items(Index); }
    // Stores ATitulo at Index and destroys the title it replaces.
    void SetItems(int Index, std::unique_ptr<TBolTitulo> ATitulo);
    // First index from AStartAt whose title is exactly T (AExact) or T or derived; else -1.
    template <class T>
    int FindInstanceOf(bool AExact = true, int AStartAt = 0) const {
        for (int i = AStartAt < 0 ? 0 : AStartAt; i < Count(); ++i) {
            const TBolTitulo* t = items_[size_t(i)].get();
            if (AExact ? typeid(*t) == typeid(T) : dynamic_cast<const T*>(t) != nullptr) return i;
        }
        return -1;
    }
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }
    void Delete(int Index);

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    void CheckIndex(int Index, bool allowEnd) const;
    std::vector<std::unique_ptr<TBolTitulo>> items_;
};

} // namespace qk::bank_slip
