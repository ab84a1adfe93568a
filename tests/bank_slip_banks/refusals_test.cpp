// Remittance and return files of all thirty banks: which banks write and read
// them, which refuse with a message naming themselves, and which answer false
// without a word. Checked on the rules directly and through the batch.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "bank_slip/core/bank_rule.h"
#include "platform/core/text_lines.h"
#include "tests/bank_slip_banks/cnab_teste.h"
#include "tests/support/test_dir.h"

namespace qk::bank_slip::banks {
namespace {

using namespace testing;

enum class Arquivos {
    Recusa,     // raises the "não está disponível" messages
    Silencio,   // builds and reads nothing, answers false
    Gera,       // writes remittance files and reads return files
};

struct Banco {
    const char* codigo;
    const char* nome;
    Arquivos arquivos;
};

// In the order in which the banks are listed by the engine's documentation.
const Banco kBancos[] = {
    {"707", "DAYCOVAL", Arquivos::Silencio},
    {"237", "BRADESCO S.A.", Arquivos::Silencio},
    {"001", "Banco do Brasil SA", Arquivos::Recusa},
    {"004", "BANCO DO NORDESTE", Arquivos::Recusa},
    {"275", "Banco Real S.A.", Arquivos::Recusa},
    {"356", "Banco Real ABN AMRO", Arquivos::Recusa},
    {"033", "Santander", Arquivos::Recusa},
    {"341", "Banco Itaú S.A.", Arquivos::Gera},
    {"453", "BANCO RURAL", Arquivos::Recusa},
    {"422", "Banco Safra", Arquivos::Recusa},
    {"399", "HSBC", Arquivos::Recusa},
    {"479", "Bank Boston", Arquivos::Recusa},
    {"409", "UNIBANCO", Arquivos::Recusa},
    {"347", "SUDAMERIS", Arquivos::Recusa},
    {"653", "Banco Indusval S. A. - Voiter", Arquivos::Gera},
    {"745", "CITIBANK", Arquivos::Recusa},
    {"748", "SICREDI", Arquivos::Silencio},
    {"756", "SICOOB", Arquivos::Silencio},
    {"104", "Caixa Econ. Federal", Arquivos::Gera},
    {"246", "ABC do Brasil", Arquivos::Recusa},
    {"212", " Banco Original S/A", Arquivos::Recusa},
    {"643", "Banco Pine S/A", Arquivos::Recusa},
    {"224", "BANCO FIBRA", Arquivos::Silencio},
    {"021", "BANESTES", Arquivos::Recusa},
    {"604", "BANCO INDUSTRIAL DO BRASIL", Arquivos::Recusa},
    {"329", "QI SCD", Arquivos::Silencio},
    {"457", "UY3", Arquivos::Silencio},
    {"094", "Banco FINAXIS", Arquivos::Silencio},
    {"274", "Banco BMP", Arquivos::Silencio},
    {"594", "ASA SCD.", Arquivos::Recusa},
};

std::string MsgRemessa(const Banco& b) {
    return std::string("Geração de arquivo remessa não está disponível para o banco ") + b.codigo + " - " + b.nome;
}
// Every refusing bank names itself and says "retorno" for the return file (275, 347 and 604 too).
std::string MsgRetorno(const Banco& b) {
    return std::string("Processamento de arquivo retorno não está disponível para o banco ") + b.codigo + " - " +
           b.nome;
}

// A title of the bank, complete enough for the banks that write files.
TBolTitulo TituloDoBanco(const std::string& codigo) {
    TBolTitulo t;
    PreencherCedente(t.Cedente.Editar());
    t.Cedente.Editar().ContaBancaria.Editar().Banco.SetCodigo(codigo);
    t.Cedente.Editar().ContaBancaria.Editar().CodigoAgencia = "1234";
    t.Cedente.Editar().ContaBancaria.Editar().NumeroConta = "12345";
    t.Cedente.Editar().CodigoCedente = "123456";
    t.NossoNumero = "1";
    t.SeuNumero = "1";
    t.DataVencimento = Dia(2027, 1, 15);
    t.DataDocumento = Dia(2026, 12, 17);
    t.ValorDocumento = Reais(1000);
    PreencherSacadoJose(t.Sacado.Editar());
    return t;
}

// A return file of three CNAB 400 lines whose header names the bank.
std::string RetornoDoBanco(const std::string& codigo) {
    std::string header = "02RETORNO01COBRANCA" + std::string(381, ' ');
    header.replace(76, 3, codigo);
    header.replace(94, 6, "181226");
    header.replace(108, 5, "00001");   // file number as banks 341 and 653 place it
    header.replace(389, 5, "00001");   // and as Caixa places it
    std::string detalhe(400, ' ');
    detalhe[0] = '7';   // no detail record of any bank
    std::string trailer(400, ' ');
    trailer[0] = '9';
    return qk::JoinLinesCRLF({header, detalhe, trailer});
}

class RecusasDeArquivos : public ::testing::TestWithParam<Banco> {
protected:
    void SetUp() override { RegistrarBancos(); }
};

TEST_P(RecusasDeArquivos, NomeDoBanco) {
    const Banco& b = GetParam();
    auto regra = CreateBankRule(std::string("TBolBanco") + b.codigo);
    ASSERT_TRUE(regra) << b.codigo << " não registrado";
    for (Operacao op : {Operacao::GetNomeBanco, Operacao::CalcularDigitoNossoNumero,
                        Operacao::GetCampoLivreCodigoBarra, Operacao::FormatarBoleto, Operacao::GerarRemessa,
                        Operacao::LerRetorno})
        EXPECT_TRUE(regra->Oferece(op)) << b.codigo << " " << NomeOperacao(op);
    EXPECT_EQ(regra->GetNomeBanco(), b.nome);
    TBolBanco banco;
    banco.SetCodigo(b.codigo);
    EXPECT_EQ(banco.Nome(), b.nome);
}

TEST_P(RecusasDeArquivos, RemessaDaRegra) {
    const Banco& b = GetParam();
    auto regra = CreateBankRule(std::string("TBolBanco") + b.codigo);
    ASSERT_TRUE(regra);
    TBolCobranca lote;
    lote.Titulos.Add(TituloDoBanco(b.codigo));
    std::vector<std::string> linhas;
    switch (b.arquivos) {
    case Arquivos::Recusa:
        try {
            regra->GerarRemessa(lote, linhas);
            ADD_FAILURE() << b.codigo << " não recusou";
        } catch (const qk::Exception& e) {
            EXPECT_EQ(std::string(e.what()), MsgRemessa(b));
        }
        EXPECT_TRUE(linhas.empty());
        break;
    case Arquivos::Silencio:
        EXPECT_FALSE(regra->GerarRemessa(lote, linhas));
        EXPECT_TRUE(linhas.empty());
        break;
    case Arquivos::Gera:
        EXPECT_TRUE(regra->GerarRemessa(lote, linhas));
        EXPECT_EQ(linhas.size(), 3u);   // header, detail, trailer (CNAB 400 for 104 by default)
        break;
    }
}

TEST_P(RecusasDeArquivos, RetornoDaRegra) {
    const Banco& b = GetParam();
    auto regra = CreateBankRule(std::string("TBolBanco") + b.codigo);
    ASSERT_TRUE(regra);
    TBolCobranca lote;
    const std::string texto = RetornoDoBanco(b.codigo);
    const LinhasRetorno linhas = qk::SplitLineViews(texto);
    switch (b.arquivos) {
    case Arquivos::Recusa:
        try {
            regra->LerRetorno(lote, linhas);
            ADD_FAILURE() << b.codigo << " não recusou";
        } catch (const qk::Exception& e) {
            EXPECT_EQ(std::string(e.what()), MsgRetorno(b));
        }
        break;
    case Arquivos::Silencio:
        EXPECT_FALSE(regra->LerRetorno(lote, linhas));
        break;
    case Arquivos::Gera:
        EXPECT_TRUE(regra->LerRetorno(lote, linhas));
        EXPECT_EQ(lote.NumeroArquivo, 1);
        break;
    }
    EXPECT_EQ(lote.Titulos.Count(), 0);
}

// Through the batch: the rule's message reaches the caller unchanged, and no file is
// written unless the rule built one.
TEST_P(RecusasDeArquivos, PeloLote) {
    const Banco& b = GetParam();
    const qk::testing::TestDir pasta;
    const auto remessa = pasta.Path() / (std::string("recusa_remessa_") + b.codigo + ".txt");
    const auto retorno = pasta.Path() / (std::string("recusa_retorno_") + b.codigo + ".ret");

    TBolCobranca lote;
    lote.Titulos.Add(TituloDoBanco(b.codigo));
    lote.NomeArquivo = remessa.string();
    if (b.arquivos == Arquivos::Recusa) {
        try {
            lote.GerarRemessa();
            ADD_FAILURE() << b.codigo << " não recusou";
        } catch (const qk::Exception& e) {
            EXPECT_EQ(std::string(e.what()), MsgRemessa(b));
        }
    } else {
        EXPECT_EQ(lote.GerarRemessa(), b.arquivos == Arquivos::Gera);
    }
    EXPECT_EQ(std::filesystem::exists(remessa), b.arquivos == Arquivos::Gera) << b.codigo;
    std::filesystem::remove(remessa);

    qk::WriteFileBytes(retorno.string(), RetornoDoBanco(b.codigo));
    TBolCobranca leitura;
    leitura.NomeArquivo = retorno.string();
    if (b.arquivos == Arquivos::Recusa) {
        try {
            leitura.LerRetorno();
            ADD_FAILURE() << b.codigo << " não recusou";
        } catch (const qk::Exception& e) {
            EXPECT_EQ(std::string(e.what()), MsgRetorno(b));
        }
    } else {
        EXPECT_EQ(leitura.LerRetorno(), b.arquivos == Arquivos::Gera);
    }
    EXPECT_EQ(leitura.Titulos.Count(), 0);
    std::filesystem::remove(retorno);
}

// Written title by title (a batch too big to hold), every bank answers as through the batch, and
// nothing is left where no file is made.
TEST_P(RecusasDeArquivos, EmFluxo) {
    const Banco& b = GetParam();
    TBolCobranca lote;
    lote.Titulos.Add(TituloDoBanco(b.codigo));
    const RemessaFeitaEmFluxo r = RemessaEmFluxoDe(lote);
    EXPECT_EQ(r.erro, b.arquivos == Arquivos::Recusa ? MsgRemessa(b) : "");
    EXPECT_EQ(r.gerada, b.arquivos == Arquivos::Gera);
    // Header, detail and trailer of CNAB 400 lines, each ended by CR LF.
    EXPECT_EQ(r.arquivo.size(), b.arquivos == Arquivos::Gera ? 3 * 402u : 0u);
    EXPECT_TRUE(r.sobras.empty());
}

std::string NomeDoCaso(const ::testing::TestParamInfo<Banco>& info) { return std::string("Banco") + info.param.codigo; }

INSTANTIATE_TEST_SUITE_P(TodosOsBancos, RecusasDeArquivos, ::testing::ValuesIn(kBancos), NomeDoCaso);

TEST(RegistroDosBancos, TrintaRegrasEOutrosCodigosSemRegra) {
    RegistrarBancos();
    RegistrarBancos();   // a second call changes nothing
    const auto registradas = RegisteredBankRules();
    for (const Banco& b : kBancos)
        EXPECT_EQ(std::count(registradas.begin(), registradas.end(), std::string("TBolBanco") + b.codigo), 1)
            << b.codigo;
    EXPECT_EQ(std::size(kBancos), 30u);
    // Listed in the order of the banks' modules.
    const std::vector<std::string> ordem = {
        "707", "237", "001", "004", "275", "356", "033", "341", "453", "422", "399", "479", "409", "347", "653",
        "745", "748", "756", "104", "246", "212", "643", "224", "021", "604", "329", "457", "094", "274", "594"};
    ASSERT_GE(registradas.size(), ordem.size());
    for (size_t i = 0; i < ordem.size(); ++i) EXPECT_EQ(registradas[i], "TBolBanco" + ordem[i]) << i;
    EXPECT_FALSE(BankRuleRegistered("TBolBanco229"));
    EXPECT_FALSE(BankRuleRegistered("TBolBanco000"));
}

} // namespace
} // namespace qk::bank_slip::banks
