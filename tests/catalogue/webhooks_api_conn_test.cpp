// The webhook client against the loopback server: what each kind of reply or
// failure gives the caller and what the integration log and the resource
// row record, on a demo database.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogue/webhooks_api_conn.h"
#include "embedded_db/talvo_database.h"
#include "platform/core/errors.h"
#include "platform/http/testing/loopback_server.h"
#include "tests/support/env_var.h"
#include "tests/support/talvo_fixture.h"

using namespace qk::catalogue;
using qk::Variant;
using qk::http::testing::LoopbackServer;
using qk::http::testing::ScriptedReply;
using qk::http::testing::TestCertificate;

namespace {

const char* kSenha = "s3gr3do-da-api";

class WebhookClient : public qk::testing::TalvoDatabaseTest {
protected:
    void SetUp() override {
        TalvoDatabaseTest::SetUp();
        qk::embedded::InstallConnectionFactory();
        Exec("update side.TALVO_MAT__INTEGRACAO_API set USUARIO = ' api ', SENHA = :s", {{"s", Variant(kSenha)}});
    }

    std::unique_ptr<TConexao> Cliente() {
        qk::db::TStringList p;
        p.Add("SERVER NAME=" + path_);
        p.Add("USER NAME=demo");
        p.Add("DEFAULT COMPANY=1");
        return std::make_unique<TConexao>(p);
    }
    void Url(const std::string& url) {
        Exec("update side.TALVO_MAT__INTEGRACAO_API set URL = :u", {{"u", url.empty() ? Variant() : Variant(url)}});
    }

    struct Linha {
        std::string identificador, chave, situacao, envio, retorno, mensagem;
        int64_t resolve = -1;
        Variant idResolve;
        int64_t id = 0;
        bool temHora = false;
    };
    std::vector<Linha> Log() {
        std::vector<Linha> out;
        auto cur = conn_->Query(
            "select identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao, "
            "id_resolve_integracao, id_integracao_log, timestamp_log, id_integracao_recurso "
            "from talvo_mat.integracao_log order by id_integracao_log",
            {});
        while (cur->Next()) {
            Linha l{cur->Value(0).AsString(), cur->Value(1).AsString(), cur->Value(2).AsString(),
                    cur->Value(3).AsString(), cur->Value(4).AsString(), cur->Value(5).AsString(),
                    cur->Value(6).AsInteger(), cur->Value(7), cur->Value(8).AsInteger(), !cur->Value(9).IsNull()};
            EXPECT_EQ(cur->Value(10).AsInteger(), 1);   // the "Produtos" resource
            out.push_back(l);
        }
        return out;
    }
    std::string UltimaMensagem() {
        return Scalar("select ultima_mensagem from talvo_mat.integracao_recurso where id_integracao_recurso = 1")
            .AsString();
    }
};

const ordered_json& Envio() {
    static const ordered_json j = {{"documento", "Produtos"}, {"id_integracao", 1001}};
    return j;
}
const std::string kEnvio = R"({"documento":"Produtos","id_integracao":1001})";

std::string Erro(const std::string& texto) {
    return R"({"errorCode":"404","status":"Erro","message":")" + texto + "\"}";
}

struct Registro {
    std::string situacao;
    int64_t resolve;
    std::string retorno;
    std::string mensagem;
};

struct Caso {
    const char* nome;
    enum Servidor { Plain, Tls, Nenhum } servidor = Plain;
    std::vector<ScriptedReply> respostas;
    std::string resultado;      // when no exception
    std::string excecao;        // start of the exception's text, when one is raised
    int status;                 // AStatusCode after the call (-1: untouched)
    std::vector<Registro> log;
    std::string ultimaMensagem;
    std::string sufixoUrl = "";
    std::string caminho = "/produtos";
};

TEST_F(WebhookClient, EachReplyAndFailureIsReturnedAndLogged) {
    EnvVar timeout("QUIRMAK_WEBHOOK_TIMEOUT", "0.7");
    QTemporaryDir dir;
    const TestCertificate cert = TestCertificate::Make(dir.path().toStdString());
    const std::string ok = R"({"status":"OK","message":"gravado"})";
    const std::string recusado = R"({"status":"ERRO","message":"Família inválida"})";
    const std::string outro = R"({"resultado":"gravado"})";
    const std::string pendente = "Integração Pendente (Cliente)";
    const std::string foraTexto =
        "Atenção Json fora do padrão esperado pelo Velmorin ERP! Campos esperados: status e message, por favor "
        "verifique!";
    const std::vector<Caso> casos = {
        {"200 OK", Caso::Plain, {{.status = 200, .body = ok}}, "OK", "", 200,
         {{"Integração Concluida", 0, ok, ok}}, "Integração OK"},
        {"200 with another status", Caso::Plain, {{.status = 200, .body = recusado}}, "", "Família inválida", 200,
         {{"Integração Concluida", 0, recusado, recusado},
          {pendente, 1, Erro("Família inválida"), Erro("Família inválida")}},
         "Integração com pendências"},
        {"mensagem", Caso::Plain, {{.status = 200, .body = R"({"mensagem":"ok","status":"OK"})"}}, "OK", "", 200,
         {{"Integração Concluida", 0, R"({"message":"ok","status":"OK"})", R"({"message":"ok","status":"OK"})"}},
         "Integração OK"},
        {"another shape", Caso::Plain, {{.status = 200, .body = outro}}, "", foraTexto, 200,
         {{pendente, 1, outro, foraTexto}}, "Integração com pendências"},
        {"404", Caso::Plain, {{.status = 404, .body = "Rota inexistente"}}, "Rota inexistente", "", 404,
         {{pendente, 1, "", ""}}, "Integração com pendências"},
        {"450", Caso::Plain, {{.status = 450, .reason = "Blocked", .body = "Bloqueado"}}, "Bloqueado", "", 450,
         {{"ERRO DESCONHECIDO", 1, "", ""}}, "Integração com pendências"},
        {"500", Caso::Plain, {{.status = 500, .body = ""}}, "500 Internal Server Error", "", 500,
         {{"Integração Pendente (Servidor)", 1, "", ""}}, "Integração com pendências"},
        {"403 empty", Caso::Plain, {{.status = 403, .body = " \r\n"}}, Erro("403 : Permissão negada"), "", 403,
         {{pendente, 1, "", ""}}, "Integração com pendências"},
        {"refused", Caso::Nenhum, {}, "", "Socket Error # 10061\r\nConexão recusada por http://127.0.0.1:", -1,
         {{"Conexão Recusada (Servidor não está online)", 1, "*", "*"}}, "Não Houve Integração"},
        {"timeout", Caso::Plain, {{.status = 200, .body = ok, .delayMs = 3000}}, "",
         "Tempo esgotado (700 ms) aguardando a resposta de http://127.0.0.1:", -1, {{pendente, 1, "*", "*"}},
         "Integração com pendências"},
        {"self-signed", Caso::Tls, {{.status = 200, .body = ok}}, "", "Falha na verificação TLS de https://127.0.0.1:",
         -1, {{pendente, 1, "*", "*"}}, "Integração com pendências"},
        {"trailing slash", Caso::Plain, {{.status = 200, .body = ok}}, "OK", "", 200,
         {{"Integração Concluida", 0, ok, ok}}, "Integração OK", "/"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("delete from side.TALVO_MAT__INTEGRACAO_LOG");
        Exec("update side.TALVO_MAT__INTEGRACAO_RECURSO set ULTIMA_MENSAGEM = NULL, PONTEIRO_INTEGRACAO = NULL");
        std::unique_ptr<LoopbackServer> server;
        if (c.servidor == Caso::Plain) server = std::make_unique<LoopbackServer>();
        if (c.servidor == Caso::Tls) server = std::make_unique<LoopbackServer>(cert);
        for (const auto& r : c.respostas) server->Script(r);
        Url(server ? server->Url(c.sufixoUrl)
                   : "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + c.sufixoUrl);

        auto cliente = Cliente();
        int status = -1;
        std::string resultado, excecao;
        try {
            resultado = cliente->RequestJson("velmorinwebhooks", "I", "produtos", "1001", Envio(), status, "U", "N");
        } catch (const std::exception& e) {
            excecao = e.what();
        }
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(excecao.substr(0, c.excecao.size()), c.excecao);
        EXPECT_EQ(excecao.empty(), c.excecao.empty()) << excecao;
        EXPECT_EQ(status, c.status);

        const auto log = Log();
        ASSERT_EQ(log.size(), c.log.size());
        for (size_t i = 0; i < log.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(log[i].identificador, "ALTERAÇÃO");
            EXPECT_EQ(log[i].chave, "1001");
            EXPECT_EQ(log[i].situacao, c.log[i].situacao);
            EXPECT_EQ(log[i].envio, kEnvio);
            EXPECT_EQ(log[i].resolve, c.log[i].resolve);
            EXPECT_TRUE(log[i].idResolve.IsNull());
            EXPECT_TRUE(log[i].temHora);
            // "*": the error object of the exception's text.
            const std::string esperado = c.log[i].retorno == "*" ? ordered_json{{"errorCode", "404"},
                                                                                {"status", "Erro"},
                                                                                {"message", excecao}}
                                                                       .dump()
                                                                 : c.log[i].retorno;
            EXPECT_EQ(log[i].retorno, esperado);
            EXPECT_EQ(log[i].mensagem, c.log[i].mensagem == "*" ? esperado : c.log[i].mensagem);
            for (const std::string& s : {log[i].retorno, log[i].mensagem, log[i].envio})
                EXPECT_EQ(s.find(kSenha), std::string::npos);
        }
        EXPECT_EQ(UltimaMensagem(), c.ultimaMensagem);
        EXPECT_FALSE(
            Scalar("select ponteiro_integracao from talvo_mat.integracao_recurso where id_integracao_recurso = 1")
                .IsNull());
        EXPECT_EQ(excecao.find(kSenha), std::string::npos);
        EXPECT_EQ(resultado.find(kSenha), std::string::npos);

        if (c.servidor == Caso::Plain && !c.respostas.empty()) {
            const auto got = server->Received();
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got[0].method, "POST");
            EXPECT_EQ(got[0].path, c.caminho);
            EXPECT_EQ(got[0].body, kEnvio);
            // base64 of "api:s3gr3do-da-api" (user and password trimmed).
            EXPECT_EQ(got[0].Header("Authorization"), "Basic YXBpOnMzZ3IzZG8tZGEtYXBp");
        }
    }
}

} // namespace
