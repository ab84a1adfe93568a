// Finding bank rules and their operations by name, and the messages when
// either is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include "bank_slip/core/bank_rule.h"
#include "bank_slip/core/bol_codbar.h"
#include "tests/bank_slip_core/test_rules.h"

using namespace qk::bank_slip;

namespace {

// Checks how a bank code leads to a rule and which error results when the rule or the wanted
// operation is absent. Rules are registered under a class-like name and created from it on
// request; an operation counts only if the rule says it offers it. TituloDoBanco supplies a title
// that differs only in its bank, and the expected messages are compared word for word because
// users see them.
TBolTitulo TituloDoBanco(const std::string& codigo) {
    TBolTitulo t;
    t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo(codigo);
    t.NossoNumero = "12345";
    t.DataVencimento = 45710;
    t.ValorDocumento = qk::Currency::FromCents(100);
    return t;
}

class RegistroTest : public ::testing::Test {
protected:
    void SetUp() override { RegistrarRegrasDeTeste(); }
};

TEST_F(RegistroTest, NomesDasRegras) {
    EXPECT_TRUE(BankRuleRegistered("TBolBanco001"));
    EXPECT_FALSE(BankRuleRegistered("TBolBanco999"));
    // The lookup itself reports an unknown name with null; the readable message is added by the
    // callers higher up.
    EXPECT_EQ(CreateBankRule("TBolBanco999"), nullptr);
    auto nomes = RegisteredBankRules();
    EXPECT_NE(std::find(nomes.begin(), nomes.end(), "TBolBanco777"), nomes.end());
    // Registering a name again keeps the first rule.
    RegisterBankRule("TBolBanco001", [] { return std::unique_ptr<BankRule>(); });
    // The second registration's factory returns null, so a result here proves that the first one
    // is still in use.
    ASSERT_NE(CreateBankRule("TBolBanco001"), nullptr);
    EXPECT_EQ(CreateBankRule("TBolBanco001")->GetNomeBanco(), "Banco do Brasil SA");
    auto depois = RegisteredBankRules();
    EXPECT_EQ(std::count(depois.begin(), depois.end(), "TBolBanco001"), 1);
}

// Oferece is asked before an operation is called, so a rule can lack one without the caller having
// to run into an exception.
TEST_F(RegistroTest, OperacoesOferecidas) {
    auto r = CreateBankRule("TBolBanco777");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->Oferece(Operacao::GetNomeBanco));
    EXPECT_FALSE(r->Oferece(Operacao::GetCampoLivreCodigoBarra));
    EXPECT_FALSE(r->Oferece(Operacao::LerRetorno));
    EXPECT_STREQ(NomeOperacao(Operacao::FormatarBoleto), "FormatarBoleto");
}

TEST_F(RegistroTest, CodigoDeBarrasSemRegra) {
    EXPECT_EQ(Erro([] { TituloDoBanco("999").CodigoBarra(); }), "Os boletos para o banco 999 não estão disponíveis");
    // 229 has no rule and is reported as 237.
    EXPECT_EQ(Erro([] { TituloDoBanco("229").CodigoBarra(); }), "Os boletos para o banco 237 não estão disponíveis");
    // An empty code is shown as 000, the same text that Banco uses for its name.
    EXPECT_EQ(Erro([] { TituloDoBanco("").CodigoBarra(); }), "Os boletos para o banco 000 não estão disponíveis");
}

TEST_F(RegistroTest, CodigoDeBarrasSemOperacao) {
    // 777 implements a free field but does not offer it: the operation counts as missing.
    EXPECT_EQ(Erro([] { TituloDoBanco("777").CodigoBarra(); }),
              "A geração de código de barras para títulos do banco 777 não está disponível");
}

TEST_F(RegistroTest, DigitoNossoNumero) {
    TBolTitulo t = TituloDoBanco("001");
    // The test rule: modulo 11 base 9 of 12345: 5*2+4*3+3*4+2*5+1*6 = 50; 50 mod 11 = 6; 11 - 6 = 5.
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "5");
    // The second method must agree with the calculation on the same title.
    EXPECT_EQ(t.DigitoNossoNumero(), "5");
    EXPECT_EQ(Erro([] { TituloDoBanco("999").CalcularDigitoNossoNumero(); }),
              "Os boletos para o banco 999 não estão disponíveis");
    EXPECT_EQ(Erro([] { TituloDoBanco("229").CalcularDigitoNossoNumero(); }),
              "Os boletos para o banco 237 não estão disponíveis");
    EXPECT_EQ(Erro([] { TituloDoBanco("777").CalcularDigitoNossoNumero(); }),
              "O cálculo do dígito do nosso número para o banco 777 não está disponível");
}

TEST_F(RegistroTest, OperacaoListadaSemImplementacao) {
    // 779 lists every operation but implements none: the call fails instead of returning garbage.
    std::string msg = Erro([] { TituloDoBanco("779").CodigoBarra(); });
    // Only the operation's name is required, so the rest of the wording may change.
    EXPECT_NE(msg.find("GetCampoLivreCodigoBarra"), std::string::npos) << msg;
}

// The two templates are for a missing rule and a missing operation. The optional last argument
// replaces the code in the message only: 229 is searched for, 237 is shown. Without it the
// searched code appears.
TEST_F(RegistroTest, LocalizarRegraComCodigoDaMensagem) {
    EXPECT_EQ(Erro([] { LocalizarRegra("229", Operacao::GetNomeBanco, "sem %s", "sem op %s", "237"); }), "sem 237");
    EXPECT_EQ(Erro([] { LocalizarRegra("778", Operacao::GetNomeBanco, "sem %s", "sem op %s"); }), "sem op 778");
    // When rule and operation are both found, the templates are not used.
    EXPECT_NE(LocalizarRegra("001", Operacao::FormatarBoleto, "x", "y"), nullptr);
}

TEST_F(RegistroTest, MensagensDeArquivosIndisponiveis) {
    EXPECT_EQ(Erro([] { RemessaIndisponivel("237", "BRADESCO S.A."); }),
              "Geração de arquivo remessa não está disponível para o banco 237 - BRADESCO S.A.");
    EXPECT_EQ(Erro([] { RetornoIndisponivel("237", "BRADESCO S.A."); }),
              "Processamento de arquivo retorno não está disponível para o banco 237 - BRADESCO S.A.");
    // Each %s takes the next argument in order.
    EXPECT_EQ(Formatar("a %s b %s c", {"1", "2"}), "a 1 b 2 c");
}

} // namespace
