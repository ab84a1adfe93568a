// The copy dialog TF_Copiar_Materiais and its copy: the new code proposal, the
// checks before the copy, every copied table with its new keys, the
// publication inside the copy's transaction, and the service case.
#include <gtest/gtest.h>

#include "catalogue/copia_material.h"
#include "catalogue/u_copiar_materiais.h"
#include "catalogo_fixture.h"
#include "embedded_db/materiais_demo.h"
#include "platform/core/errors.h"

using namespace qk::catalogue;
using qk::Variant;

namespace qk::catalogue::testing {
namespace {

// Rows hanging off the stretch film's product (sequence 1), one per table.
const char* const kFilhosDoProduto[] = {
    "insert into TALVO_VEN.COMPOSICAO (SEQUENCIAL_COMPOSICAO, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, "
    "SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE, BAIXA_ESTOQUE, BONIFICADO, PERCENTUAL_FINANCEIRO, PERCENTUAL_PESO) "
    "values (900, 1, 1, 7, 2.5, 1, 0, 10, 20)",
    "insert into TALVO_VEN.COMPOSICAO_RASTREABILIDADE (ID_COMPOSICAO_RASTREABILIDADE, SEQUENCIAL_PRODUTO, "
    "SEQUENCIAL_PRODUTO_FILHO) values (900, 1, 7)",
    "insert into TALVO_VEN.GRUPO_PRODUTO (ID_GRUPO_PRODUTO, SEQUENCIAL_PRODUTO, PRODUTO_SUBSTITUIDO) values (900, 1, 8)",
    "insert into TALVO_VEN.PRODUTO_PCP (ID_PRODUTO_PCP, SEQUENCIAL_PRODUTO, ID_IDIOMA, DESCRICAO, DESCRICAO_MINISTERIO) "
    "values (900, 1, 2, 'FILM STRETCH', 'FILME')",
    "insert into TALVO_VEN.COMPOSICAO_CERTIFICADO (ID_COMPOSICAO_CERTIFICADO, SEQUENCIAL_PRODUTO, DESCRICAO, "
    "QUANTIDADE, PERCENTUAL) values (900, 1, 'PEBD', 1, 100)",
    "insert into TALVO_VEN.TABELA_NUTRICIONAL (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, "
    "PERCENTUAL_DIARIO, CODIGO) values (900, 1, 'VALOR ENERGETICO', '0 KCAL', 0, 1)",
    "insert into TALVO_VEN.PRODUTO_SIMILAR_PALLET (ID_PRODUTO_SIMILAR_PALLET, SEQUENCIAL_PRODUTO, "
    "SEQUENCIAL_PRODUTO_FILHO) values (900, 1, 9)",
    "insert into TALVO_VEN.COTA_VENDA_PRODUTO (ID_COTA_VENDA_PRODUTO, SEQUENCIAL_PRODUTO, ID_COTA_VENDA) "
    "values (900, 1, 3)",
};

// Each table the copy writes, with its key and what ties a row to the copy.
struct Tabela {
    const char* nome;
    // Read as the first selected column, so it ends up before the colon in the texts Linhas
    // builds.
    const char* chave;
    const char* doMaterial;   // the column holding the material code, or empty: by the product's sequence
    // An SQL expression that joins the columns with '|' into one text. A column left out here is
    // not compared at all, as with the DATA of OBSERVACAO_MATERIAL.
    const char* copiadas;     // columns that keep the source's values
};
// The first three tables hang off the material code, the other eight off the product's sequence,
// in the same order as the inserts of kFilhosDoProduto. The order counts: the copy test reads
// COMPOSICAO as kTabelas[3], so a new entry goes after it or that index moves too.
const Tabela kTabelas[] = {
    {"TALVO_MAT.UNIDADE_EQUIVALENTE", "ID_UNIDADE_EQUIVALENTE", "CODIGO_MATERIAL",
     "CODIGO_UNIDADE_MEDIDA || '|' || FATOR_CONVERSAO || '|' || METODO_CONVERSAO_UNIDADE"},
    {"TALVO_MAT.ESTOQUE", "CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL",
     "ID_ENDERECO_ALMOXARIFADO || '|' || ESTOQUE_MINIMO || '|' || ESTOQUE_MAXIMO || '|' || XYZ"},
    {"TALVO_MAT.OBSERVACAO_MATERIAL", "ID_OBSERVACAO_MATERIAL", "CODIGO_MATERIAL", "USUARIO || '|' || OBSERVACAO"},
    {"TALVO_VEN.COMPOSICAO", "SEQUENCIAL_COMPOSICAO", "", "SEQUENCIAL_PRODUTO_FILHO || '|' || QUANTIDADE"},
    {"TALVO_VEN.COMPOSICAO_RASTREABILIDADE", "ID_COMPOSICAO_RASTREABILIDADE", "", "SEQUENCIAL_PRODUTO_FILHO"},
    {"TALVO_VEN.GRUPO_PRODUTO", "ID_GRUPO_PRODUTO", "", "PRODUTO_SUBSTITUIDO"},
    {"TALVO_VEN.PRODUTO_PCP", "ID_PRODUTO_PCP", "", "ID_IDIOMA || '|' || DESCRICAO"},
    {"TALVO_VEN.COMPOSICAO_CERTIFICADO", "ID_COMPOSICAO_CERTIFICADO", "", "DESCRICAO || '|' || PERCENTUAL"},
    {"TALVO_VEN.TABELA_NUTRICIONAL", "ID_TABELA_NUTRICIONAL", "", "DESCRICAO || '|' || QUANTIDADE"},
    {"TALVO_VEN.PRODUTO_SIMILAR_PALLET", "ID_PRODUTO_SIMILAR_PALLET", "", "SEQUENCIAL_PRODUTO_FILHO"},
    {"TALVO_VEN.COTA_VENDA_PRODUTO", "ID_COTA_VENDA_PRODUTO", "", "ID_COTA_VENDA"},
};

// Each test starts with a source, material 1002, that has rows to copy in every table of kTabelas,
// and with the dialog already open for "Material".
class CopiaMaterialTest : public CatalogoTest {
protected:
    void SetUp() override {
        CatalogoTest::SetUp();
        // All these rows use the key 900 under product sequence 1, the product of material 1002,
        // so each product table has something to copy.
        for (const char* sql : kFilhosDoProduto) Exec(sql);
        // The author is TALVO while the session user is DEMO. USUARIO is among the compared
        // columns, so a copy that stamped the session user instead of keeping the author would
        // show as a difference.
        Exec("insert into TALVO_MAT.OBSERVACAO_MATERIAL (ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, DATA, USUARIO, "
             "OBSERVACAO) values (50, 1002, TO_DATE('12/02/2025', 'DD/MM/YYYY'), 'TALVO', 'ROLO DE 4,2 KG')");
        // This has to follow the base SetUp, which creates app_ and sets the answer to the message
        // boxes.
        dialogo_ = app_->CreateForm<TF_Copiar_Materiais>(app_.get(), "Material");
    }
    void TearDown() override {
        // The form is released while app_ still exists, since the base TearDown destroys the
        // application object.
        app_->FreeForm(dialogo_);
        CatalogoTest::TearDown();
    }
    // The rows tied to a material (through its product for the product's tables): "key:copied values".
    std::vector<std::string> Linhas(const Tabela& t, double codigo) {
        // The code goes through int64_t because to_string of a double would write 1002.000000 into
        // the statement. For the product's tables the subquery expects at most one product per
        // material; a material without a product gives a null sequence and so no rows.
        const std::string onde =
            *t.doMaterial ? std::string(t.doMaterial) + " = " + std::to_string(int64_t(codigo))
                          : "SEQUENCIAL_PRODUTO = (select SEQUENCIAL_PRODUTO from TALVO_VEN.PRODUTO where "
                            "CODIGO_MATERIAL = " + std::to_string(int64_t(codigo)) + ")";
        // Sorting by the key lets the copy test pair source and copy by position. It therefore
        // counts on new keys that rise in the order the source rows were copied.
        auto c = conn_->Query(std::string("select ") + t.chave + ", " + t.copiadas + " from " + t.nome + " where " +
                                  onde + " order by 1",
                              {});
        std::vector<std::string> r;
        while (c->Next()) r.push_back(c->Value(0).AsString() + ":" + c->Value(1).AsString());
        return r;
    }
    // Every row of every copied table with the code (the material and product rows too).
    int64_t RowsDoCodigo(double codigo) {
        const std::string c = std::to_string(int64_t(codigo));
        int64_t n = Conta("select count(*) from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = " + c) +
                    Conta("select count(*) from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = " + c);
        for (const Tabela& t : kTabelas) n += int64_t(Linhas(t, codigo).size());
        return n;
    }
    // Calls the exit handlers itself, the source's first. With ranges on, that exit writes a
    // proposal into the new code field (1006 for source 1002), and the typed code must come after
    // to replace it. In the reverse order the proposal would overwrite the typed code.
    void Informa(double origem, double novo) {
        dialogo_->edt_CodigoOrigem->SetValue(origem);
        dialogo_->edt_CodigoOrigemExit();
        dialogo_->edt_NovoCodigo->SetValue(novo);
        dialogo_->edt_NovoCodigoExit();
    }

    // Released through app_->FreeForm. A test that swaps the dialog frees the old one first, as
    // TearDown frees just the one held here.
    TF_Copiar_Materiais* dialogo_ = nullptr;
};

TEST_F(CopiaMaterialTest, NomeDaTelaObrigatorioEDaOTitulo) {
    EXPECT_EQ(dialogo_->Caption(), "Copiar Material");
    EXPECT_TRUE(dialogo_->geraNumero);
    // Built directly and not through CreateForm, so the constructor's exception arrives here and
    // its text can be compared.
    try {
        TF_Copiar_Materiais d(app_.get(), "");
        ADD_FAILURE() << "sem exceção";
    } catch (const qk::Exception& e) {
        EXPECT_STREQ(e.what(), "vNomeTela: Parâmetro deve ser informado.");
    }
}

TEST_F(CopiaMaterialTest, MaterialComProdutoCopiaCadaTabelaComChavesNovasEPublicaUmaVez) {
    // The reply is scripted before the click because the post happens while the copy is still
    // running.
    server_.Script({.status = 200, .body = kWebhookOk});
    Informa(1002, 5000);
    dialogo_->SpeedButton2Click();
    EXPECT_EQ(Caixas(), (std::vector<std::string>{"Operação concluída com sucesso! \rNovo Material cadastrado."}));
    EXPECT_EQ(qk::ui::ShownMessages().size(), 0u);
    // The material: the source's values under the new code.
    EXPECT_EQ(Scalar("select NOME || '|' || CODIGO_UNIDADE_MEDIDA || '|' || SITUACAO || '|' || TIPO_MATERIAL "
                     "from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 5000")
                  .AsString(),
              "FILME STRETCH 500MM X 25 MICRAS|RL|D|M");
    // The product: a new sequence; its code, material and bar code are the new code.
    EXPECT_EQ(Scalar("select count(*) from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = 5000 and SEQUENCIAL_PRODUTO <> 1 "
                     "and CODIGO_PRODUTO = '5000' and CODIGO_BARRA = '5000' "
                     "and DESCRICAO = 'FILME STRETCH 500MM X 25 MICRAS'")
                  .AsInteger(),
              1);
    for (const Tabela& t : kTabelas) {
        SCOPED_TRACE(t.nome);
        const auto origem = Linhas(t, 1002), copia = Linhas(t, 5000);
        // Equal sizes are asserted, not just expected, because the loop below indexes origem with
        // the positions of copia.
        ASSERT_EQ(copia.size(), origem.size());
        // Two empty lists would also match, so the test insists on at least one copied row in each
        // table.
        ASSERT_FALSE(copia.empty());
        for (size_t i = 0; i < copia.size(); ++i) {
            // Drops the key and keeps the rest from the first colon on: "900:7|2.5" becomes
            // ":7|2.5".
            const auto valores = [](const std::string& s) { return s.substr(s.find(':')); };
            EXPECT_EQ(valores(copia[i]), valores(origem[i]));
            // New keys, except the stock row's (its key is the warehouse, under the new material).
            if (std::string(t.nome) != "TALVO_MAT.ESTOQUE") EXPECT_NE(copia[i], origem[i]);
        }
    }
    // The source's rows stay as they were.
    EXPECT_EQ(Linhas(kTabelas[3], 1002), (std::vector<std::string>{"900:7|2.5"}));
    const auto recebidos = server_.Received();
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].path, "/webhooks/produtos");
    // rfind with position 0 returning 0 means "starts with": the post is an insert and carries the
    // new code 5000, not the source's 1002.
    EXPECT_EQ(recebidos[0].body.rfind(R"({"documento":"Produtos","operacao":"insert","id_integracao":5000,)", 0), 0u)
        << recebidos[0].body;
    EXPECT_TRUE(dialogo_->geraNumero);
}

TEST_F(CopiaMaterialTest, FornecedoresNaoSaoCopiados) {
    server_.Script({.status = 200, .body = kWebhookOk});
    Informa(1001, 5001);
    dialogo_->SpeedButton2Click();
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 5001"), 1);
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.MATERIAL_FORNECEDOR where CODIGO_MATERIAL = 5001"), 0);
    // The source must really have suppliers, or the zero above would prove nothing.
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.MATERIAL_FORNECEDOR where CODIGO_MATERIAL = 1001"), 2);
    // No product: statements 1 to 4 only.
    EXPECT_EQ(Conta("select count(*) from TALVO_VEN.PRODUTO where CODIGO_MATERIAL = 5001"), 0);
}

TEST_F(CopiaMaterialTest, PostagemQueFalhaDesfazACopiaInteira) {
    // The total is taken before the copy because RowsDoCodigo finds products by the new code
    // alone; a product left behind under another code would show here.
    const int64_t produtos = Conta("select count(*) from TALVO_VEN.PRODUTO");
    server_.Script({.status = 404, .body = "Rota inexistente"});
    Informa(1002, 5000);
    dialogo_->SpeedButton2Click();
    // Read directly and not through Caixas(), which keeps the texts but loses the caption and the
    // type.
    const auto caixas = qk::ui::ShownMessages();
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].text, "Problemas ao Copiar Material\rErro ao comunicar com o WebHooks \rRota inexistente");
    EXPECT_EQ(caixas[0].caption, ".:: Erro ::.");
    EXPECT_EQ(caixas[0].type, qk::ui::TMsgDlgType::mtError);
    EXPECT_EQ(RowsDoCodigo(5000), 0);
    EXPECT_EQ(Conta("select count(*) from TALVO_VEN.PRODUTO"), produtos);
    EXPECT_EQ(server_.Received().size(), 1u);
    // The call stays in the integration log.
    EXPECT_EQ(Conta("select count(*) from talvo_mat.integracao_log where chave = '5000'"), 1);
}

TEST_F(CopiaMaterialTest, ServicoNaoEPublicado) {
    // SetUp opened the dialog for "Material"; it is freed before the pointer is reused for the
    // service one.
    app_->FreeForm(dialogo_);
    dialogo_ = app_->CreateForm<TF_Copiar_Materiais>(app_.get(), "Serviço");
    // Both codes lie above 899999, the end of the range a "Material" dialog accepts, so the range
    // checked depends on the name the dialog was opened with.
    Informa(900001, 900500);
    dialogo_->SpeedButton2Click();
    EXPECT_EQ(Caixas(), (std::vector<std::string>{"Operação concluída com sucesso! \rNovo Serviço cadastrado."}));
    EXPECT_EQ(Scalar("select NOME from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 900500").AsString(),
              "MANUTENCAO PREVENTIVA DE EMPILHADEIRAS");
    EXPECT_TRUE(server_.Received().empty());
}

TEST_F(CopiaMaterialTest, VerificacoesAntesDaCopiaNaoGravamNada) {
    struct Caso {
        const char* nome;
        double origem, novo;
        std::string mensagem;     // the box, or the exception's text
        bool excecao;
        std::string titulo;
    };
    const Caso casos[] = {
        {"fora da faixa", 1002, 950000,
         "ATENÇÃO: Não é permitido gravar este Suprimento! O Código: 950000 está fora da faixa permitida 1 a 899999. "
         "Verifique nos Parâmetros de Suprimentos.",
         false, ""},
        {"sem origem", 0, 5000, "Operação não realizada!\rCadastro de origem deve ser informado.", false,
         ".:: Adivertência ::."},
        {"código em uso", 1002, 1004, "Código digitado já existe.", true, ""},
        {"origem inexistente", 7777, 5000, "O código de origem informado não é Material válido.", false,
         ".:: Informação ::."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fields are filled without Informa on purpose. The source's exit handler would stop
        // 7777 with its own message and reset the field to 0, and the click's checks would never
        // see that value.
        dialogo_->edt_CodigoOrigem->SetValue(c.origem);
        dialogo_->edt_NovoCodigo->SetValue(c.novo);
        // Normally the new code's exit handler keeps this in step with the field; without that
        // call it is set by hand.
        dialogo_->vSQ_Material = c.novo;
        // Drops the previous case's box, so the count of one below belongs to this case.
        qk::ui::ClearShownMessages();
        // A code already in use leaves the click as an exception with no box. The other cases show
        // a box, after which the click may return or end with EAbort; both are accepted.
        if (c.excecao) {
            try {
                dialogo_->SpeedButton2Click();
                ADD_FAILURE() << "sem exceção";
            } catch (const qk::Exception& e) {
                EXPECT_EQ(std::string(e.what()), c.mensagem);
            }
            EXPECT_TRUE(qk::ui::ShownMessages().empty());
        } else {
            try {
                dialogo_->SpeedButton2Click();
            } catch (const qk::EAbort&) {
            }
            const auto caixas = qk::ui::ShownMessages();
            ASSERT_EQ(caixas.size(), 1u);
            EXPECT_EQ(caixas[0].text, c.mensagem);
            if (!c.titulo.empty()) EXPECT_EQ(caixas[0].caption, c.titulo);
        }
        // 1004 is not in the list because that material exists from the start.
        EXPECT_EQ(Conta("select count(*) from TALVO_MAT.MATERIAL where CODIGO_MATERIAL in (5000, 950000)"), 0);
        EXPECT_TRUE(server_.Received().empty());
    }
}

TEST_F(CopiaMaterialTest, PropostaDoNovoCodigo) {
    // Ranges on: each exit of the source field proposes the range's next code.
    dialogo_->edt_CodigoOrigem->SetValue(1002);
    dialogo_->edt_CodigoOrigemExit();
    EXPECT_EQ(dialogo_->edt_NovoCodigo->Value(), 1006);   // the highest, 1005, plus 1
    EXPECT_EQ(dialogo_->lbl_Descricao->text().toStdString(), "FILME STRETCH 500MM X 25 MICRAS");
    dialogo_->edt_NovoCodigo->SetValue(4000);
    dialogo_->edt_NovoCodigoExit();
    // With ranges on, leaving the source field again discards the typed 4000 and proposes 1006
    // once more.
    dialogo_->edt_CodigoOrigemExit();
    EXPECT_EQ(dialogo_->edt_NovoCodigo->Value(), 1006);   // the highest, 1005, plus 1

    // Ranges off: the sequence's next free value, once; a typed code stays.
    Exec("update TALVO.CONFIG_TALVO set FAIXA_NUMERICA_ATIVAR = 0");
    embedded_db::InsereMateriaisDemo(*conn_, 1000);  // codes 1006 to 2005: the sequence's 2000 to 2005 are in use
    // Clears the 1006 left from the first half, so the value checked next can come only from the
    // exit handler.
    dialogo_->edt_NovoCodigo->SetValue(0);
    dialogo_->edt_CodigoOrigemExit();
    // The sequence's values 2000 to 2005 are taken, so the proposal passes over them and stops at
    // 2006.
    EXPECT_EQ(dialogo_->edt_NovoCodigo->Value(), 2006);
    EXPECT_EQ(dialogo_->vSQ_Material, 2006);
    // The flag falls once a sequence value has been proposed. From then on, leaving the source
    // field keeps what is in the new code field, which is why 4000 stays below.
    EXPECT_FALSE(dialogo_->geraNumero);
    dialogo_->edt_NovoCodigo->SetValue(4000);
    dialogo_->edt_NovoCodigoExit();
    dialogo_->edt_CodigoOrigemExit();
    EXPECT_EQ(dialogo_->edt_NovoCodigo->Value(), 4000);
    EXPECT_EQ(dialogo_->vSQ_Material, 4000);

    // A source that does not exist: the message, the source back to 0, the action ends.
    qk::ui::ClearShownMessages();
    dialogo_->edt_CodigoOrigem->SetValue(7777);
    EXPECT_THROW(dialogo_->edt_CodigoOrigemExit(), qk::EAbort);
    ASSERT_EQ(qk::ui::ShownMessages().size(), 1u);
    EXPECT_EQ(qk::ui::ShownMessages()[0].text, "Material não cadastrado.");
    EXPECT_EQ(qk::ui::ShownMessages()[0].caption, ".:: Informação ::.");
    EXPECT_EQ(dialogo_->edt_CodigoOrigem->Value(), 0);
    // Only the source is reset; the typed code survives the failed lookup.
    EXPECT_EQ(dialogo_->edt_NovoCodigo->Value(), 4000);

    // The typed code is the one the copy uses.
    server_.Script({.status = 200, .body = kWebhookOk});
    // The source is entered again because the failed lookup set it to 0. The new code is not: 4000
    // is still in the field, and this exit leaves it there.
    dialogo_->edt_CodigoOrigem->SetValue(1002);
    dialogo_->edt_CodigoOrigemExit();
    dialogo_->SpeedButton2Click();
    EXPECT_EQ(Conta("select count(*) from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 4000"), 1);
    // A finished copy raises the flag again, ready for the next one to get its own proposal.
    EXPECT_TRUE(dialogo_->geraNumero);
}

} // namespace
} // namespace qk::catalogue::testing
