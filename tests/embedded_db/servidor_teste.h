#pragma once
// The TALVO database built on a PostgreSQL server next to a new embedded file,
// for the tests that compare the two.
//
// On the test server (QUIRMAK_TEST_PG, see tests/support/test_server.h; without
// it these tests are skipped) the suite clones quirmak_orafce, the empty
// database where an administrator ran the administrator's script, and installs
// TALVO with the demo data there (InstallServerDatabase), as init-db does. The
// catalogue is read through a libpq connection of the test's own, in a
// transaction that each test rolls back; the routines are called through the
// system's server connection (OpenTalvoConnection), as on the embedded file.
// The role must not be a superuser.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "embedded_db/server_database.h"
#include "embedded_db/talvo_database.h"
#include "tests/support/test_dir.h"
#include "tests/support/test_server.h"
#include "platform/core/datetime.h"

#include "platform/db/translator/qk_compat.h"

namespace qk::embedded_db::testing {

// Type numbers of the server's results and parameters.
constexpr Oid kOidNumeric = 1700;
constexpr Oid kOidTimestamp = 1114;
constexpr Oid kOidVoid = 2278;

// One libpq connection, spoken to as the driver speaks: parameters as text of
// unknown type (dates as timestamp), results as text.
class Servidor {
public:
    struct Resultado {
        std::vector<std::string> colunas;
        std::vector<Oid> tipos;
        std::vector<std::vector<std::optional<std::string>>> linhas;
        std::string erro;   // the server's message; empty on success
        // The error's SQLSTATE and what it names (empty when it names nothing).
        std::string estado, esquema, tabela, coluna, restricao;
    };

    explicit Servidor(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK)
            throw std::runtime_error(std::string("não foi possível conectar ao servidor de teste: ") +
                                     PQerrorMessage(conn_));
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    }
    ~Servidor() { PQfinish(conn_); }
    Servidor(const Servidor&) = delete;
    Servidor& operator=(const Servidor&) = delete;

    Resultado Consulta(const std::string& sql, const std::vector<std::optional<std::string>>& params = {},
                       const std::vector<Oid>& tipos = {}) {
        std::vector<const char*> valores;
        for (const auto& p : params) valores.push_back(p ? p->c_str() : nullptr);
        std::vector<Oid> oids = tipos;
        oids.resize(params.size(), 0);
        PGresult* r = PQexecParams(conn_, sql.c_str(), int(params.size()), oids.data(), valores.data(), nullptr,
                                   nullptr, 0);
        Resultado out;
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            out.erro = m ? m : PQerrorMessage(conn_);
            if (out.erro.empty()) out.erro = "erro";
            auto campo = [&](int c) {
                const char* v = PQresultErrorField(r, c);
                return std::string(v ? v : "");
            };
            out.estado = campo(PG_DIAG_SQLSTATE);
            out.esquema = campo(PG_DIAG_SCHEMA_NAME);
            out.tabela = campo(PG_DIAG_TABLE_NAME);
            out.coluna = campo(PG_DIAG_COLUMN_NAME);
            out.restricao = campo(PG_DIAG_CONSTRAINT_NAME);
        }
        for (int c = 0; c < PQnfields(r); ++c) {
            out.colunas.emplace_back(PQfname(r, c));
            out.tipos.push_back(PQftype(r, c));
        }
        for (int i = 0; i < PQntuples(r); ++i) {
            std::vector<std::optional<std::string>> linha;
            for (int c = 0; c < PQnfields(r); ++c)
                linha.push_back(PQgetisnull(r, i, c) ? std::nullopt : std::optional<std::string>(PQgetvalue(r, i, c)));
            out.linhas.push_back(std::move(linha));
        }
        PQclear(r);
        return out;
    }

    // Runs statements as they are (several allowed); raises on an error.
    void Exec(const std::string& sql) {
        PGresult* r = PQexec(conn_, sql.c_str());
        const ExecStatusType st = PQresultStatus(r);
        std::string erro;
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK && st != PGRES_EMPTY_QUERY) {
            const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            erro = m ? m : PQerrorMessage(conn_);
        }
        PQclear(r);
        if (!erro.empty()) throw std::runtime_error(erro);
    }

    // First column of the first row ("" without a row; raises on an error).
    std::string Valor(const std::string& sql) {
        Resultado r = Consulta(sql);
        if (!r.erro.empty()) throw std::runtime_error(r.erro + " em: " + sql);
        return r.linhas.empty() || !r.linhas[0][0] ? std::string() : *r.linhas[0][0];
    }

private:
    PGconn* conn_;
};

// Values as both databases can write them: a number in its shortest form to
// `digitos` significant digits (the server computes in decimal, the embedded
// file in binary), a date to the second.
inline std::string Numero(double v, int digitos = 15) {
    if (std::fabs(v) < 1e-12) v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digitos, v);
    return buf;
}
inline std::string Data(TDateTime d) {
    int a, m, dia, h, mi, se, ms;
    d = std::round(d * 86400.0) / 86400.0;
    DecodeDate(d, a, m, dia);
    DecodeTime(d + 1e-9, h, mi, se, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", a, m, dia, h, mi, se);
    return buf;
}
inline std::string Maiusculas(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The translator's compatibility schema (qk): what the TALVO steps call (the
// server clock) and what the translated statements call.
inline std::string ScriptDeCompatibilidade() { return qk::db::translator::QkCompatSql(); }

// Drops the TALVO and qk schemas of the database, if any.
inline constexpr const char* kApagaTalvo =
    "DO $$ DECLARE s TEXT; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
    "WHERE nspname = 'qk' OR nspname ~ '^talvo(_[a-z]+)?$' LOOP "
    "EXECUTE format('DROP SCHEMA %I CASCADE', s); END LOOP; END $$";

// Builds TALVO (with the demo data) on the server and a new demo embedded
// file, once for the suite.
class ServidorTalvoTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        if (!qk::testing::OnServer()) return;
        try {
            clone_ = std::make_unique<qk::testing::ServerDatabaseClone>(qk::testing::kOrafceTemplate);
            servidor_ = std::make_unique<Servidor>(clone_->Address());
            superusuario_ = servidor_->Valor("SELECT rolsuper FROM pg_roles WHERE rolname = current_user") == "t";
            servidor_->Exec("BEGIN");
            InstallServerDatabase([](const std::string& sql) { servidor_->Exec(sql); }, ScriptDeCompatibilidade(),
                                  true);
            servidor_->Exec("COMMIT");
            // The session tables and search path of this connection, as the driver sets them on connect.
            servidor_->Exec(std::string(ServerSessionScript()));
            servidor_->Exec("SET search_path = talvo, qk, pg_catalog, public");
        } catch (const std::exception& e) {
            falha_ = e.what();
            return;
        }
        pasta_ = std::make_unique<qk::testing::TestDir>("qk_servidor");
        arquivo_ = pasta_->File("demo.db");
        CreateDemoDatabase(arquivo_);
    }
    static void TearDownTestSuite() {
        servidor_.reset();
        clone_.reset();
        pasta_.reset();
    }

protected:
    void SetUp() override {
        if (!qk::testing::OnServer())
            GTEST_SKIP() << "QUIRMAK_TEST_PG não está definido: sem servidor PostgreSQL para comparar com o arquivo "
                            "embutido (scripts/pg-test-cluster.sh o prepara).";
        ASSERT_TRUE(falha_.empty()) << "o banco TALVO não foi criado no servidor: " << falha_;
        servidor_->Exec("BEGIN");
    }
    void TearDown() override {
        if (servidor_ && falha_.empty()) servidor_->Exec("ROLLBACK");
    }

    // The test's libpq connection (in the test's transaction).
    Servidor& Pg() { return *servidor_; }
    // A new connection to the embedded demo file.
    std::unique_ptr<db::sqlite::SqliteConnection> Embutido() { return OpenTalvoDatabase(arquivo_); }
    // A new connection of the system to the server's database.
    std::unique_ptr<db::Connection> NoServidor() { return OpenTalvoConnection(clone_->Address()); }

    static inline std::unique_ptr<qk::testing::ServerDatabaseClone> clone_;
    static inline std::unique_ptr<Servidor> servidor_;
    static inline bool superusuario_ = false;
    static inline std::string falha_;
    static inline std::unique_ptr<qk::testing::TestDir> pasta_;
    static inline std::string arquivo_;
};

} // namespace qk::embedded_db::testing
