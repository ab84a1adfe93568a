// On a cluster of the test's own: TLS with verify-full, the password from the
// host or from libpq's password file (never shown), and a lost server.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <optional>

#include "platform/core/errors.h"
#include "platform/db/error_texts.h"
#include "tests/db_postgres/server_fixture.h"
#include "tests/db_postgres/throwaway_cluster.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::postgres;
using namespace qk::db::postgres::testing;

namespace {

// Sets (or removes) an environment variable for one scope.
class Env {
public:
    // Copies the old value into old_ before setenv runs, because a later setenv may invalidate the
    // pointer getenv returned. A null value removes the variable.
    Env(const char* name, const char* value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Env() {
        // An empty old_ means the variable did not exist, so it is removed. One that was set to ""
        // holds an empty string and is set back to that.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Holds the pointer and not a copy, so the name must outlive this object; the callers here
    // pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// One cluster serves the whole suite, so what a test leaves on the server or in its directory is
// still there for the next. The two Env members are made anew for each test and put the
// environment back after it.
class OwnCluster : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cluster_ = new ThrowawayCluster();
        if (!cluster_->Start()) {
            // The reason is copied out before the cluster is deleted. The null pointer then tells
            // SetUp to skip.
            why_ = cluster_->Why();
            delete cluster_;
            cluster_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete cluster_;
        cluster_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, which is why the tests use cluster_
        // without checking it.
        if (!cluster_) GTEST_SKIP() << "no cluster of the test's own: " << why_;
    }
    static PostgresOptions WithPassword(const char* password = ThrowawayCluster::kPassword) {
        PostgresOptions o;
        o.password = password;
        return o;
    }
    static std::string Refusal(const std::string& address, const PostgresOptions& o) {
        return ErrorOf([&] { PostgresConnection::Open(address, o); });
    }

    // No password from the surroundings.
    Env noPassword_{"PGPASSWORD", nullptr};
    // Removing PGPASSFILE would not be enough: libpq would then read the default password file in
    // the user's home directory. A path that does not exist leaves it none.
    Env noPassFile_{"PGPASSFILE", "/nonexistent/qk-no-passfile"};
    static ThrowawayCluster* cluster_;
    static std::string why_;
};
ThrowawayCluster* OwnCluster::cluster_ = nullptr;
std::string OwnCluster::why_;

TEST_F(OwnCluster, TlsWithVerifyFullByNameAndByAddress) {
    // verify-full also compares the host with the names in the certificate, so the server's
    // certificate has to cover the name and the IP address alike.
    for (const char* host : {"localhost", "127.0.0.1"}) {
        auto c = PostgresConnection::Open(cluster_->TlsAddress(host), WithPassword());
        // The server is asked about this very session, which proves the connection in use is
        // encrypted, not merely that TLS was requested.
        EXPECT_EQ(Scalar(*c, "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").AsInteger(), 1) << host;
    }
    // As a URI too.
    auto c = PostgresConnection::Open("postgresql://qk_tls@localhost:" + std::to_string(cluster_->Port()) +
                                          "/qk_tls?sslmode=verify-full&sslrootcert=" + cluster_->Dir() + "/ca.crt",
                                      WithPassword());
    EXPECT_EQ(Scalar(*c, "SELECT 1").AsInteger(), 1);
}

TEST_F(OwnCluster, AWrongAuthorityOrHostNameIsRefusedInPortuguese) {
    const std::string refused = "O certificado do servidor não foi aceito";
    // Each address breaks one half of verify-full: the first trusts another authority for the
    // right host, the second the right authority for a host the certificate does not name.
    for (const auto& address : {cluster_->TlsAddress("localhost", "other.crt"), cluster_->TlsAddress("outro.nome.invalid")}) {
        const std::string e = Refusal(address, WithPassword());
        EXPECT_NE(e.find("Não foi possível ligar ao servidor de banco de dados"), std::string::npos) << e;
        EXPECT_NE(e.find(refused), std::string::npos) << e;
        EXPECT_EQ(e.find(ThrowawayCluster::kPassword), std::string::npos) << e;
    }
}

TEST_F(OwnCluster, ThePasswordFromTheHostOrThePasswordFileAndNeverShown) {
    const std::string address = cluster_->TlsAddress("localhost");
    // Wrong, then missing.
    std::string e = Refusal(address, WithPassword("senha-errada"));
    EXPECT_NE(e.find("O servidor recusou o usuário ou a senha"), std::string::npos) << e;
    EXPECT_EQ(e.find("senha-errada"), std::string::npos) << e;
    // Default options carry no password and the fixture's Env members close the other two sources,
    // so the server's request goes unanswered.
    e = Refusal(address, PostgresOptions{});
    EXPECT_NE(e.find("O servidor pede uma senha e nenhuma foi dada"), std::string::npos) << e;
    // From libpq's password file.
    const std::string passFile = cluster_->Dir() + "/pgpass";
    // The fields are host, port, database, user and password, with * matching any host or port.
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. The chmod is needed because libpq ignores a password file that group or others can
    // access.
    std::ofstream(passFile) << "*:*:qk_tls:qk_tls:" << ThrowawayCluster::kPassword << "\n";
    ::chmod(passFile.c_str(), 0600);
    {
        // Covers the fixture's PGPASSFILE for this block only. Afterwards the path that does not
        // exist is back, so the next connection can get its password from the address alone.
        Env env("PGPASSFILE", passFile.c_str());
        auto c = PostgresConnection::Open(address, PostgresOptions{});
        EXPECT_EQ(Scalar(*c, "SELECT session_user").AsString(), "qk_tls");
    }
    // Written in the address: used, and never shown.
    auto c = PostgresConnection::Open(address + " password=" + ThrowawayCluster::kPassword, PostgresOptions{});
    EXPECT_EQ(c->Describe().find(ThrowawayCluster::kPassword), std::string::npos) << c->Describe();
    EXPECT_EQ(c->Describe(), "host=localhost hostaddr=127.0.0.1 port=" + std::to_string(cluster_->Port()) +
                                 " dbname=qk_tls user=qk_tls");
}

TEST_F(OwnCluster, ALostServerFailsInPortugueseAndNothingReconnects) {
    auto admin = PostgresConnection::Open(cluster_->AdminAddress());
    auto c = PostgresConnection::Open(cluster_->TlsAddress("localhost"), WithPassword());
    // There must be enough rows for the cursor to have some left on the server when the session
    // ends; otherwise its loop below would finish without an error.
    c->ExecNative("CREATE TABLE IF NOT EXISTS public.l (x integer); INSERT INTO public.l SELECT generate_series(1, 2000)");
    auto cur = c->Query("SELECT x FROM public.l", {});
    ASSERT_TRUE(cur->Next());
    c->StartTransaction();
    // Left uncommitted on purpose: the last check looks for negative values.
    c->Execute("INSERT INTO public.l VALUES (-1)", {});
    // Ended from another connection (waiting until its process is gone).
    EXPECT_EQ(Scalar(*admin, "SELECT pg_terminate_backend(CAST(:p AS INTEGER), 10000)", {{"p", Variant(c->BackendPid())}})
                  .AsInteger(),
              1);
    std::string e = ErrorOf([&] { c->Execute("INSERT INTO public.l VALUES (-2)", {}); });
    // rfind with position 0 matches only at the start, so the message has to begin with the
    // sentence for the user.
    EXPECT_EQ(e.rfind(UserErrorSentence(DatabaseErrorKind::Connection), 0), 0u) << e;
    EXPECT_NE(e.find("Detalhe técnico: host=localhost hostaddr=127.0.0.1"), std::string::npos) << e;
    EXPECT_EQ(e.find(ThrowawayCluster::kPassword), std::string::npos) << e;
    // Every later call says the same, without a new connection behind the caller's back.
    EXPECT_EQ(ErrorOf([&] { Scalar(*c, "SELECT 1"); }), e);
    // A commit that passed quietly here would let the caller believe the -1 had been saved.
    EXPECT_EQ(ErrorOf([&] { c->Commit(); }), e);
    EXPECT_EQ(ErrorOf([&] { while (cur->Next()) {} }), e);
    // A driver that had reconnected during the calls above would show up here as a session of
    // qk_tls.
    EXPECT_EQ(Scalar(*admin, "SELECT COUNT(*) FROM pg_stat_activity WHERE usename = 'qk_tls'").AsInteger(), 0);
    // What was not committed is gone.
    auto again = PostgresConnection::Open(cluster_->TlsAddress("localhost"), WithPassword());
    EXPECT_EQ(Scalar(*again, "SELECT COUNT(*) FROM public.l WHERE x < 0").AsInteger(), 0);
}

} // namespace
