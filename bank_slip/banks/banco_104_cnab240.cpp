// Caixa Econômica Federal (104): the CNAB 240 remittance file.
//
// One file header, one batch (always number 1) with a segment P and a segment Q
// per title, the batch trailer and the file trailer. The record counts of the
// trailers are the lines already written.
#include <cmath>
#include <string>
#include <vector>

#include "bank_slip/banks/banco_104.h"
#include "bank_slip/banks/cnab_record.h"
#include "platform/core/format.h"

namespace qk::bol {

using cnab::A;
using cnab::Z;

namespace {

struct MovimentoCaixa {
    TTipoOcorrencia tipo;
    const char* codigo;
};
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
    for (const auto& m : kMovimentos)
        if (m.tipo == t.TipoOcorrencia) return m.codigo;
    throw qk::Exception(Formatar("Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s",
                                 {qk::Excerpt(t.NossoNumero), qk::Excerpt(t.SeuNumero)}));
}

std::string CodigoEmissao(const TBolTitulo& t) {
    for (const auto& e : kEmissoes)
        if (e.emissao == t.EmissaoBoleto) return e.codigo;
    throw qk::Exception(
        Formatar("Identificação inválida de emissão de boleto em remessa - Nosso número: %s / Seu número: %s",
                 {qk::Excerpt(t.NossoNumero), qk::Excerpt(t.SeuNumero)}));
}

std::string DataDDMMAAAA(TDateTime d) { return qk::FormatDateTime("ddmmyyyy", d); }

// Whole days between two dates, the fraction cut off.
long long DiasEntre(TDateTime a, TDateTime b) { return (long long)std::trunc(std::fabs(b - a)); }

void ConferirBanco(const TBolTitulo& t) {
    if (cnab::ZCorte(t.Cedente->ContaBancaria->Banco.Codigo(), 3) != TBolBanco104::kCodigo)
        throw qk::Exception(Formatar("O título (Nosso Número: %s) não pertence ao banco %s (%s)",
                                     {qk::Excerpt(t.NossoNumero), TBolBanco104::kCodigo, TBolBanco104::kNome}));
}

std::string HeaderArquivo(const TBolCobranca& ACobranca, const TBolCedente& cedente) {
    const TBolContaBancaria& conta = cedente.ContaBancaria;
    CnabRecord r(240);
    r.Campo(1, 3, "104")
        .Campo(4, 4, "0000")
        .Campo(8, 1, "0")
        .Brancos(9, 9)
        .Campo(18, 1, TipoInscricaoHeader(cedente.TipoInscricao))
        .Campo(19, 14, Z(cedente.NumeroCPFCGC, 14, "CPF/CNPJ do cedente"))
        .Campo(33, 16, Z(cedente.CodigoCedente, 16, "Código do cedente"))
        .Brancos(49, 4)
        .Campo(53, 5, Z(conta.CodigoAgencia, 5, "Agência"))
        .Campo(58, 1, Z(conta.DigitoAgencia, 1, "Dígito da agência"))
        .Campo(59, 12, Z(conta.NumeroConta, 12, "Conta"))
        .Campo(71, 1, Z(conta.DigitoConta, 1, "Dígito da conta"))
        .Campo(72, 1, DigitoAgenciaContaCaixa(conta))
        .Campo(73, 30, A(cedente.Nome, 30))
        .Campo(103, 30, A("CAIXA ECONOMICA FEDERAL", 30))
        .Brancos(133, 10)
        .Campo(143, 1, "1")
        .Campo(144, 8, DataDDMMAAAA(ACobranca.DataArquivo))
        .Campo(152, 6, qk::FormatDateTime("hhnnss", ACobranca.DataArquivo))
        .Campo(158, 6, cnab::Numero(ACobranca.NumeroArquivo, 6, "Número do arquivo"))
        .Campo(164, 3, "030")
        .Campo(167, 5, "00000")
        .Brancos(172, 20)
        .Campo(192, 20, ACobranca.TipoMovimento == tmRemessaTeste ? A("REMESSA-TESTE", 20) : std::string(20, ' '))
        .Brancos(212, 29);
    return r.Linha();
}

std::string HeaderLote(const TBolCobranca& ACobranca, const TBolCedente& cedente) {
    const TBolContaBancaria& conta = cedente.ContaBancaria;
    CnabRecord r(240);
    r.Campo(1, 3, "104")
        .Campo(4, 4, "0001")
        .Campo(8, 1, "1")
        .Campo(9, 1, "R")
        .Campo(10, 2, "01")
        .Campo(12, 2, "00")
        .Campo(14, 3, "020")
        .Brancos(17, 1)
        .Campo(18, 1, TipoInscricaoHeader(cedente.TipoInscricao))
        .Campo(19, 15, Z(cedente.NumeroCPFCGC, 15, "CPF/CNPJ do cedente"))
        .Campo(34, 16, Z(cedente.CodigoCedente, 16, "Código do cedente"))
        .Brancos(50, 4)
        .Campo(54, 5, Z(conta.CodigoAgencia, 5, "Agência"))
        .Campo(59, 1, Z(conta.DigitoAgencia, 1, "Dígito da agência"))
        .Campo(60, 12, Z(conta.NumeroConta, 12, "Conta"))
        .Campo(72, 1, Z(conta.DigitoConta, 1, "Dígito da conta"))
        .Campo(73, 1, DigitoAgenciaContaCaixa(conta))
        .Campo(74, 30, A(cedente.Nome, 30))
        .Brancos(104, 40)
        .Brancos(144, 40)
        .Campo(184, 8, cnab::Numero(ACobranca.NumeroArquivo, 8, "Número do arquivo"))
        .Campo(192, 8, DataDDMMAAAA(ACobranca.DataArquivo))
        .Brancos(200, 8)
        .Brancos(208, 33);
    return r.Linha();
}

std::string SegmentoP(const TBolTitulo& t, int registro, const std::string& movimento, const std::string& emissao) {
    const TBolContaBancaria& conta = t.Cedente->ContaBancaria;
    CnabRecord r(240);
    r.Campo(1, 3, "104")
        .Campo(4, 4, "0001")
        .Campo(8, 1, "3")
        .Campo(9, 5, cnab::Numero(registro, 5, "Número do registro no lote"))
        .Campo(14, 1, "P")
        .Brancos(15, 1)
        .Campo(16, 2, movimento)
        .Campo(18, 5, Z(conta.CodigoAgencia, 5, "Agência"))
        .Campo(23, 1, Z(conta.DigitoAgencia, 1, "Dígito da agência"))
        .Campo(24, 12, Z(conta.NumeroConta, 12, "Conta"))
        .Campo(36, 1, Z(conta.DigitoConta, 1, "Dígito da conta"))
        .Campo(37, 1, DigitoAgenciaContaCaixa(conta))
        .Brancos(38, 9)
        .Campo(47, 11, NossoNumeroRemessaCaixa(t, 11))
        .Campo(58, 1, "1")
        .Campo(59, 1, "1")
        .Campo(60, 1, "1")
        .Campo(61, 2, emissao)
        .Campo(63, 11, cnab::ZCorte(t.SeuNumero, 11))
        .Brancos(74, 4)
        .Campo(78, 8, DataDDMMAAAA(t.DataVencimento))
        .Campo(86, 15, cnab::Centavos(t.ValorDocumento, 15, "Valor do documento"))
        .Campo(101, 5, "00000")
        .Brancos(106, 1)
        .Campo(107, 2, CodigoEspecieCaixa240(t.EspecieDocumento))
        .Campo(109, 1, t.AceiteDocumento == adSim ? "A" : "N")
        .Campo(110, 8, DataDDMMAAAA(t.DataDocumento));

    // Interest: "1" with its date (zeros without one) and value, else "4" and zeros.
    if (t.ValorMoraJuros > qk::Currency()) {
        r.Campo(118, 1, "1")
            .Campo(119, 8, t.DataMoraJuros == 0 ? std::string(8, '0') : DataDDMMAAAA(t.DataMoraJuros))
            .Campo(127, 15, cnab::Centavos(t.ValorMoraJuros, 15, "Valor de mora/juros"));
    } else {
        r.Campo(118, 1, "4").Zeros(119, 8).Zeros(127, 15);
    }
    // Discount: "1" with its date (zeros without one) and value, else "0" and zeros.
    if (t.ValorDesconto > qk::Currency()) {
        r.Campo(142, 1, "1")
            .Campo(143, 8, t.DataDesconto == 0 ? std::string(8, '0') : DataDDMMAAAA(t.DataDesconto))
            .Campo(151, 15, cnab::Centavos(t.ValorDesconto, 15, "Valor do desconto"));
    } else {
        r.Campo(142, 1, "0").Zeros(143, 8).Zeros(151, 15);
    }
    r.Campo(166, 15, cnab::Centavos(t.ValorIOF, 15, "Valor do IOF"))
        .Campo(181, 15, cnab::Centavos(t.ValorAbatimento, 15, "Valor do abatimento"))
        .Campo(196, 25, A(t.SeuNumero, 25));
    // Protest: "1" and the days after the due date, else "3" and "00".
    if (t.DataProtesto > t.DataVencimento)
        r.Campo(221, 1, "1").Campo(222, 2, cnab::Numero(DiasEntre(t.DataVencimento, t.DataProtesto), 2,
                                                           "Dias para protesto"));
    else
        r.Campo(221, 1, "3").Campo(222, 2, "00");
    // Write-off: "1" and the days after the due date, else "2" and "000".
    if (t.DataBaixa > t.DataVencimento)
        r.Campo(224, 1, "1").Campo(225, 3, cnab::Numero(DiasEntre(t.DataVencimento, t.DataBaixa), 3,
                                                           "Dias para baixa"));
    else
        r.Campo(224, 1, "2").Campo(225, 3, "000");
    r.Campo(228, 2, "09").Brancos(230, 10).Brancos(240, 1);
    return r.Linha();
}

std::string SegmentoQ(const TBolTitulo& t, int registro, const std::string& movimento) {
    const TBolPessoa& sacado = t.Sacado;
    const TBolEndereco& end = sacado.Endereco;
    CnabRecord r(240);
    r.Campo(1, 3, "104")
        .Campo(4, 4, "0001")
        .Campo(8, 1, "3")
        .Campo(9, 5, cnab::Numero(registro, 5, "Número do registro no lote"))
        .Campo(14, 1, "Q")
        .Brancos(15, 1)
        .Campo(16, 2, movimento)
        .Campo(18, 1, TipoInscricaoSacado(sacado.TipoInscricao))
        .Campo(19, 15, Z(sacado.NumeroCPFCGC, 15, "CPF/CNPJ do sacado"))
        .Campo(34, 40, A(sacado.Nome, 40))
        .Campo(74, 40, A(end.Rua + " " + end.Numero + " " + end.Complemento, 40))
        .Campo(114, 15, A(end.Bairro, 15))
        .Campo(129, 8, cnab::ZeroDireita(end.CEP(), 8))
        .Campo(137, 15, A(end.Cidade, 15))
        .Campo(152, 2, cnab::BrancoEsquerda(end.Estado(), 2))
        .Campo(154, 1, "0")
        .Zeros(155, 15)
        .Brancos(170, 40)
        .Brancos(210, 3)
        .Brancos(213, 20)
        .Brancos(233, 8);
    return r.Linha();
}

} // namespace

namespace {

class Remessa104Cnab240 final : public EscritaRemessa {
public:
    explicit Remessa104Cnab240(const TBolCobranca& c) : lote_(c) {}

    void Titulo(TBolTitulo& t, std::vector<std::string>& Remessa) override {
        if (titulos_ == 0) {
            ConferirBanco(t);
            Remessa.push_back(HeaderArquivo(lote_, t.Cedente));
            Remessa.push_back(HeaderLote(lote_, t.Cedente));
        }
        ConferirBanco(t);
        const std::string movimento = CodigoMovimento(t);
        const std::string emissao = CodigoEmissao(t);
        Remessa.push_back(SegmentoP(t, 2 * titulos_ + 1, movimento, emissao));
        Remessa.push_back(SegmentoQ(t, 2 * titulos_ + 2, movimento));
        ++titulos_;
    }

    bool Terminar(std::vector<std::string>& Remessa) override {
        if (titulos_ == 0) throw qk::Exception("Não há títulos para gerar remessa");
        // The two headers and the two segments of every title.
        const long long registros = 2 + 2LL * titulos_;
        {
            CnabRecord r(240);
            r.Campo(1, 3, "104")
                .Campo(4, 4, "0001")
                .Campo(8, 1, "5")
                .Brancos(9, 9)
                .Campo(18, 6, cnab::Numero(registros, 6, "Quantidade de registros do lote"))
                .Campo(24, 6, "000000")
                .Zeros(30, 17)
                .Brancos(47, 23)
                .Campo(70, 6, "000000")
                .Zeros(76, 17)
                .Brancos(93, 31)
                .Brancos(124, 117);
            Remessa.push_back(r.Linha());
        }
        {
            // The file's records: the batch's, its trailer and this one.
            CnabRecord r(240);
            r.Campo(1, 3, "104")
                .Campo(4, 4, "9999")
                .Campo(8, 1, "9")
                .Brancos(9, 9)
                .Campo(18, 6, "000001")
                .Campo(24, 6, cnab::Numero(registros + 2, 6, "Quantidade de registros do arquivo"))
                .Brancos(30, 6)
                .Brancos(36, 205);
            Remessa.push_back(r.Linha());
        }
        return true;
    }

private:
    const TBolCobranca& lote_;
    int titulos_ = 0;
};

} // namespace

std::unique_ptr<EscritaRemessa> TBolBanco104::RemessaCNAB240(const TBolCobranca& ACobranca) {
    return std::make_unique<Remessa104Cnab240>(ACobranca);
}

bool TBolBanco104::GerarRemessaCNAB240(TBolCobranca& ACobranca, std::vector<std::string>& Remessa) {
    return EscreverRemessa(RemessaCNAB240(ACobranca).get(), ACobranca, Remessa);
}

} // namespace qk::bol
