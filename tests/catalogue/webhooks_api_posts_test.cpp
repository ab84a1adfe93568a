// The product and family posts: the envelopes byte for byte as the webhook
// service receives them, and when a post sends nothing.
#include <gtest/gtest.h>

#include "catalogue/webhooks_api_posts.h"
#include "embedded_db/talvo_database.h"
#include "platform/http/testing/loopback_server.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::catalogue;
using qk::Variant;
using qk::http::testing::LoopbackServer;

namespace {

// Fixture that makes the posts land on a local server. SetUp points "Data_Base" at the demo
// database and the configured API address at server_, so a test can script the reply, call a post,
// then check both the request received and the rows left in the log table.
class WebhookPosts : public qk::testing::TalvoDatabaseTest {
protected:
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        // A post writes its log through a connection of its own, which comes from this factory, so
        // the factory has to be in place before the first post.
        qk::embedded_db::InstallConnectionFactory();
        // "Data_Base" as DBSync leaves it: the host's connection and its parameters.
        db_->Detach();
        // The factory gets these parameters and takes the database to open from the SERVER NAME
        // entry. With path_ here, the client's own connection reaches the same database as conn_.
        db_->Params().Add("SERVER NAME=" + path_);
        db_->Params().Add("USER NAME=DEMO");
        db_->Params().Add("DEFAULT COMPANY=1");
        // This hands over a raw pointer while conn_ keeps ownership. Tests that move db_ to
        // another connection call Detach first.
        db_->SetHandle(conn_.get());
        // The address ends in a slash and the post adds the resource to it, giving
        // /webhooks/produtos or /webhooks/familias. User "erp" and password "x" are what the
        // Authorization header is checked against below.
        Exec("update TALVO_MAT.INTEGRACAO_API set URL = :u, USUARIO = 'erp', SENHA = 'x'",
             {{"u", Variant(server_.Url("/webhooks/"))}});
    }
    int64_t Linhas() { return Scalar("select count(*) from talvo_mat.integracao_log").AsInteger(); }

    LoopbackServer server_;
};

// A 200 alone does not make a post succeed: the status in the body must say OK too, as
// AFailedPostComesBackAsItsText shows.
const std::string kOk = R"({"status":"OK","message":"recebido"})";

// One post and what it must produce: familia picks the class to call, codigo and operacao are its
// arguments, and the last three strings are the expected path, body and logged operation name.
struct Caso {
    const char* nome;
    bool familia;
    std::string codigo, operacao;
    std::string caminho, corpo, identificador;
};

TEST_F(WebhookPosts, EnvelopesAsTheServiceReceivesThem) {
    // The expected record is compared as text, so the order of the keys and the quoting matter:
    // codes are numbers, while the unit of measure is a string.
    const std::string material =
        R"({"codigo_produto":1001,"nome":"CAIXA PAPELAO ONDULADO 40X30X20","tipo":"M",)"
        R"("codigo_unidade_medida":"UN","codigo_almoxarifado":1,"codigo_familia":10,"codigo_grupo":1})";
    const std::string familia = R"({"codigo_familia":10,"descricao":"EMBALAGENS"})";
    // For one record the three operations differ just in "operacao" and in the logged name. A
    // delete carries the full record as well.
    const std::vector<Caso> casos = {
        {"material insert", false, "1001", "I", "/webhooks/produtos",
         R"({"documento":"Produtos","operacao":"insert","id_integracao":1001,"dados":[)" + material + "]}",
         "INCLUSÃO"},
        {"material update", false, "1001", "U", "/webhooks/produtos",
         R"({"documento":"Produtos","operacao":"update","id_integracao":1001,"dados":[)" + material + "]}",
         "ALTERAÇÃO"},
        {"material delete", false, "1001", "D", "/webhooks/produtos",
         R"({"documento":"Produtos","operacao":"delete","id_integracao":1001,"dados":[)" + material + "]}",
         "EXCLUSÃO"},
        {"family insert", true, "10", "I", "/webhooks/familias",
         R"({"documento":"Familia","operacao":"insert","id_integracao":10,"dados":[)" + familia + "]}", "INCLUSÃO"},
        {"family update", true, "10", "U", "/webhooks/familias",
         R"({"documento":"Familia","operacao":"update","id_integracao":10,"dados":[)" + familia + "]}", "ALTERAÇÃO"},
        {"family delete", true, "10", "D", "/webhooks/familias",
         R"({"documento":"Familia","operacao":"delete","id_integracao":10,"dados":[)" + familia + "]}", "EXCLUSÃO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The server lives through the whole loop. Without clearing, the second case would find
        // two requests and fail the size check.
        server_.ClearReceived();
        server_.Script({.status = 200, .body = kOk});
        const std::string r = c.familia ? TFamilia().Post_Familia(c.codigo, c.operacao, "N")
                                        : TProdutos().Post_Produto(c.codigo, c.operacao, "N");
        EXPECT_EQ(r, "OK");
        const auto got = server_.Received();
        // ASSERT ends the test here when nothing arrived, so got[0] is not read from an empty
        // vector.
        ASSERT_EQ(got.size(), 1u);
        // Every operation goes by POST.
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, c.caminho);
        EXPECT_EQ(got[0].body, c.corpo);
        EXPECT_EQ(got[0].Header("Content-Type"), "application/json");
        EXPECT_EQ(got[0].Header("Content-Encoding"), "UTF-8");
        EXPECT_EQ(got[0].Header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        EXPECT_EQ(got[0].Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(got[0].Header("Authorization"), "Basic ZXJwOng=");   // "erp:x"
        // size() counts bytes, which is what Content-Length has to state, not characters.
        EXPECT_EQ(got[0].Header("Content-Length"), std::to_string(c.corpo.size()));
        // The highest id is the row this post has just written. Joining the three columns checks
        // them in one query, and the logged JSON must equal the body that was sent.
        EXPECT_EQ(Scalar("select identificador || '|' || chave || '|' || json_envio from talvo_mat.integracao_log "
                         "where id_integracao_log = (select max(id_integracao_log) from talvo_mat.integracao_log)")
                      .AsString(),
                  c.identificador + "|" + c.codigo + "|" + c.corpo);
    }
}

TEST_F(WebhookPosts, EmptyValuesAreAnEmptyTextOrZero) {
    Exec("update TALVO_MAT.MATERIAL set CODIGO_UNIDADE_MEDIDA = NULL, CODIGO_ALMOXARIFADO = NULL, "
         "NOME = 'ÁGUA SANITÁRIA' where CODIGO_MATERIAL = 1002");
    server_.Script({.status = 200, .body = kOk});
    EXPECT_EQ(TProdutos().Post_Produto("1002", "U", "N"), "OK");
    ASSERT_EQ(server_.Received().size(), 1u);
    EXPECT_EQ(server_.Received()[0].body,
              R"({"documento":"Produtos","operacao":"update","id_integracao":1002,"dados":[{"codigo_produto":1002,)"
              R"("nome":"ÁGUA SANITÁRIA","tipo":"M","codigo_unidade_medida":"","codigo_almoxarifado":0,)"
              R"("codigo_familia":10,"codigo_grupo":2}]})");
}

// The cases share one database and their changes add up, so their order matters. The family
// resource stays switched off after its case, which does no harm because the later cases post
// materials.
TEST_F(WebhookPosts, WhenAPostSendsNothing) {
    struct C {
        const char* nome;
        std::function<void()> prepara;
        bool familia;
        std::string codigo, resultado;
        int64_t linhas;
    };
    // A missing record gives a message, while a resource switched off or an API without an address
    // gives "OK". That difference decides a save: Grava below commits on "OK" and rolls back on
    // any other answer.
    const std::vector<C> casos = {
        {"material not found", [] {}, false, "99999", "Produto não foi encontrado, Verifique.", 0},
        {"code that is no number", [] {}, false, "12a", "Produto não foi encontrado, Verifique.", 0},
        {"family not found", [] {}, true, "99", "Familia não foi encontrada, Verifique.", 0},
        {"family resource off",
         [this] { Exec("update TALVO_MAT.INTEGRACAO_RECURSO set NOME_RECURSO = 'Familia (desligado)' "
                       "where ID_INTEGRACAO_RECURSO = 2"); },
         true, "10", "OK", 0},
        {"no address", [this] { Exec("update TALVO_MAT.INTEGRACAO_API set URL = NULL"); }, false, "1001", "OK",
         0},
        {"name only contains the API's",
         [this] {
             // The address is filled in again because the case before set it to NULL. The error
             // therefore comes from the name, which must match in full, and a request sent by
             // mistake would reach server_ and be seen.
             Exec("update TALVO_MAT.INTEGRACAO_API set NOME = 'VelmorinWebhooks Producao', URL = :u",
                  {{"u", Variant(server_.Url())}});
         },
         false, "1001", R"({"errorCode":"404","status":"Erro","message":"URL API não informado."})", 0},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        server_.ClearReceived();
        const std::string r = c.familia ? TFamilia().Post_Familia(c.codigo, "U", "N")
                                        : TProdutos().Post_Produto(c.codigo, "U", "N");
        EXPECT_EQ(r, c.resultado);
        EXPECT_TRUE(server_.Received().empty());
        EXPECT_EQ(Linhas(), c.linhas);
    }
}

TEST_F(WebhookPosts, AFailedPostComesBackAsItsText) {
    // With status 200 the result is the "message" of the reply; with the 404 below, whose body is
    // no JSON, it is the body itself.
    server_.Script({.status = 200, .body = R"({"status":"ERRO","message":"Grupo inexistente no Velmorin"})"});
    EXPECT_EQ(TProdutos().Post_Produto("1001", "I", "N"), "Grupo inexistente no Velmorin");
    server_.Script({.status = 404, .body = "Not Found"});
    EXPECT_EQ(TFamilia().Post_Familia("10", "U", "N"), "Not Found");
    EXPECT_EQ(Linhas(), 3);
}

} // namespace

namespace {

// A save as the detail form's commit hook runs it: the change and the post in
// one transaction, committed only when the post answers "OK".
std::string Grava(qk::db::Connection& c, const std::string& nome) {
    c.StartTransaction();
    // The change is still uncommitted when the post reads the record, so c must be the connection
    // "Data_Base" holds. Through another connection the post would send the old name.
    c.Execute("update TALVO_MAT.MATERIAL set NOME = :nome where CODIGO_MATERIAL = 1001", {{"nome", Variant(nome)}});
    const std::string r = TProdutos().Post_Produto("1001", "U", "N");
    if (r == "OK") c.Commit();
    else c.Rollback();
    return r;
}

using qk::embedded_db::testing::DemoDatabaseTest;

TEST_F(WebhookPosts, AFailedPostRollsTheSaveBackButKeepsTheLogRow) {
    server_.Script({.status = 500, .body = "Serviço indisponível"});
    EXPECT_EQ(Grava(*conn_, "CAIXA REFORCADA"), "Serviço indisponível");
    // The post saw the record about to be committed.
    ASSERT_EQ(server_.Received().size(), 1u);
    EXPECT_NE(server_.Received()[0].body.find(R"("nome":"CAIXA REFORCADA")"), std::string::npos);
    // Read from a connection of its own: the material as it was, the log row there.
    auto outra = Open();
    // A separate connection sees committed data, so it shows what really outlived the rollback.
    EXPECT_EQ(DemoDatabaseTest::Scalar(*outra, "select NOME from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001").AsString(),
              "CAIXA PAPELAO ONDULADO 40X30X20");
    // No where clause is needed, as the failed post has left exactly one row.
    EXPECT_EQ(DemoDatabaseTest::Scalar(*outra, "select situacao || '|' || chave from talvo_mat.integracao_log").AsString(),
              "Integração Pendente (Servidor)|1001");
    // The resource's last message also survives, so it too was written outside the transaction
    // that was rolled back.
    EXPECT_EQ(DemoDatabaseTest::Scalar(*outra, "select ultima_mensagem from talvo_mat.integracao_recurso where "
                             "id_integracao_recurso = 1")
                  .AsString(),
              "Integração com pendências");

    server_.Script({.status = 200, .body = kOk});
    EXPECT_EQ(Grava(*conn_, "CAIXA REFORCADA"), "OK");
    // The retry commits the name and adds a second log row; the pending one is not replaced.
    EXPECT_EQ(DemoDatabaseTest::Scalar(*outra, "select NOME from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001").AsString(),
              "CAIXA REFORCADA");
    EXPECT_EQ(DemoDatabaseTest::Scalar(*outra, "select count(*) from talvo_mat.integracao_log").AsInteger(), 2);
}

// The client's connection is opened by the first post of the session and used
// again by the next ones, still a connection of its own: a log row written
// through it survives the rollback of the save that caused the post. A new
// session (Data_Base on another connection) opens it again; a client made
// while another one uses it opens one of its own.
TEST_F(WebhookPosts, PostsOfASessionShareTheClientsOwnConnection) {
    // Counts the calls to the factory, that is, the connections opened for the client.
    int abertas = 0;
    qk::db::SetConnectionFactory([&abertas](const std::vector<std::string>& params, const std::string& senha) {
        ++abertas;
        std::string servidor;
        // rfind with position 0 tests for a prefix, and 12 is the length of "SERVER NAME=". From
        // "SERVER NAME=demo.db" it leaves "demo.db"; without such an entry servidor stays empty.
        for (const auto& p : params)
            if (p.rfind("SERVER NAME=", 0) == 0) servidor = p.substr(12);
        auto c = qk::embedded_db::OpenTalvoConnection(servidor, senha);
        c->Session().user = "DEMO";
        return c;
    });
    // The factory holds a reference to the local abertas. This destructor runs before abertas goes
    // out of scope, even when the test ends early, and puts the usual factory back.
    struct Restaura {
        ~Restaura() { qk::embedded_db::InstallConnectionFactory(); }
    } restaura;

    server_.Script({.status = 500, .body = "Serviço indisponível"});
    EXPECT_EQ(Grava(*conn_, "CAIXA REFORCADA"), "Serviço indisponível");   // rolled back
    server_.Script({.status = 200, .body = kOk});
    EXPECT_EQ(Grava(*conn_, "CAIXA REFORCADA"), "OK");
    server_.Script({.status = 200, .body = kOk});
    EXPECT_EQ(TFamilia().Post_Familia("10", "U", "N"), "OK");
    // Three posts, with a rollback and a commit between them, used one connection.
    EXPECT_EQ(abertas, 1);
    auto outra = Open();
    EXPECT_EQ(DemoDatabaseTest::Scalar(*outra, "select count(*) from talvo_mat.integracao_log").AsInteger(), 3);
    // The lowest id belongs to the first post, whose save was rolled back; its row is still there
    // as pending.
    EXPECT_EQ(DemoDatabaseTest::Scalar(*outra, "select situacao from talvo_mat.integracao_log "
                                               "where id_integracao_log = (select min(id_integracao_log) "
                                               "from talvo_mat.integracao_log)")
                  .AsString(),
              "Integração Pendente (Servidor)");

    {
        // primeiro takes the connection the session already has, so nothing is opened; segundo
        // finds it in use and opens another, which brings abertas from 1 to 2. The block ends both
        // before the session changes.
        TConexao primeiro;
        TConexao segundo;   // the first one holds the session's: one of its own
        EXPECT_NE(&primeiro.Conexao(), &segundo.Conexao());
        EXPECT_NE(&primeiro.Conexao(), conn_.get());
    }
    EXPECT_EQ(abertas, 2);

    // Data_Base on another connection: another session.
    db_->Detach();
    // The handle now differs from the one the client's connection was opened for, so the next post
    // opens a new one: 2 + 1 = 3.
    db_->SetHandle(outra.get());
    server_.Script({.status = 200, .body = kOk});
    EXPECT_EQ(Grava(*outra, "CAIXA NOVA"), "OK");
    EXPECT_EQ(abertas, 3);
    // outra is destroyed at the end of this test, so db_ must let go of its pointer first.
    db_->Detach();
}

TEST_F(WebhookPosts, TheDemoDatabasePublishesNothing) {
    // A demo database as created: its API has no address.
    qk::embedded_db::testing::DemoDatabaseTest::TearDown();
    // Calling the base class directly rebuilds the database without the address that this
    // fixture's SetUp writes.
    qk::embedded_db::testing::DemoDatabaseTest::SetUp();
    auto demo = Open();
    db_->Detach();
    // The rebuilt database may have another path, so the parameter is set again from path_.
    db_->Params().SetValues("SERVER NAME", path_);
    db_->SetHandle(demo.get());
    EXPECT_TRUE(DemoDatabaseTest::Scalar(*demo, "select URL from talvo_mat.integracao_api").IsNull());
    // With no address the post answers "OK" without sending, so the save is committed as usual.
    EXPECT_EQ(Grava(*demo, "CAIXA DEMO"), "OK");
    EXPECT_EQ(DemoDatabaseTest::Scalar(*demo, "select NOME from TALVO_MAT.MATERIAL where CODIGO_MATERIAL = 1001").AsString(),
              "CAIXA DEMO");
    EXPECT_EQ(DemoDatabaseTest::Scalar(*demo, "select count(*) from talvo_mat.integracao_log").AsInteger(), 0);
    EXPECT_TRUE(server_.Received().empty());
    db_->Detach();
}

} // namespace

namespace {

// Numbers go out with "." and no grouping while the regional settings use ","
// and "." (the defaults).
TEST_F(WebhookPosts, EnvelopeNumbersIgnoreTheRegionalSettings) {
    qk::db::TQuery q;
    q.DatabaseName = "Data_Base";
    // The column aliases become the keys of the JSON record, and the ordering fixes which material
    // comes first in "dados".
    q.SQL().Add("select m.codigo_material as \"codigo\", m.custo_mercado as \"custo\", m.peso_liquido as \"peso\", "
                "m.observacao as \"obs\", m.estoque_maximo as \"maximo\" from talvo_mat.material m "
                "where m.codigo_material in (1001, 1002) order by 1");
    q.Open();
    struct C {
        std::string codigo, id;
    };
    // Pairs of the code passed in and the id_integracao expected. The comma in "12,5" is read as
    // the decimal separator and written as a point, blanks around 7 are dropped, and "abc" becomes
    // 0.
    for (const C& c : std::vector<C>{{"1001", "1001"}, {"12,5", "12.5"}, {" 7 ", "7"}, {"1234567", "1234567"},
                                     {"abc", "0"}}) {
        SCOPED_TRACE(c.codigo);
        // The same open query serves all five calls and both rows are expected every time, so the
        // envelope has to start from the first row wherever the previous call left the cursor.
        EXPECT_EQ(EnvelopeWebhook("Produtos", "update", c.codigo, q).dump(),
                  R"({"documento":"Produtos","operacao":"update","id_integracao":)" + c.id +
                      R"(,"dados":[{"codigo":1001,"custo":2.35,"peso":0.45,"obs":"CAIXA PARA EXPEDICAO DE CORTES",)"
                      R"("maximo":1000},{"codigo":1002,"custo":89.9,"peso":4.2,"obs":"","maximo":80}]})");
    }
}

} // namespace
