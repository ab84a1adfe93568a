// Bank rules of Banco Itaú (341) and Banco Indusval (653).
//
// Both banks exchange the same CNAB 400 remittance and return files, character
// for character; only the bank code and name they check and report differ. The
// slip rules (own-number digit, free field, printed boxes) are each bank's own.
#include <string>
#include <vector>

#include "bank_slip/banks/cnab_record.h"
#include "bank_slip/banks/grupos.h"
#include "bank_slip/core/bank_rule.h"
#include "platform/core/format.h"

namespace qk::bol {

namespace {

using cnab::A;
using cnab::BrancoEsquerda;
using cnab::Centavos;
using cnab::Z;
using cnab::ZeroDireita;

// ---------------------------------------------------------------------------
// Tables of the CNAB 400 files
// ---------------------------------------------------------------------------

struct CodigoOcorrenciaRemessa {
    TTipoOcorrencia tipo;
    const char* codigo;
};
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

struct CodigoEspecieRemessa {
    TEspecieDocumento especie;
    const char* codigo;
};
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
constexpr const char* kEspecieRemessaOutras = "99";

struct OcorrenciaRetorno {
    int codigo;
    TTipoOcorrencia tipo;
};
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

struct EspecieRetorno {
    int codigo;
    TEspecieDocumento especie;
};
constexpr EspecieRetorno kEspeciesRetorno[] = {
    {1, edDuplicataMercantil}, {2, edNotaPromissoria}, {3, edNotaSeguro},   {4, edMensalidadeEscolar},
    {5, edRecibo},             {6, edContrato},        {7, edCosseguros},   {8, edDuplicataServico},
    {9, edLetraCambio},        {13, edNotaDebito},
};

const char* TipoInscricaoCnab400(TTipoInscricao t) {
    switch (t) {
    case tiPessoaFisica: return "01";
    case tiPessoaJuridica: return "02";
    default: return "03";
    }
}

TTipoInscricao TipoInscricaoDoRetorno(std::string_view codigo) {
    if (codigo == "01") return tiPessoaFisica;
    if (codigo == "02") return tiPessoaJuridica;
    return tiOutro;
}

TTipoOcorrencia OcorrenciaDoRetorno(int codigo) {
    for (const auto& o : kOcorrenciasRetorno)
        if (o.codigo == codigo) return o.tipo;
    return toRetornoOutrasOcorrencias;
}

TEspecieDocumento EspecieDoRetorno(std::string_view campo) {
    if (qk::Trim(campo).empty()) return edOutros;
    const int codigo = cnab::Inteiro(campo);
    for (const auto& e : kEspeciesRetorno)
        if (e.codigo == codigo) return e.especie;
    return edOutros;
}

std::string DataDDMMAA(TDateTime d) { return qk::FormatDateTime("ddmmyy", d); }

// Agency (4), account (5), portfolio (3) and own number (8) of an Itaú title.
std::string CamposItau(const TBolTitulo& t) {
    const TBolContaBancaria& conta = t.Cedente->ContaBancaria;
    return Z(conta.CodigoAgencia, 4, "Agência") + Z(conta.NumeroConta, 5, "Conta") +
           Z(t.Carteira, 3, "Carteira") + Z(t.NossoNumero, 8, "Nosso número");
}

// ---------------------------------------------------------------------------
// The CNAB 400 files both banks share
// ---------------------------------------------------------------------------

class RegraCnab400Itau : public BankRule {
public:
    RegraCnab400Itau(const char* codigo, const char* nome)
        : BankRule(kTodasOperacoes), codigo_(codigo), nome_(nome) {}

    std::string GetNomeBanco() override { return nome_; }
    std::unique_ptr<EscritaRemessa> RemessaPorTitulo(const TBolCobranca& ACobranca) override;
    bool GerarRemessa(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) override {
        return EscreverRemessa(RemessaPorTitulo(ACobranca).get(), ACobranca, Remessa);
    }
    bool LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) override;

    void ConferirBanco(const TBolTitulo& t) const;
    std::string Header(const TBolCobranca& ACobranca, const TBolTitulo& primeiro) const;
    std::string Detalhe(const TBolTitulo& t, int sequencia) const;

protected:
    const char* codigo_;
    const char* nome_;
};

// The file: header from the first title, a detail per title, trailer.
class RemessaCnab400Itau final : public EscritaRemessa {
public:
    RemessaCnab400Itau(const RegraCnab400Itau& regra, const TBolCobranca& c) : regra_(regra), lote_(c) {}

    void Titulo(TBolTitulo& t, std::vector<std::string>& Remessa) override {
        if (titulos_ == 0) {
            // The header takes the first title's beneficiary: refuse a foreign first title before using it.
            regra_.ConferirBanco(t);
            Remessa.push_back(regra_.Header(lote_, t));
        }
        regra_.ConferirBanco(t);
        Remessa.push_back(regra_.Detalhe(t, titulos_ + 2));
        ++titulos_;
    }

    bool Terminar(std::vector<std::string>& Remessa) override {
        if (titulos_ == 0)
            throw qk::Exception("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
        Remessa.push_back(cnab::Trailer400(titulos_ + 2));
        return true;
    }

private:
    const RegraCnab400Itau& regra_;
    const TBolCobranca& lote_;
    int titulos_ = 0;
};

void RegraCnab400Itau::ConferirBanco(const TBolTitulo& t) const {
    if (cnab::ZCorte(t.Cedente->ContaBancaria->Banco.Codigo(), 3) != cnab::ZCorte(codigo_, 3))
        throw qk::Exception(Formatar("Titulo não pertence ao banco %s - %s", {codigo_, nome_}));
}

std::string RegraCnab400Itau::Header(const TBolCobranca& ACobranca, const TBolTitulo& primeiro) const {
    const TBolCedente& cedente = primeiro.Cedente;
    const TBolContaBancaria& conta = cedente.ContaBancaria;
    CnabRecord r(400);
    r.Campo(1, 11, "01REMESSA01")
        .Campo(12, 15, A("COBRANCA", 15))
        .Campo(27, 4, Z(conta.CodigoAgencia, 4, "Agência"))
        .Campo(31, 2, "00")
        .Campo(33, 5, Z(conta.NumeroConta, 5, "Conta"))
        .Campo(38, 1, A(conta.DigitoConta, 1))
        .Brancos(39, 8)
        .Campo(47, 30, A(cedente.Nome, 30))
        .Campo(77, 3, cnab::ZCorte(conta.Banco.Codigo(), 3))
        .Campo(80, 15, A(conta.Banco.Nome(), 15))
        .Campo(95, 6, DataDDMMAA(ACobranca.DataArquivo))
        .Brancos(101, 294)
        .Campo(395, 6, "000001");
    return r.Linha();
}

std::string RegraCnab400Itau::Detalhe(const TBolTitulo& t, int sequencia) const {
    const char* ocorrencia = nullptr;
    for (const auto& o : kOcorrenciasRemessa)
        if (o.tipo == t.TipoOcorrencia) ocorrencia = o.codigo;
    if (!ocorrencia)
        throw qk::Exception(Formatar("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                                     {qk::Excerpt(t.NossoNumero), qk::Excerpt(t.SeuNumero)}));
    const char* especie = kEspecieRemessaOutras;
    for (const auto& e : kEspeciesRemessa)
        if (e.especie == t.EspecieDocumento) especie = e.codigo;

    const TBolCedente& cedente = t.Cedente;
    const TBolContaBancaria& conta = cedente.ContaBancaria;
    const TBolPessoa& sacado = t.Sacado;
    const TBolEndereco& end = sacado.Endereco;

    CnabRecord r(400);
    r.Campo(1, 1, "1")
        .Campo(2, 2, TipoInscricaoCnab400(cedente.TipoInscricao))
        .Campo(4, 14, Z(cedente.NumeroCPFCGC, 14, "CPF/CNPJ do cedente"))
        .Campo(18, 4, Z(conta.CodigoAgencia, 4, "Agência"))
        .Campo(22, 2, "00")
        .Campo(24, 5, Z(conta.NumeroConta, 5, "Conta"))
        .Campo(29, 1, A(conta.DigitoConta, 1))
        .Brancos(30, 8)
        .Campo(38, 25, A(t.SeuNumero, 25))
        .Campo(63, 8, Z(t.NossoNumero, 8, "Nosso número"))
        .Zeros(71, 13)
        .Campo(84, 3, Z(t.Carteira, 3, "Carteira"))
        .Brancos(87, 21)
        .Campo(108, 1, "I")
        .Campo(109, 2, ocorrencia)
        .Campo(111, 10, A(t.NumeroDocumento, 10))
        .Campo(121, 6, DataDDMMAA(t.DataVencimento))
        .Campo(127, 13, Centavos(t.ValorDocumento, 13, "Valor do documento"))
        .Campo(140, 3, cnab::ZCorte(conta.Banco.Codigo(), 3))
        .Campo(143, 5, "00000")
        .Campo(148, 2, especie)
        .Campo(150, 1, t.AceiteDocumento == adSim ? "A" : "N")
        .Campo(151, 6, DataDDMMAA(t.DataDocumento))
        .Brancos(157, 4)
        .Campo(161, 13, Centavos(t.ValorMoraJuros, 13, "Valor de mora/juros"))
        .Campo(174, 6, t.DataDesconto == 0 ? std::string("000000") : DataDDMMAA(t.DataDesconto))
        .Campo(180, 13, Centavos(t.ValorDesconto, 13, "Valor do desconto"))
        .Campo(193, 13, Centavos(t.ValorIOF, 13, "Valor do IOF"))
        .Campo(206, 13, Centavos(t.ValorAbatimento, 13, "Valor do abatimento"))
        .Campo(219, 2, TipoInscricaoCnab400(sacado.TipoInscricao))
        .Campo(221, 14, Z(sacado.NumeroCPFCGC, 14, "CPF/CNPJ do sacado"))
        .Campo(235, 30, A(sacado.Nome, 30))
        .Brancos(265, 10)
        .Campo(275, 40, A(end.Rua + " " + end.Numero + " " + end.Complemento, 40))
        .Campo(315, 12, A(end.Bairro, 12))
        .Campo(327, 8, ZeroDireita(end.CEP(), 8))
        .Campo(335, 15, A(end.Cidade, 15))
        .Campo(350, 2, BrancoEsquerda(end.Estado(), 2))
        .Brancos(352, 43)
        .Campo(395, 6, cnab::Numero(sequencia, 6, "Número sequencial"));
    return r.Linha();
}

std::unique_ptr<EscritaRemessa> RegraCnab400Itau::RemessaPorTitulo(const TBolCobranca& ACobranca) {
    return std::make_unique<RemessaCnab400Itau>(*this, ACobranca);
}

bool RegraCnab400Itau::LerRetorno(TBolCobranca& ACobranca, const LinhasRetorno& Retorno) {
    ACobranca.Titulos.Clear();
    if (Retorno.empty()) throw qk::Exception("O retorno está vazio. Não há dados para processar");

    const cnab::LinhaRetorno header(Retorno[0]);
    if (header.Pos(1, 19) != "02RETORNO01COBRANCA")
        throw qk::Exception(ACobranca.NomeArquivo + " não é um arquivo de retorno de cobrança");
    const std::string codigoBanco(header.Pos(77, 79));
    if (codigoBanco != codigo_)
        throw qk::Exception(Formatar("Este não é um retorno de cobrança do banco %s - %s", {codigo_, nome_}));

    const std::string nomeCedente = qk::Trim(header.Pos(47, 76));
    ACobranca.DataArquivo = cnab::DataDDMMAA(header.Pos(95, 100));
    ACobranca.NumeroArquivo = cnab::Inteiro(qk::Trim(header.Pos(109, 113)));

    // Lines 2 .. n-1: the last line (the trailer) is never a detail. Each detail names its
    // beneficiary (characters 2-29); titles that name the same one share it.
    cnab::CedentesDoRetorno cedentes;
    for (size_t i = 1; i + 1 < Retorno.size(); ++i) {
        const cnab::LinhaRetorno linha(Retorno[i]);
        if (linha.Pos(1, 1) != "1") continue;

        auto novo = std::make_unique<TBolTitulo>();   // every title starts from the values of a new title
        TBolTitulo& t = *novo;
        t.Cedente = cedentes.Do(linha.Pos(2, 29), [&] {
            TBolCedente cedente;
            TBolContaBancaria& conta = cedente.ContaBancaria.Editar();
            cedente.TipoInscricao = TipoInscricaoDoRetorno(linha.Pos(2, 3));
            cedente.NumeroCPFCGC = linha.Pos(4, 17);
            conta.Banco.SetCodigo(codigoBanco);
            conta.CodigoAgencia = linha.Pos(18, 21);
            conta.NumeroConta = linha.Pos(24, 28);
            cedente.CodigoCedente = conta.NumeroConta;
            conta.DigitoConta = linha.Pos(29, 29);
            cedente.DigitoCodigoCedente = conta.DigitoConta;
            cedente.Nome = nomeCedente;
            return cedente;
        });

        t.SeuNumero = linha.Pos(38, 62);
        t.NossoNumero = linha.Pos(63, 70);
        t.Carteira = linha.Pos(83, 85);
        t.TipoOcorrencia = OcorrenciaDoRetorno(cnab::Inteiro(linha.Pos(109, 110)));
        t.ValorDocumento = cnab::Valor(linha.Pos(153, 165));
        t.EspecieDocumento = EspecieDoRetorno(linha.Pos(174, 175));
        t.ValorDespesaCobranca = cnab::Valor(linha.Pos(176, 188));
        t.ValorIOF = cnab::Valor(linha.Pos(215, 227));
        t.ValorAbatimento = cnab::Valor(linha.Pos(228, 240));
        t.ValorDesconto = cnab::Valor(linha.Pos(241, 253));
        t.ValorMoraJuros = cnab::Valor(linha.Pos(267, 279));
        t.ValorOutrosCreditos = cnab::Valor(qk::Trim(linha.Pos(280, 292)));
        t.DataCredito = cnab::DataDDMMAA(linha.Pos(296, 301));
        TBolPessoa& sacado = t.Sacado.Editar();
        sacado.TipoInscricao = tiOutro;
        sacado.Nome = linha.Pos(325, 354);

        ACobranca.Titulos.Add(std::move(novo));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Banco Itaú
// ---------------------------------------------------------------------------

class TBolBanco341 final : public RegraCnab400Itau {
public:
    TBolBanco341() : RegraCnab400Itau("341", "Banco Itaú S.A.") {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override {
        return CalcularDVModulo10(CamposItau(ATitulo));
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) override {
        const TBolContaBancaria& conta = ATitulo.Cedente->ContaBancaria;
        const std::string agencia = Z(conta.CodigoAgencia, 4, "Agência");
        const std::string numeroConta = Z(conta.NumeroConta, 5, "Conta");
        return Z(ATitulo.Carteira, 3, "Carteira") + Z(ATitulo.NossoNumero, 8, "Nosso número") +
               CalcularDVModulo10(CamposItau(ATitulo)) + agencia + numeroConta +
               CalcularDVModulo10(agencia + numeroConta) + "000";
    }

    void FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        const TBolCedente& cedente = ATitulo.Cedente;
        const TBolContaBancaria& conta = cedente.ContaBancaria;
        AAgenciaCodigoCedente = Z(conta.CodigoAgencia, 4, "Agência") + "/" +
                                Z(cedente.CodigoCedente, 5, "Código do cedente") + "-" + cedente.DigitoCodigoCedente;
        ANossoNumero = Z(ATitulo.Carteira, 3, "Carteira") + "/" + Z(ATitulo.NossoNumero, 8, "Nosso número") + "-" +
                       CalcularDigitoNossoNumero(ATitulo);
        ACarteira = Z(ATitulo.Carteira, 3, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(conta.UsoBanco);
    }
};

// ---------------------------------------------------------------------------
// Banco Indusval
// ---------------------------------------------------------------------------

class TBolBanco653 final : public RegraCnab400Itau {
public:
    TBolBanco653() : RegraCnab400Itau("653", "Banco Indusval S. A. - Voiter") {}

    std::string CalcularDigitoNossoNumero(TBolTitulo& ATitulo) override {
        return CalcularDVModulo10(Z(ATitulo.NossoNumero, 8, "Nosso número"));
    }

    std::string GetCampoLivreCodigoBarra(TBolTitulo& ATitulo) override {
        return "30000" + Z(ATitulo.NossoNumero, 8, "Nosso número") +
               Z(ATitulo.Cedente->CodigoEmpresaBanco, 8, "Código da empresa no banco") + "0000";
    }

    void FormatarBoleto(TBolTitulo& ATitulo, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
                        std::string& ACarteira, std::string& AEspecieDocumento, std::string& AUsoBanco) override {
        const TBolCedente& cedente = ATitulo.Cedente;
        const TBolContaBancaria& conta = cedente.ContaBancaria;
        AAgenciaCodigoCedente = Z(conta.CodigoAgencia, 4, "Agência") + "/" +
                                Z(cedente.CodigoCedente, 9, "Código do cedente") + "-" + cedente.DigitoCodigoCedente;
        ANossoNumero = Z(ATitulo.NossoNumero, 8, "Nosso número");
        ACarteira = Z(ATitulo.Carteira, 3, "Carteira");
        AEspecieDocumento = "DM";
        AUsoBanco = qk::Trim(conta.UsoBanco);
    }
};

} // namespace

void RegistrarBancos341_653() {
    RegisterBankRule<TBolBanco341>("TBolBanco341");
    RegisterBankRule<TBolBanco653>("TBolBanco653");
}

} // namespace qk::bol
