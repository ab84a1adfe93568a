// Writing a request line: the delete, insert and warehouse update of Grava
// are kept or undone together.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/errors.h"
#include "purchase_request/gravacao.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::purchase_request;
using qk::Variant;

namespace {

// Saves and deletes purchase requests on the demo database and reads the stored columns back.
// Linha supplies a valid new version of one stored request, which most tests alter before calling
// GravaSolicitacao; Coluna then reads a single value of the row by year and number. Saving
// replaces the row under that key, so the failure tests look for the old values as well as for the
// error.
class Gravacao : public qk::testing::TalvoDatabaseTest {
protected:
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        conn_->Session().user = "DEMO";
    }
    // The demo's request 2026/1 (boxes, 100) as the detail form would save it, changed.
    static SolicitacaoGravada Linha() {
        // Quantity and observation differ from the stored row, so a read tells the old line from
        // the new one. data is noon on 17/12/2026 and previsaoEntrega is 24/12/2026. ordemServico
        // is not set, as the type here is 1.
        SolicitacaoGravada s;
        s.ano = 2026;
        s.numero = 1;
        s.empenho = 1131;
        s.objetoCustoOrcamento = 10;
        s.material = 1001;
        s.aprovado = "S";
        s.data = 46373.5;
        s.quantidade = 250;
        s.previsaoEntrega = Variant::FromDateTime(46380);
        s.observacao = "NOVA OBSERVACAO";
        s.funcionario = 1;
        s.unidade = "UN";
        s.empresa = 1;
        s.tipo = 1;
        s.almoxarifado = 1;
        return s;
    }
    // The column text is pasted into the statement, so expressions such as count(*) or
    // length(OBSERVACAO) work too; year and number are bound as parameters.
    Variant Coluna(const std::string& coluna, double ano = 2026, double numero = 1) {
        return Scalar("select " + coluna + " from TALVO_MAT.SOLICITACAO_COMPRA where ANO_SOLICITACAO = :a and "
                      "NUMERO_SOLICITACAO = :n", {{"a", Variant(ano)}, {"n", Variant(numero)}});
    }
};

TEST_F(Gravacao, SubstituiARequisicaoGravada) {
    GravaSolicitacao(Linha(), false);
    EXPECT_EQ(Coluna("count(*)").AsInteger(), 1);
    EXPECT_EQ(Coluna("QUANTIDADE").AsFloat(), 250);
    EXPECT_EQ(Coluna("OBSERVACAO").AsString(), "NOVA OBSERVACAO");
    EXPECT_EQ(Coluna("CODIGO_OBJETO_CUSTO").AsFloat(), 10);
    EXPECT_TRUE(Coluna("SEQUENCIAL_ORDEM_SERVICO").IsNull());
    // The other year's request of the same number is left alone.
    EXPECT_EQ(Coluna("QUANTIDADE", 2025, 1).AsFloat(), 40);
}

TEST_F(Gravacao, ValoresNaoPositivosGravamNuloEAplicacaoDiretaLevaAOrdem) {
    SolicitacaoGravada s = Linha();
    s.numero = 150;
    // Zero is stored as null in CODIGO_EMPENHO and CODIGO_OBJETO_CUSTO, while
    // CODIGO_OBJETO_CUSTO_ORCAMENTO keeps the 0 as it is. One input field feeds both cost object
    // columns.
    s.empenho = 0;
    s.objetoCustoOrcamento = 0;
    // Type 2 is the direct application, whose service order goes into the row.
    s.tipo = 2;
    s.ordemServico = Variant(1.0);
    s.previsaoEntrega = Variant();
    s.prioridade = true;
    GravaSolicitacao(s, false);
    EXPECT_TRUE(Coluna("CODIGO_EMPENHO", 2026, 150).IsNull());
    EXPECT_TRUE(Coluna("CODIGO_OBJETO_CUSTO", 2026, 150).IsNull());
    EXPECT_EQ(Coluna("CODIGO_OBJETO_CUSTO_ORCAMENTO", 2026, 150).AsFloat(), 0);
    EXPECT_EQ(Coluna("SEQUENCIAL_ORDEM_SERVICO", 2026, 150).AsFloat(), 1);
    EXPECT_EQ(Coluna("PRIORIDADE", 2026, 150).AsFloat(), 1);
    EXPECT_TRUE(Coluna("PREVISAO_ENTREGA", 2026, 150).IsNull());
    EXPECT_NEAR(Coluna("DATA", 2026, 150).AsFloat(), 46373.5, 1e-9);
}

TEST_F(Gravacao, FalhaNoMeioDeixaARequisicaoComoEstava) {
    struct Caso {
        const char* nome;
        std::function<void(SolicitacaoGravada&)> muda;
    } casos[] = {
        // The observation's column holds 237 characters: nothing is cut.
        {"observacao maior que a coluna", [](SolicitacaoGravada& s) { s.observacao = std::string(238, 'X'); }},
        {"material inexistente", [](SolicitacaoGravada& s) { s.material = 424242; }},
    };
    // Each failure runs twice: with the save on its own, and inside a transaction the caller has
    // already opened.
    for (bool hospedeiroEmTransacao : {false, true}) {
        for (const auto& k : casos) {
            if (hospedeiroEmTransacao) conn_->StartTransaction();
            SolicitacaoGravada s = Linha();
            k.muda(s);
            EXPECT_ANY_THROW(GravaSolicitacao(s, true)) << k.nome;
            // A failed save must leave the transaction state as it found it: none left open when
            // it ran alone, the caller's still open when there was one.
            EXPECT_EQ(conn_->InTransaction(), hospedeiroEmTransacao) << k.nome;
            // The caller commits in spite of the failure. The old quantity can then only be there
            // if the save undid its own delete, since no rollback by the caller restores it.
            if (hospedeiroEmTransacao) conn_->Commit();
            EXPECT_EQ(Coluna("QUANTIDADE").AsFloat(), 100) << k.nome;
            EXPECT_EQ(Coluna("OBSERVACAO").AsString(), "REPOSICAO DO ESTOQUE DE EXPEDICAO") << k.nome;
        }
    }
    // The other side of the limit: 237 characters fit and are stored whole.
    SolicitacaoGravada s = Linha();
    s.observacao = std::string(237, 'X');
    GravaSolicitacao(s, true);
    EXPECT_EQ(Coluna("length(OBSERVACAO)").AsInteger(), 237);
}

TEST_F(Gravacao, OrdemDeServicoEncerradaOuInexistenteNaoGrava) {
    for (double os : {2.0, 3.0, 99.0}) {   // closed, pre-closed, absent
        SolicitacaoGravada s = Linha();
        s.tipo = 2;
        s.ordemServico = Variant(os);
        // Caught by hand because the message is checked too. ADD_FAILURE is reached only when the
        // save went through without an error.
        try {
            GravaSolicitacao(s, false);
            ADD_FAILURE() << os;
        } catch (const qk::Exception& e) {
            EXPECT_STREQ(e.what(), "Ordem de Serviço Inexistente ou Encerrada!");
        }
        // The refused save must not have removed or replaced the stored line.
        EXPECT_EQ(Coluna("QUANTIDADE").AsFloat(), 100) << os;
    }
    // An open order gives its description, a closed one an empty optional. value_or turns a
    // missing description into a failed comparison instead of an exception.
    EXPECT_EQ(DescricaoOrdemServico(Variant(1.0)).value_or(""), "TROCA DE ROLAMENTOS DA SERRA DE CARCACA");
    EXPECT_FALSE(DescricaoOrdemServico(Variant(2.0)));
}

TEST_F(Gravacao, ExcluiSoAdoAnoEnumero) {
    // Request 2025/1 shares the number, so a delete by number alone would take it as well.
    ExcluiSolicitacao(2026, 1);
    EXPECT_EQ(Coluna("count(*)").AsInteger(), 0);
    EXPECT_EQ(Coluna("count(*)", 2025, 1).AsInteger(), 1);
}

} // namespace
