// The billing product of a material: the pending product of the billing
// switch, "Gerar Produto" / "Atualizar Produto" with the server block in one
// transaction, the fiscal columns of an update, and the switch turned off.
#include <gtest/gtest.h>

#include "catalogue/produto_faturamento.h"
#include "catalogo_fixture.h"
#include "platform/db/fields.h"
#include "tests/support/native_sql.h"

using namespace qk::catalogue;
using qk::Variant;

namespace qk::catalogue::testing {
namespace {

// Holds a material's row and the billing product object that works on it. Each test opens the
// material first and then drives the product through fat_, and reads TALVO_VEN.PRODUTO by separate
// SQL to tell a pending change from a stored one.
class ProdutoFaturamentoTest : public CatalogoTest {
protected:
    // The material's row as the detail form holds it (changes stay in the cache).
    void AbreMaterial(int codigo) {
        // Closed first because some tests open a material several times on the same query object.
        // Opening again also drops cached edits, so each opening starts from the stored row.
        material_.Close();
        material_.DatabaseName = "Data_Base";
        material_.SQL().SetText("SELECT M.* FROM TALVO_MAT.V_MATERIAL M WHERE M.CODIGO_MATERIAL = :C");
        material_.SetCachedUpdates(true);
        material_.ParamByName("C").SetAsFloat(codigo);
        material_.Open();
        // Comes after Open because the product object needs the material's current row. It goes on
        // using this dataset later: unticking the switch changes a field of material_ without
        // receiving it again.
        fat_.Abre(material_);
    }
    // colunas is pasted into the statement as an SQL expression, so several columns can be joined
    // into one string. "(nenhum)" stands for any null result, so use Produtos to prove that no row
    // exists.
    std::string Produto(int codigo, const std::string& colunas) {
        const Variant v = Scalar("select " + colunas + " from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = " +
                                 std::to_string(codigo));
        return v.IsNull() ? "(nenhum)" : v.AsString();
    }
    int64_t Produtos(int codigo) {
        return Conta("select count(*) from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = " + std::to_string(codigo));
    }
    // Declared before fat_ and therefore destroyed after it, which keeps the dataset alive for as
    // long as the object that works on it.
    qk::db::TQuery material_;
    TProdutoFaturamento fat_;
};

TEST_F(ProdutoFaturamentoTest, MarcarEGerarProduto) {
    AbreMaterial(1001);   // family 10: line 10 "EMBALAGENS"
    // The caption depends on whether a stored product exists. It stays the same after NovoProduto,
    // because a pending product does not count, and changes once GravaProduto has stored one.
    EXPECT_EQ(fat_.CaptionBotao(), kGerarProduto);
    fat_.NovoProduto();
    // Nobody typed the line: NovoProduto takes it from the material's family.
    EXPECT_EQ(fat_.Q_Produto.FieldByName("CODIGO_LINHA").AsString(), "10");
    EXPECT_EQ(fat_.Q_Produto.FieldByName("DESCRICAO_LINHA").AsString(), "EMBALAGENS");
    EXPECT_EQ(fat_.Q_Produto.FieldByName("CODIGO_SITUACAO_TRIBUTARIA").AsString(), "000");   // the lowest
    EXPECT_EQ(fat_.Q_Produto.FieldByName("SEQUENCIAL_GRUPO_ICMS").AsInteger(), 1);
    EXPECT_EQ(Produtos(1001), 0);   // pending until the button
    EXPECT_EQ(fat_.CaptionBotao(), kGerarProduto);

    struct Caso {
        const char* nome;
        const char* linha;
        const char* grupo;
        std::vector<std::string> caixas;
        int64_t produtos;
    };
    // The cases run in this order on one pending product. The two refusals leave it pending, so
    // the third case can still generate it, and the fourth finds it stored and updates it. A group
    // of a single blank is refused like an empty line.
    const Caso casos[] = {
        {"sem linha", "", "1", {kMsgLinhaGrupoIcms}, 0},
        {"sem grupo de ICMS", "10", " ", {kMsgLinhaGrupoIcms}, 0},
        {"gerado", "10", "1", {kMsgProdutoGerado}, 1},
        {"atualizado", "10", "1", {kMsgProdutoAtualizado}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Read and discarded, so the comparison below sees just the boxes of this case.
        Caixas();
        // A refusal shows its box and ends in EAbort, which is expected here. Other exceptions are
        // not caught and fail the test.
        try {
            fat_.GravaProduto(c.linha, c.grupo);
        } catch (const qk::EAbort&) {
        }
        EXPECT_EQ(Caixas(), c.caixas);
        EXPECT_EQ(Produtos(1001), c.produtos);
    }
    EXPECT_EQ(fat_.CaptionBotao(), kAtualizarProduto);
    // The defaults, the material's values and what the server block set (ALTERADO).
    EXPECT_EQ(Produto(1001, "CODIGO_PRODUTO || '|' || DESCRICAO || '|' || DESCRICAO_FATURAMENTO || '|' || "
                            "CODIGO_UNIDADE_MEDIDA || '|' || TIPO || '|' || QUANTIDADE_CAIXA || '|' || "
                            "QUANTIDADE_MAXIMA_PECAS || '|' || TIPO_CLASSIFICACAO || '|' || NATUREZA || '|' || "
                            "SITUACAO || '|' || USUARIO_APROVACAO || '|' || ID_CLASSIFICACAO_FISCAL || '|' || "
                            "SEQUENCIAL_LINHA || '|' || MARCA || '|' || ALTERADO"),
              "1001|CAIXA PAPELAO ONDULADO 40X30X20|CAIXA PAPELAO ONDULADO 40X30X20|UN|P|1|99|CCO|P|0|0|1|1|KLABIN|1");
}

// The trigger fires on an update of ALTERADO, not on the insert. The product row therefore gets in
// first and the server block fails afterwards, so a count of 0 proves that both share one
// transaction and are undone together.
TEST_F(ProdutoFaturamentoTest, FalhaDoBlocoDoServidorNaoDeixaProduto) {
    qk::testing::FailingTrigger(*conn_, path_, {"TESTE_FALHA_BLOCO", "BEFORE UPDATE OF ALTERADO", "TALVO_VEN.PRODUTO", ""},
                                "falha no servidor");
    AbreMaterial(1001);
    fat_.NovoProduto();
    EXPECT_ANY_THROW(fat_.GravaProduto("10", "1"));
    EXPECT_EQ(Produtos(1001), 0);
    EXPECT_FALSE(fat_.Q_Produto.UpdatesPending());   // the pending change was cancelled
}

TEST_F(ProdutoFaturamentoTest, MaterialSemClassificacaoFiscal) {
    // Cleared before the material is opened, so that the row held by the form has no fiscal
    // classification either.
    Exec("update TALVO_MAT.MATERIAL set ID_CLASSIFICACAO_FISCAL = NULL where CODIGO_MATERIAL = 1001");
    AbreMaterial(1001);
    fat_.NovoProduto();
    try {
        fat_.GravaProduto("10", "1");
    } catch (const qk::EAbort&) {
    }
    // Reads the full messages because the caption is checked as well as the text.
    const auto caixas = qk::ui::ShownMessages();
    // ASSERT stops the test here if there is no box, since the next lines index the first element.
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].text, kMsgClassificacaoFiscalProduto);
    EXPECT_EQ(caixas[0].caption, ".:: Advertência ::.");
    EXPECT_EQ(Produtos(1001), 0);
}

TEST_F(ProdutoFaturamentoTest, AtualizacaoLevaAsColunasFiscaisDoMaterial) {
    // The stretch film has product 1; its material gets a service code and a fuel code.
    Exec("update TALVO_MAT.MATERIAL set CODIGO_LST = '14.01', CODIGO_PRODUTO_ANP = '820101001', "
         "FORMA_COMPRA = 'DI' where CODIGO_MATERIAL = 1002");
    // Opened after the update above, so the form's row already carries the new fiscal codes that
    // the save has to pass on.
    AbreMaterial(1002);
    // Without a stored product GravaProduto would generate one, and the test would no longer
    // exercise the update.
    ASSERT_TRUE(fat_.TemProduto());
    fat_.GravaProduto("10", "1");
    EXPECT_EQ(Produto(1002, "CODIGO_LST || '|' || CODIGO_PRODUTO_ANP || '|' || FORMA_COMPRA"), "14.01|820101001|DI");
    EXPECT_EQ(Produtos(1002), 1);
}

TEST_F(ProdutoFaturamentoTest, DesmarcarPerguntaEExcluiNaGravacaoDoMaterial) {
    struct Caso {
        const char* nome;
        int resposta;
        bool gravacaoConfirma;   // the material's save commits (else it fails and rolls back)
        int64_t produtos;
        const char* habilita;    // the material's switch afterwards
    };
    // The order matters because the cases share the database. "Não" puts the switch back to "1"
    // and leaves nothing to delete, the undone save keeps the product, and the one that really
    // deletes it comes last.
    const Caso casos[] = {
        {"Não", qk::ui::mrNo, true, 1, "1"},
        {"Sim, gravação desfeita", qk::ui::mrYes, false, 1, "0"},
        {"Sim, gravado", qk::ui::mrYes, true, 0, "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The unticked switch of the previous case lived just in the cache, so opening again
        // brings back the stored value and a product object with no pending delete.
        AbreMaterial(1002);
        material_.Edit();
        material_.FieldByName("HABILITA_FATURAMENTO").SetAsString("0");   // the user unticks
        // Sets the answer that the question box will get, so it must be in place before
        // DesmarcaFaturamento asks.
        resposta_ = c.resposta;
        Caixas();
        fat_.DesmarcaFaturamento();
        EXPECT_EQ(Caixas(), (std::vector<std::string>{kMsgExcluirProdutoFaturamento}));
        EXPECT_EQ(material_.FieldByName("HABILITA_FATURAMENTO").AsString(), c.habilita);
        EXPECT_EQ(Produtos(1002), 1);   // nothing is deleted before the material's save
        // The material's save: its transaction applies the pending delete.
        db_->StartTransaction();
        // Runs inside the caller's transaction and does not commit, so the Commit or Rollback that
        // follows decides whether the product is really gone.
        fat_.AplicaNaGravacao();
        if (c.gravacaoConfirma) db_->Commit();
        else db_->Rollback();
        EXPECT_EQ(Produtos(1002), c.produtos);
    }
}

TEST_F(ProdutoFaturamentoTest, ExclusaoDeUmaGravacaoDesfeitaVaiComAProxima) {
    AbreMaterial(1002);
    material_.Edit();
    material_.FieldByName("HABILITA_FATURAMENTO").SetAsString("0");
    resposta_ = qk::ui::mrYes;
    fat_.DesmarcaFaturamento();
    struct Caso {
        const char* nome;
        bool confirma;
        int64_t produtos;
        bool pendente;   // the delete still waits for a save
    };
    // The material is not opened again between these cases, so they follow a single delete: undone
    // and still waiting, then confirmed and gone, then a further save that finds nothing to apply.
    const Caso casos[] = {{"desfeita", false, 1, true}, {"confirmada", true, 0, false}, {"outra", true, 0, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db_->StartTransaction();
        fat_.AplicaNaGravacao();
        if (c.confirma) db_->Commit();
        else db_->Rollback();
        // Called after the transaction has ended, with its outcome. With false the delete stays
        // pending for the next save; with true it is cleared, so a later save does not repeat it.
        fat_.GravacaoTerminada(c.confirma);
        EXPECT_EQ(Produtos(1002), c.produtos);
        EXPECT_EQ(fat_.Q_Produto.UpdatesPending(), c.pendente);
    }
}

} // namespace
} // namespace qk::catalogue::testing
