// A workstation whose server goes away while it works: the statement that
// was running fails in Portuguese and what it had not committed is not
// there; nothing reconnects by itself; the host asks before a screen opens
// whether to connect again and then sets the new connection up as at the
// start (company, and each library's hand-over rows and role when it loads
// again), or says that it cannot. Both ways of losing the server: the
// session ended by the server (the test server) and the server stopped (a
// cluster of the test's own).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "embedded_db/server_database.h"
#include "host/commands.h"
#include "host/main_window.h"
#include "platform/db/error_texts.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/ui/dialogs.h"
#include "tests/db_postgres/throwaway_cluster.h"
#include "tests/host/host_test_support.h"
#include "tests/libs/libs_test_support.h"

namespace qk::host {
namespace {

using libs::testing::BancoDemo;

const std::string kPergunta = "A conexão com o servidor de banco de dados foi perdida (";
const std::string kNaoConectou = "Não foi possível conectar de novo ao servidor de banco de dados";

class ServidorPerdido : public BancoDemo {
protected:
    void SetUp() override {
        BancoDemo::SetUp();
        qk::ui::ClearShownMessages();
        qk::ui::SetMessageBoxAnswerer([this](const qk::ui::MessageBoxRequest& r) {
            return r.type == qk::ui::TMsgDlgType::mtConfirmation ? resposta_ : int(qk::ui::mrOk);
        });
    }
    void TearDown() override {
        janela_.reset();
        qk::ui::SetMessageBoxAnswerer({});
        qk::ui::ClearShownMessages();
        unsetenv("QUIRMAK_DATABASE_PASSWORD");
        BancoDemo::TearDown();
    }
    std::vector<std::string> Mensagens() {
        std::vector<std::string> m;
        for (const auto& s : qk::ui::ShownMessages()) m.push_back(s.text);
        qk::ui::ClearShownMessages();
        return m;
    }
    // The workstation's window on `endereco`, the supplies screen open and a
    // change in an open transaction when the server goes away.
    void Trabalhando(const std::string& endereco) {
        janela_ = std::make_unique<MainWindow>(OpenHostConnection(endereco, options_), endereco, options_);
        ASSERT_TRUE(janela_->AbreTela("Ex_F_Suprimentos", false));
        ASSERT_NE(janela_->BibliotecaCarregada(kBibliotecaSuprimentos), nullptr);
        db::Connection& c = janela_->Connection();
        sessao_ = c.Session();
        c.StartTransaction();
        c.Execute("UPDATE TALVO_MAT.MATERIAL SET NOME = 'PELA METADE' WHERE CODIGO_MATERIAL = 1001", {});
    }
    // The statement running when the server went away fails in Portuguese;
    // every later one says the same, with no new session behind it.
    void FalhaEmPortugues() {
        db::Connection& c = janela_->Connection();
        const std::string e = ErrorOf(
            [&] { c.Execute("UPDATE TALVO_MAT.MATERIAL SET NOME = 'ATE O FIM' WHERE CODIGO_MATERIAL = 1002", {}); });
        EXPECT_EQ(e.rfind(db::UserErrorSentence(db::DatabaseErrorKind::Connection), 0), 0u) << e;
        EXPECT_TRUE(c.Lost());
        EXPECT_EQ(ErrorOf([&] { c.Query("SELECT 1 FROM DUAL", {})->Next(); }), e);
    }
    static std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // Connected again: set up as at the start, and the change never made.
    void ConectadoDeNovo(db::Connection* antiga) {
        ASSERT_NE(&janela_->Connection(), antiga);
        db::Connection& c = janela_->Connection();
        EXPECT_FALSE(c.Lost());
        auto valor = [&](const char* sql) {
            auto q = c.Query(sql, {});
            EXPECT_TRUE(q->Next());
            return q->Value(0);
        };
        EXPECT_EQ(valor("SELECT TALVO.PKG_TALVO.GET_EMPRESA FROM DUAL").AsInteger(), 1);
        EXPECT_EQ(valor("SELECT USER FROM DUAL").AsString(), options_.user);
        // The library loaded again on the new connection (its hand-over rows
        // read); the session as the lost one was before the change.
        ASSERT_NE(janela_->BibliotecaCarregada(kBibliotecaSuprimentos), nullptr);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TALVO.TALVO_SESSION WHERE NAME LIKE '*BDE*%'").AsInteger(), 0);
        EXPECT_EQ(c.Session().user, sessao_.user);
        EXPECT_EQ(c.Session().role, sessao_.role);
        EXPECT_EQ(c.Session().company, sessao_.company);
        EXPECT_EQ(c.Session().vars, sessao_.vars);
        EXPECT_EQ(valor("SELECT NOME FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL = 1001").AsString(),
                  "CAIXA PAPELAO ONDULADO 40X30X20");
    }

    std::unique_ptr<MainWindow> janela_;
    db::SessionState sessao_;
    int resposta_ = qk::ui::mrNo;
};

TEST_F(ServidorPerdido, SessaoEncerradaPeloServidor) {
    if (!qk::testing::OnServer()) GTEST_SKIP() << "sem servidor de testes (QUIRMAK_TEST_PG)";
    ASSERT_NO_FATAL_FAILURE(Trabalhando(path_));
    auto* servidor = dynamic_cast<db::postgres::PostgresConnection*>(&janela_->Connection());
    ASSERT_NE(servidor, nullptr);
    // Ended from another session of the same role (waiting until it is gone).
    auto outra = db::postgres::PostgresConnection::Open(std::getenv("QUIRMAK_TEST_PG"));
    outra->ExecNative("SELECT pg_terminate_backend(" + std::to_string(servidor->BackendPid()) + ", 10000)");
    FalhaEmPortugues();
    db::Connection* antiga = &janela_->Connection();

    // "No": nothing opens, nothing is closed, still no connection.
    EXPECT_FALSE(janela_->AbreTela("ex_solicitacao_compra_direta", false));
    std::vector<std::string> m = Mensagens();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rfind(kPergunta, 0), 0u) << m[0];
    EXPECT_NE(m[0].find("Conectar de novo?"), std::string::npos) << m[0];
    EXPECT_EQ(&janela_->Connection(), antiga);
    EXPECT_NE(janela_->BibliotecaCarregada(kBibliotecaSuprimentos), nullptr);
    EXPECT_EQ(janela_->BibliotecaCarregada(kBibliotecaCompras), nullptr);

    // "Yes": a new connection, set up again; then the screen opens.
    resposta_ = qk::ui::mrYes;
    EXPECT_TRUE(janela_->AbreTela("Ex_F_Suprimentos", false));
    m = Mensagens();
    ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(m);
    EXPECT_EQ(m[0].rfind(kPergunta, 0), 0u) << m[0];
    ConectadoDeNovo(antiga);
    // Working again: no further question.
    EXPECT_TRUE(janela_->AbreTela("ex_solicitacao_compra_direta", false));
    EXPECT_EQ(Mensagens(), std::vector<std::string>{});
}

TEST_F(ServidorPerdido, ServidorParadoNaoReconectaEDizQueNaoConsegue) {
    db::postgres::testing::ThrowawayCluster cluster;
    if (!cluster.Start()) GTEST_SKIP() << "sem um servidor do próprio teste: " << cluster.Why();
    // The TALVO database as an administrator makes it, then init-db.
    db::postgres::PostgresConnection::Open(cluster.AdminAddress())->ExecNative("CREATE DATABASE qk_host OWNER qk_tls");
    db::postgres::PostgresConnection::Open(cluster.AdminAddress("qk_host"))
        ->ExecNative(embedded_db::ServerAdministratorScript() + ";\nGRANT talvo_user TO qk_tls");
    setenv("QUIRMAK_DATABASE_PASSWORD", db::postgres::testing::ThrowawayCluster::kPassword, 1);
    const std::string endereco = cluster.TlsAddressOf("qk_host");
    const Result init = RunHost({"init-db", endereco});
    ASSERT_EQ(init.code, kExitOk) << init.err;

    ASSERT_NO_FATAL_FAILURE(Trabalhando(endereco));
    ASSERT_TRUE(cluster.Pause());
    FalhaEmPortugues();
    db::Connection* antiga = &janela_->Connection();

    // The server is still away: the host says it cannot, and leaves everything as it was.
    resposta_ = qk::ui::mrYes;
    EXPECT_FALSE(janela_->AbreTela("Ex_F_Suprimentos", false));
    std::vector<std::string> m = Mensagens();
    ASSERT_EQ(m.size(), 2u) << ::testing::PrintToString(m);
    EXPECT_EQ(m[0].rfind(kPergunta, 0), 0u) << m[0];
    EXPECT_EQ(m[1].rfind(kNaoConectou, 0), 0u) << m[1];
    EXPECT_NE(m[1].find("Não foi possível ligar ao servidor de banco de dados"), std::string::npos) << m[1];
    EXPECT_EQ(m[1].find(db::postgres::testing::ThrowawayCluster::kPassword), std::string::npos) << m[1];
    EXPECT_EQ(&janela_->Connection(), antiga);
    EXPECT_NE(janela_->BibliotecaCarregada(kBibliotecaSuprimentos), nullptr);

    // Back: asked again, connected again.
    ASSERT_TRUE(cluster.Resume());
    EXPECT_TRUE(janela_->AbreTela("Ex_F_Suprimentos", false));
    m = Mensagens();
    ASSERT_EQ(m.size(), 1u) << ::testing::PrintToString(m);
    EXPECT_EQ(m[0].rfind(kPergunta, 0), 0u) << m[0];
    ConectadoDeNovo(antiga);
    janela_.reset();
}

} // namespace
} // namespace qk::host
