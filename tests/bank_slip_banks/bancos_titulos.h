#pragma once
// Titles and case tables shared by the tests of the bank rules without files
// (001 ... 274). Each case names its inputs; what it leaves out is empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "bank_slip/banks/grupos.h"
#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "platform/core/datetime.h"
#include "tests/support/test_dir.h"

// The case tables name only the inputs a case uses (designated initialisers); the rest stay empty.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace qk::bank_slip::banks::testing {

inline void RegistrarBancosSemArquivos() {
    RegistrarRegrasDigitoSimples();
    RegistrarRegrasSegundoDigito();
    RegistrarRegrasDigitoProprio();
    RegistrarRegrasFamiliasModulo10Modulo11P();
}

struct Entrada {
    std::string banco;
    std::string nosso;            // NossoNumero
    std::string carteira;         // Carteira
    std::string agencia;          // CodigoAgencia
    std::string digitoAgencia;
    std::string posto;            // PostoAgencia
    std::string conta;            // NumeroConta
    std::string digitoConta;
    std::string cedente;          // CodigoCedente
    std::string digitoCedente;
    std::string convenio;         // CodigoConvenio
    std::string tipoConta;
    std::string tipoContrato;
    std::string numeroContrato;
    std::string digitoContrato;
    std::string uso;              // UsoBanco
    std::string parcela;
    int imprimir = 0;             // ImprimirDigitoBoleto
    int registrada = 1;           // CobrancaRegistrada
    TEspecieDocumento especie = edRecibo;
    int ano = 2025, mes = 3, dia = 3;   // DataVencimento
    int64_t centavos = 0;         // ValorDocumento
};

inline TBolTitulo MontarTitulo(const Entrada& e) {
    TBolTitulo t;
    TBolContaBancaria& c = t.Cedente.Editar().ContaBancaria.Editar();
    c.Banco.SetCodigo(e.banco);
    c.CodigoAgencia = e.agencia;
    c.DigitoAgencia = e.digitoAgencia;
    c.PostoAgencia = e.posto;
    c.NumeroConta = e.conta;
    c.DigitoConta = e.digitoConta;
    c.TipoConta = e.tipoConta;
    c.TipoContrato = e.tipoContrato;
    c.NumeroContrato = e.numeroContrato;
    c.DigitoContrato = e.digitoContrato;
    c.UsoBanco = e.uso;
    c.ImprimirDigitoBoleto = e.imprimir;
    t.Cedente.Editar().CodigoCedente = e.cedente;
    t.Cedente.Editar().DigitoCodigoCedente = e.digitoCedente;
    t.Cedente.Editar().CodigoConvenio = e.convenio;
    t.NossoNumero = e.nosso;
    t.Carteira = e.carteira;
    t.Parcela = e.parcela;
    t.CobrancaRegistrada = e.registrada;
    t.EspecieDocumento = e.especie;
    t.DataVencimento = qk::EncodeDate(e.ano, e.mes, e.dia);
    t.ValorDocumento = qk::Currency::FromCents(e.centavos);
    return t;
}

inline std::unique_ptr<BankRule> Regra(const std::string& banco) {
    auto regra = CreateBankRule("TBolBanco" + banco);
    if (!regra) throw std::runtime_error("sem regra para o banco " + banco);
    return regra;
}

// Own-number check digit and the 25-digit free field.
struct CasoDigito {
    const char* nome;
    Entrada e;
    const char* digito;
    const char* campoLivre;
};

inline void VerificarDigitos(const std::vector<CasoDigito>& casos) {
    for (const CasoDigito& c : casos) {
        SCOPED_TRACE(c.nome);
        TBolTitulo t = MontarTitulo(c.e);
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), c.digito);
        EXPECT_EQ(Regra(c.e.banco)->CalcularDigitoNossoNumero(t), c.digito);
        const std::string livre = Regra(c.e.banco)->GetCampoLivreCodigoBarra(t);
        EXPECT_EQ(livre, c.campoLivre);
        EXPECT_EQ(livre.size(), 25u);
    }
}

// The whole bar code and its typeable line, through the title.
struct CasoCodigo {
    const char* nome;
    Entrada e;
    const char* codigo;
    const char* linha;
};

inline void VerificarCodigos(const std::vector<CasoCodigo>& casos) {
    for (const CasoCodigo& c : casos) {
        SCOPED_TRACE(c.nome);
        TBolTitulo t = MontarTitulo(c.e);
        const TBolCobCodBar cb = t.CodigoBarra();
        EXPECT_EQ(cb.Codigo, c.codigo);
        EXPECT_EQ(cb.LinhaDigitavel(), c.linha);
    }
}

// The printed fields. The texts start as "ag?", "nn?", "car?", "esp?", "uso?" as the slip
// filling would have set them; a field the bank does not set keeps that text.
struct CasoImpresso {
    const char* nome;
    Entrada e;
    const char* agenciaCedente;
    const char* nossoNumero;
    const char* carteira;
    const char* especie;
    const char* usoBanco;
};

inline void VerificarImpressos(const std::vector<CasoImpresso>& casos) {
    for (const CasoImpresso& c : casos) {
        SCOPED_TRACE(c.nome);
        TBolTitulo t = MontarTitulo(c.e);
        std::string ag = "ag?", nn = "nn?", car = "car?", esp = "esp?", uso = "uso?";
        Regra(c.e.banco)->FormatarBoleto(t, ag, nn, car, esp, uso);
        EXPECT_EQ(ag, c.agenciaCedente);
        EXPECT_EQ(nn, c.nossoNumero);
        EXPECT_EQ(car, c.carteira);
        EXPECT_EQ(esp, c.especie);
        EXPECT_EQ(uso, c.usoBanco);
    }
}

// Name of the bank and its answer to files: a message, or nullptr for "false without a message".
struct CasoArquivos {
    const char* banco;
    const char* nome;
    const char* remessa;
    const char* retorno;
};

inline std::string MensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const qk::Exception& e) {
        return e.Message();
    }
    return "(sem erro)";
}

inline void VerificarArquivos(const std::vector<CasoArquivos>& casos) {
    for (const CasoArquivos& c : casos) {
        SCOPED_TRACE(c.banco);
        TBolBanco banco;
        banco.SetCodigo(c.banco);
        EXPECT_EQ(banco.Nome(), c.nome);

        TBolCobranca cobranca;
        TBolTitulo t;
        t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo(c.banco);
        cobranca.Titulos.Add(t);
        std::vector<std::string> linhas;
        if (c.remessa) {
            EXPECT_EQ(MensagemDe([&] { Regra(c.banco)->GerarRemessa(cobranca, linhas); }), c.remessa);
        } else {
            EXPECT_FALSE(Regra(c.banco)->GerarRemessa(cobranca, linhas));
        }
        EXPECT_TRUE(linhas.empty());

        cobranca.Titulos.Clear();
        const std::string zeros(400, '0');
        const LinhasRetorno retorno(3, zeros);
        if (c.retorno) {
            EXPECT_EQ(MensagemDe([&] { Regra(c.banco)->LerRetorno(cobranca, retorno); }), c.retorno);
        } else {
            EXPECT_FALSE(Regra(c.banco)->LerRetorno(cobranca, retorno));
        }
        EXPECT_EQ(cobranca.Titulos.Count(), 0);
    }
}

// A value longer than its field stops the operation with a message naming the field.
enum class Operacao3 { Digito, CampoLivre, Impresso };

struct CasoExcesso {
    const char* nome;
    Entrada e;
    Operacao3 op;
    const char* mensagem;   // nullptr: the operation succeeds (only surplus zeros were dropped)
};

inline void VerificarExcessos(const std::vector<CasoExcesso>& casos) {
    for (const CasoExcesso& c : casos) {
        SCOPED_TRACE(c.nome);
        TBolTitulo t = MontarTitulo(c.e);
        auto regra = Regra(c.e.banco);
        const std::string msg = MensagemDe([&] {
            std::string a, b, d, f, g;
            switch (c.op) {
            case Operacao3::Digito: regra->CalcularDigitoNossoNumero(t); break;
            case Operacao3::CampoLivre: regra->GetCampoLivreCodigoBarra(t); break;
            case Operacao3::Impresso: regra->FormatarBoleto(t, a, b, d, f, g); break;
            }
        });
        EXPECT_EQ(msg, c.mensagem ? c.mensagem : "(sem erro)");
    }
}

// A file name in a folder of the test's own, removed with it after the test.
struct ArquivoTemporario {
    explicit ArquivoTemporario(const std::string& nome) : caminho(pasta.File(nome)) {}
    qk::testing::TestDir pasta;
    std::string caminho;
};

// A three-line CNAB 400 return file whose header names the bank at positions 77-79.
inline void EscreverRetorno400(const std::string& caminho, const std::string& banco) {
    std::string header = "02RETORNO01COBRANCA";
    header.resize(76, ' ');
    header += banco;
    header.resize(400, ' ');
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f << header << "\r\n" << std::string(400, '1') << "\r\n" << std::string(400, '9') << "\r\n";
}

} // namespace qk::bank_slip::banks::testing
