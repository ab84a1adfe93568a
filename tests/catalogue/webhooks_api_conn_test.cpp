// The webhook client against the loopback server: what each kind of reply or
// failure gives the caller and what the integration log and the resource
// row record, on a demo database.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogue/webhooks_api_conn.h"
#include "embedded_db/talvo_database.h"
#include "platform/core/clock.h"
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
        qk::embedded_db::InstallConnectionFactory();
        Exec("update TALVO_MAT.INTEGRACAO_API set USUARIO = ' api ', SENHA = :s", {{"s", Variant(kSenha)}});
    }

    std::unique_ptr<TConexao> Cliente() {
        qk::db::TStringList p;
        p.Add("SERVER NAME=" + path_);
        p.Add("USER NAME=demo");
        p.Add("DEFAULT COMPANY=1");
        return std::make_unique<TConexao>(p);
    }
    void Url(const std::string& url) {
        Exec("update TALVO_MAT.INTEGRACAO_API set URL = :u", {{"u", url.empty() ? Variant() : Variant(url)}});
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
    EnvVar timeout("QUIRMAK_WEBHOOK_TIMEOUT", "1.5");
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
        {"timeout", Caso::Plain, {{.status = 200, .body = ok, .delayMs = 6000}}, "",
         "Tempo esgotado (1500 ms) aguardando a resposta de http://127.0.0.1:", -1, {{pendente, 1, "*", "*"}},
         "Integração com pendências"},
        {"self-signed", Caso::Tls, {{.status = 200, .body = ok}}, "", "Falha na verificação TLS de https://127.0.0.1:",
         -1, {{pendente, 1, "*", "*"}}, "Integração com pendências"},
        {"trailing slash", Caso::Plain, {{.status = 200, .body = ok}}, "OK", "", 200,
         {{"Integração Concluida", 0, ok, ok}}, "Integração OK", "/"},
        // The service drops the connection after reading the insert: the call fails and is logged as
        // such; the message is not sent again behind the caller's back (a second request would be accepted).
        {"dropped connection", Caso::Plain, {{.closeWithoutReply = true}, {.status = 200, .body = ok}}, "",
         "Erro de comunicação com http://127.0.0.1:", -1, {{pendente, 1, "*", "*"}}, "Integração com pendências"},
        // ... before reading the insert, or with its answer cut after the headers or half-way: the
        // outcome is unknown, so it is a failure, logged as such, never an "OK" read from half a reply.
        {"dropped before the body", Caso::Plain, {{.closeBeforeRequestBody = true}, {.status = 200, .body = ok}}, "",
         "Erro de comunicação com http://127.0.0.1:", -1, {{pendente, 1, "*", "*"}}, "Integração com pendências"},
        {"answer cut after its headers", Caso::Plain,
         {{.status = 200, .body = ok, .closeAfterHeaders = true}, {.status = 200, .body = ok}}, "",
         "Erro de comunicação com http://127.0.0.1:", -1, {{pendente, 1, "*", "*"}}, "Integração com pendências"},
        {"answer cut half-way", Caso::Plain,
         {{.status = 200, .body = ok, .closeMidBody = true}, {.status = 200, .body = ok}}, "",
         "Erro de comunicação com http://127.0.0.1:", -1, {{pendente, 1, "*", "*"}}, "Integração com pendências"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("delete from TALVO_MAT.INTEGRACAO_LOG");
        Exec("update TALVO_MAT.INTEGRACAO_RECURSO set ULTIMA_MENSAGEM = NULL, PONTEIRO_INTEGRACAO = NULL");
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
            ASSERT_EQ(got.size(), 1u);   // each message once
            EXPECT_EQ(got[0].method, "POST");
            EXPECT_EQ(got[0].path, c.caminho);
            // A peer that stops reading after the headers got what came of the body by then.
            if (!c.respostas[0].closeBeforeRequestBody) EXPECT_EQ(got[0].body, kEnvio);
            // base64 of "api:s3gr3do-da-api" (user and password trimmed).
            EXPECT_EQ(got[0].Header("Authorization"), "Basic YXBpOnMzZ3IzZG8tZGEtYXBp");
        }
    }
}

} // namespace

namespace {

TEST(WebhookTables, LettersAndStatusClasses) {
    struct L {
        std::string letra, metodo, identificador, operacao;
    };
    for (const L& l : std::vector<L>{{"I", "POST", "INCLUSÃO", "insert"},
                                     {"U", "PUT", "ALTERAÇÃO", "update"},
                                     {"G", "", "CONSULTA", "update"},
                                     {"D", "DELETE", "EXCLUSÃO", "delete"},
                                     {"Dx", "DELETE", "EXCLUSÃO", "delete"},
                                     {"i", "", "PATCH", "update"},
                                     {"X", "", "PATCH", "update"},
                                     {"", "", "PATCH", "update"}}) {
        SCOPED_TRACE(l.letra);
        EXPECT_EQ(RetornaMetodo(l.letra), l.metodo);
        EXPECT_EQ(IdentificadorLog(l.letra), l.identificador);
        EXPECT_EQ(RetornaOperacao(l.letra), l.operacao);
    }
    const ClasseStatus ok{"Integração Concluida", "Integração OK", 0};
    const ClasseStatus cliente{"Integração Pendente (Cliente)", "Integração com pendências", 1};
    const ClasseStatus servidor{"Integração Pendente (Servidor)", "Integração com pendências", 1};
    const ClasseStatus recusada{"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
    const ClasseStatus outro{"ERRO DESCONHECIDO", "Integração com pendências", 1};
    for (auto [status, classe] : std::vector<std::pair<int, ClasseStatus>>{
             {0, outro}, {199, outro}, {200, ok}, {299, ok}, {300, cliente}, {404, cliente}, {414, cliente},
             {415, outro}, {499, outro}, {500, servidor}, {511, servidor}, {512, outro}, {10060, outro},
             {10061, recusada}}) {
        EXPECT_EQ(ClassificaStatus(status), classe) << status;
    }
    EXPECT_EQ(RetornaJsonErro("a \"b\""), R"({"errorCode":"404","status":"Erro","message":"a \"b\""})");
}

TEST_F(WebhookClient, WithoutAnAddressNothingIsSentOrLogged) {
    Url("");
    auto cliente = Cliente();
    int status = 7;
    EXPECT_EQ(cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "1", Envio(), status, "I", "N"),
              Erro("URL API não informado."));
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(Log().empty());
    // Only the exact name finds the address.
    LoopbackServer server;
    Url(server.Url());
    EXPECT_EQ(cliente->RequestJson("Velmorin", "I", "produtos", "1", Envio(), status, "I", "N"),
              Erro("URL API não informado."));
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(WebhookClient, ALaterCallResolvesTheEarlierOnesAndMovesTheResourcesPointer) {
    LoopbackServer server;
    Url(server.Url());
    server.Script({.status = 500, .body = "fora do ar"});
    server.Script({.status = 404, .body = "sem rota"});
    server.Script({.status = 200, .body = R"({"status":"OK","message":"gravado"})"});
    auto cliente = Cliente();
    int status = 0;
    EXPECT_EQ(cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "77", Envio(), status, "U", "N"),
              "fora do ar");
    EXPECT_EQ(cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "77", Envio(), status, "U", "N"),
              "sem rota");
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].resolve, 0);
    EXPECT_EQ(log[0].idResolve.AsInteger(), log[1].id);
    EXPECT_EQ(log[1].resolve, 1);
    EXPECT_TRUE(log[1].idResolve.IsNull());
    EXPECT_EQ(UltimaMensagem(), "Integração com pendências");

    EXPECT_EQ(cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "77", Envio(), status, "U", "N"), "OK");
    log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].idResolve.AsInteger(), log[1].id);   // resolved already: left alone
    EXPECT_EQ(log[1].resolve, 0);
    EXPECT_EQ(log[1].idResolve.AsInteger(), log[2].id);
    EXPECT_EQ(log[2].resolve, 0);
    // The success after failures shows the resource as integrated again.
    EXPECT_EQ(UltimaMensagem(), "Integração OK");
}

TEST_F(WebhookClient, OtherKeysAndIdentifiersAreNotResolved) {
    LoopbackServer server;
    Url(server.Url());
    for (int i = 0; i < 3; ++i) server.Script({.status = 500});
    auto cliente = Cliente();
    int status = 0;
    cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "1", Envio(), status, "U", "N");
    cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "2", Envio(), status, "U", "N");
    cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "1", Envio(), status, "I", "N");
    for (const auto& l : Log()) EXPECT_EQ(l.resolve, 1) << l.id;
}

TEST_F(WebhookClient, TheLogIsStampedWithTheServersClock) {
    qk::embedded_db::SetDefaultServerClockOffset(10);  // the server is ten days ahead
    LoopbackServer server;
    Url(server.Url());
    server.Script({.status = 200, .body = R"({"status":"OK","message":"gravado"})"});
    auto cliente = Cliente();
    int status = 0;
    cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "1", Envio(), status, "U", "N");
    const double agora = qk::Now();
    const double hora = Scalar("select timestamp_log from talvo_mat.integracao_log").AsFloat();
    const double ponteiro =
        Scalar("select ponteiro_integracao from talvo_mat.integracao_recurso where id_integracao_recurso = 1")
            .AsFloat();
    EXPECT_NEAR(hora - agora, 10, 0.01);
    EXPECT_NEAR(ponteiro - agora, 10, 0.01);
}

TEST_F(WebhookClient, RepliesAsTheCallerAskedForThem) {
    struct C {
        const char* nome;
        std::string operacao, retorno, resposta;
        std::string resultado, excecao;
        std::string metodo;
    };
    const std::string naoOk = R"({"status":"ok","message":"minúsculo"})";
    const std::string soTexto = R"({"texto":"status e message"})";
    const std::vector<C> casos = {
        {"whole reply", "I", "S", naoOk, naoOk, "", "POST"},
        {"ok in lower case fails", "I", "N", naoOk, "", "minúsculo", "POST"},
        {"names only inside a text", "I", "N", soTexto, soTexto, "", "POST"},
        {"an array is no object", "U", "N", R"(["status","message"])", "",
         "Resposta do WebHooks não é um objeto JSON.", "PUT"},
        {"not json", "D", "N", "status message", "", "Resposta do WebHooks não é um JSON válido.", "DELETE"},
        {"nothing sent", "G", "N", "", "", kJsonForaDoPadrao, ""},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        LoopbackServer server;
        Url(server.Url());
        server.Script({.status = 200, .body = c.resposta});
        auto cliente = Cliente();
        int status = -1;
        std::string resultado, excecao;
        try {
            resultado = cliente->RequestJson("VelmorinWebhooks", c.operacao, "produtos", "5", Envio(), status, "I",
                                             c.retorno);
        } catch (const std::exception& e) {
            excecao = e.what();
        }
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(excecao, c.excecao);
        const auto got = server.Received();
        ASSERT_EQ(got.size(), c.metodo.empty() ? 0u : 1u);
        if (!got.empty()) {
            EXPECT_EQ(got[0].method, c.metodo);
        }
    }
}

TEST_F(WebhookClient, CredentialsStayOffPlainHttpToAnotherHost) {
    Url("http://webhooks.example.invalid/api/");
    auto cliente = Cliente();
    int status = -1;
    std::string excecao;
    try {
        cliente->RequestJson("VelmorinWebhooks", "I", "produtos", "9", Envio(), status, "I", "N");
    } catch (const std::exception& e) {
        excecao = e.what();
    }
    EXPECT_EQ(excecao, "Credenciais não são enviadas sem criptografia (http) para webhooks.example.invalid: use https "
                       "no endereço ou permita com a configuração webhook/allow_plain_http.");
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].situacao, "Integração Pendente (Cliente)");
    EXPECT_EQ(log[0].identificador, "INCLUSÃO");
}

TEST_F(WebhookClient, ResourceLookupsAcceptAnyApiWhoseNameContainsTheGivenOne) {
    Url("https://webhooks.example.com");
    auto cliente = Cliente();
    EXPECT_TRUE(cliente->RecursoHabilitado("Webhooks", "PRODUTOS"));
    EXPECT_FALSE(cliente->RecursoHabilitado("Webhooks", "Produto"));
    EXPECT_EQ(cliente->RetornaNomeServico("velmorin", "familia"), "familias");
    EXPECT_EQ(cliente->RetornaNomeServico("velmorin", "Clientes"), "Clientes");
    Exec("update TALVO_MAT.INTEGRACAO_RECURSO set STORED_PROCEDURE = NULL where ID_INTEGRACAO_RECURSO = 2");
    EXPECT_EQ(cliente->RetornaNomeServico("velmorin", "familia"), "");
    Url("");
    EXPECT_FALSE(cliente->RecursoHabilitado("Webhooks", "Produtos"));
    EXPECT_EQ(cliente->RetornaNomeServico("velmorin", "Produtos"), "Produtos");
}

} // namespace

namespace {

TEST_F(WebhookClient, TimeLimitsAndHttpRulesComeFromTheSettings) {
    QTemporaryDir dir;
    const std::string ca = dir.path().toStdString();
    TestCertificate::Make(ca);
    struct C {
        const char* nome;
        std::optional<QByteArray> connect, total, maximo, plain, caFile;
        int connectMs, totalMs;
        int64_t maxBytes;
        bool allowPlain;
        qsizetype cas;
    };
    const std::vector<C> casos = {
        {"defaults", {}, {}, {}, {}, {}, 10000, 30000, 8 * 1024 * 1024, false, 0},
        {"set", "2.5", "45", "1000", "true", QByteArray::fromStdString(ca + "/loopback_cert.pem"), 2500, 45000, 1000,
         true, 1},
        {"unreadable values keep the defaults", "dez", "-3", "0", "talvez", "", 10000, 30000, 8 * 1024 * 1024, false,
         0},
        {"plain as 1", {}, {}, {}, "1", {}, 10000, 30000, 8 * 1024 * 1024, true, 0},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        EnvVar a("QUIRMAK_WEBHOOK_CONNECT_TIMEOUT", c.connect);
        EnvVar b("QUIRMAK_WEBHOOK_TIMEOUT", c.total);
        EnvVar m("QUIRMAK_WEBHOOK_MAX_REPLY_BYTES", c.maximo);
        EnvVar p("QUIRMAK_WEBHOOK_ALLOW_PLAIN_HTTP", c.plain);
        EnvVar f("QUIRMAK_WEBHOOK_CA_FILE", c.caFile);
        EnvVar ini("QUIRMAK_SETTINGS", QByteArray::fromStdString(ca + "/nenhum.ini"));
        const auto o = Cliente()->OpcoesHttp();
        EXPECT_EQ(o.connectTimeoutMs, c.connectMs);
        EXPECT_EQ(o.totalTimeoutMs, c.totalMs);
        EXPECT_EQ(o.maxReplyBytes, c.maxBytes);
        EXPECT_EQ(o.allowPlainCredentials, c.allowPlain);
        EXPECT_EQ(o.caCertificates.size(), c.cas);
    }
}

TEST_F(WebhookClient, AClientThatCannotConnectRaisesFromItsCreation) {
    qk::db::TStringList p;
    p.Add("SERVER NAME=" + path_ + ".nenhum");
    EXPECT_THROW(TConexao{p}, qk::EDatabaseError);
}

TEST_F(WebhookClient, ATrustedCertificateAuthorityLetsHttpsThrough) {
    QTemporaryDir dir;
    const TestCertificate cert = TestCertificate::Make(dir.path().toStdString());
    EnvVar f("QUIRMAK_WEBHOOK_CA_FILE", QByteArray::fromStdString(dir.path().toStdString() + "/loopback_cert.pem"));
    LoopbackServer server(cert);
    server.Script({.status = 200, .body = R"({"status":"OK","message":"gravado"})"});
    Url(server.Url());
    int status = 0;
    EXPECT_EQ(Cliente()->RequestJson("VelmorinWebhooks", "I", "produtos", "3", Envio(), status, "I", "N"), "OK");
    EXPECT_EQ(status, 200);
}

} // namespace
