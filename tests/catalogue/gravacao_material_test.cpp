// What a material's save does after its row: the suppliers of its family and
// group, the default conversion it must have, and the webhook post.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/gravacao_material.h"
#include "platform/core/errors.h"
#include "platform/db/fields.h"
#include "tests/catalogue/catalogo_test_support.h"

using namespace qk::catalogue;
using qk::Variant;

namespace {

// Adds two readers to the catalogue fixture. One opens a material's row for the calls that take a
// dataset, and the other counts supplier rows straight from the table, so the results are checked
// against stored data and not only against return values.
class GravacaoMaterialTest : public qk::testing::CatalogoTest {
protected:
    // Material 1002's row as the list's query has it, with family and group changed.
    std::unique_ptr<qk::db::TQuery> Material(double codigo) {
        // The row is read when the query opens, so a test that changes the material by SQL has to
        // do it before calling this. The caller owns the query and must keep it alive while
        // passing the row on.
        auto q = std::make_unique<qk::db::TQuery>();
        q->DatabaseName = "Data_Base";
        q->SQL().Add("select * from TALVO_MAT.V_MATERIAL where CODIGO_MATERIAL = :C");
        q->ParamByName("C").SetAsFloat(codigo);
        q->Open();
        return q;
    }
    int64_t Fornecedores(double codigo) {
        return Scalar("select count(*) from TALVO_MAT.MATERIAL_FORNECEDOR where CODIGO_MATERIAL = :c",
                      {{"c", Variant(codigo)}})
            .AsInteger();
    }
};

TEST_F(GravacaoMaterialTest, FornecedoresDaFamiliaEGrupoUmaVezSo) {
    // 1002 (family 10, group 2) has none; group 10/1 lists suppliers 1 and 2.
    Exec("update TALVO_MAT.MATERIAL set CODIGO_GRUPO = 1 where CODIGO_MATERIAL = 1002");
    auto m = Material(1002);
    // The return value is the number of supplier rows added: group 10/1 lists two suppliers and
    // 1002 starts with none, so 2.
    EXPECT_EQ(AdicionaFornecedoresFamiliaGrupo(*m), 2);
    std::vector<std::string> linhas;
    auto cur = conn_->Query("select CODIGO_FORNECEDOR || ':' || DESCRICAO || ':' || CODIGO_UNIDADE_MEDIDA || ':' "
                            "|| CODIGO_MATERIAL_FORNECEDOR from TALVO_MAT.MATERIAL_FORNECEDOR "
                            "where CODIGO_MATERIAL = 1002 order by CODIGO_FORNECEDOR",
                            {});
    while (cur->Next()) linhas.push_back(cur->Value(0).AsString());
    // CODIGO_MATERIAL_FORNECEDOR, the last part of each string, is expected to hold the material's
    // own code, 1002, for both suppliers.
    EXPECT_EQ(linhas, (std::vector<std::string>{"1:FILME STRETCH 500MM X 25 MICRAS:RL:1002",
                                                "2:FILME STRETCH 500MM X 25 MICRAS:RL:1002"}));
    EXPECT_EQ(AdicionaFornecedoresFamiliaGrupo(*m), 0);   // nothing twice
    EXPECT_EQ(Fornecedores(1002), 2);
    // Compares the production counter with the direct count above.
    EXPECT_EQ(ContaFornecedoresMaterial(1002), 2);
    // A family and group without registered suppliers give none.
    auto semGrupo = Material(1004);
    EXPECT_EQ(AdicionaFornecedoresFamiliaGrupo(*semGrupo), 0);
}

TEST_F(GravacaoMaterialTest, ConversaoDefault) {
    struct Caso {
        double codigo;
        bool tem;
    };
    Exec("update TALVO_MAT.CONVERSAO_UNIDADE set UNIDADE_DEFAULT = 0 where CODIGO_MATERIAL = 1003");
    // 424242 must give a plain false and not an exception, just like 1003, whose default mark was
    // cleared above.
    for (const Caso c : {Caso{1001, true}, Caso{1004, true}, Caso{1003, false}, Caso{424242, false}})
        EXPECT_EQ(TemConversaoDefault(c.codigo), c.tem) << c.codigo;
}

TEST_F(GravacaoMaterialTest, QuandoOMaterialEPublicado) {
    struct Caso {
        const char* nome;
        std::string operacao, envia;
        bool recursoLigado;
        int posts;
        std::string enviaDepois;
    };
    // A post needs three things at once: envia "S", an operation other than "N" and the resource
    // switched on. The signal drops to "N" after a successful post; where a pending "S" could not
    // be sent it stays "S".
    const Caso casos[] = {
        {"insert", "I", "S", true, 1, "N"},
        {"update", "U", "S", true, 1, "N"},
        {"nothing watched changed", "U", "N", true, 0, "N"},
        {"form closed", "N", "S", true, 0, "S"},
        {"resource off", "U", "S", false, 0, "S"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The resource is switched by renaming its row, so it counts as on while it is called
        // "Produtos". Every case sets the name again and so does not depend on the one before.
        Exec(std::string("update TALVO_MAT.INTEGRACAO_RECURSO set NOME_RECURSO = '") +
             (c.recursoLigado ? "Produtos" : "Produtos (desligado)") + "' where ID_INTEGRACAO_RECURSO = 1");
        // Clears the record of earlier posts, so the count below belongs to this case alone.
        server_.ClearReceived();
        server_.Script({.status = 200, .body = kOk});
        SinaisWebHooks s{c.operacao, c.envia};
        PublicaMaterial(1001, s);
        EXPECT_EQ(int(server_.Received().size()), c.posts);
        EXPECT_EQ(s.enviaWebHooks, c.enviaDepois);
    }
}

TEST_F(GravacaoMaterialTest, FalhaDoPostViraErroComOTextoDoServico) {
    struct Caso {
        const char* nome;
        qk::http::testing::ScriptedReply resposta;
        std::string inicio;
    };
    // HTTP 200 is not enough for success: the first reply is a 200 whose body carries the status
    // "Erro", and it must fail like the 500.
    const Caso casos[] = {
        {"status not OK", {.status = 200, .body = R"({"status":"Erro","message":"produto recusado"})"},
         "Erro ao comunicar com o WebHooks "},
        {"HTTP error", {.status = 500, .body = "falhou"}, "Erro ao comunicar com o WebHooks "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        server_.Script(c.resposta);
        SinaisWebHooks s{"U", "S"};
        try {
            PublicaMaterial(1001, s);
            // ADD_FAILURE records the failure and goes on, so the signal is still checked after
            // the block.
            ADD_FAILURE() << "sem erro";
        } catch (const qk::Exception& e) {
            // rfind with position 0 can match just at the start, so a result of 0 means that the
            // message begins with the prefix. The size check then requires some text after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.inicio, 0), 0u) << e.what();
            EXPECT_GT(std::string(e.what()).size(), c.inicio.size());
        }
        EXPECT_EQ(s.enviaWebHooks, "S");   // the next save posts again
    }
}

} // namespace
