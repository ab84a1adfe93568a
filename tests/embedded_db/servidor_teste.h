#pragma once
// The TALVO database built on a PostgreSQL server next to a new embedded file,
// for the tests that compare the two.
//
// QUIRMAK_TEST_PG is a libpq connection string (key=value or postgresql://)
// of the test server, for a role that is not a superuser; without it these
// tests are skipped. Where the server has the template quirmak_orafce (an
// empty database where an administrator ran the administrator's script, as
// scripts/pg-test-cluster.sh makes it) the suite works in a clone of it,
// dropped at the end; otherwise in the database QUIRMAK_TEST_PG names, which
// must have orafce. Either way it builds TALVO (dropping first any TALVO left
// there) inside one transaction that it rolls back at the end, and each test
// runs in a savepoint of its own.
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
#include "platform/core/datetime.h"

#if __has_include("platform/db/translator/qk_compat.h")
#include "platform/db/translator/qk_compat.h"
#define QK_TESTE_TEM_QK_COMPAT 1
#endif

namespace qk::embedded::testing {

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
    };

    // `conninfo`, on the database `banco` when given.
    explicit Servidor(const std::string& conninfo, const std::string& banco = {}) : conn_(Conecta(conninfo, banco)) {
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
    static PGconn* Conecta(const std::string& conninfo, const std::string& banco) {
        // The first dbname is read as a whole connection string; a second one replaces its database.
        const char* chaves[] = {"dbname", banco.empty() ? nullptr : "dbname", nullptr};
        const char* valores[] = {conninfo.c_str(), banco.c_str(), nullptr};
        return PQconnectdbParams(chaves, valores, 1);
    }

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
inline std::string ScriptDeCompatibilidade() {
#ifdef QK_TESTE_TEM_QK_COMPAT
    return qk::db::QkCompatSql();
#else
    // Until the translator's qk schema is part of the build: the clock of
    // SYSDATE as the translator defines it (local time to the second plus the
    // session's offset in days).
    return "CREATE SCHEMA IF NOT EXISTS QK;\n"
           "CREATE OR REPLACE FUNCTION QK.SYSDATE() RETURNS TIMESTAMP(0) LANGUAGE SQL STABLE AS $$\n"
           "  SELECT (localtimestamp(0) + COALESCE(NULLIF(current_setting('qk.clock_offset', true), '')::NUMERIC, 0)\n"
           "          * INTERVAL '1 day')::TIMESTAMP(0) $$;";
#endif
}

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
        const char* conninfo = std::getenv("QUIRMAK_TEST_PG");
        if (conninfo == nullptr || *conninfo == 0) return;
        try {
            manutencao_ = std::make_unique<Servidor>(conninfo);
            if (manutencao_->Valor("SELECT count(*) FROM pg_database WHERE datname = 'quirmak_orafce'") == "1") {
                banco_ = "qk_esquema_" + std::to_string(::getpid());
                manutencao_->Exec("DROP DATABASE IF EXISTS " + banco_ + " WITH (FORCE)");
                manutencao_->Exec("CREATE DATABASE " + banco_ + " TEMPLATE quirmak_orafce");
            }
            servidor_ = std::make_unique<Servidor>(conninfo, banco_);
            superusuario_ = servidor_->Valor("SELECT rolsuper FROM pg_roles WHERE rolname = current_user") == "t";
            servidor_->Exec("BEGIN");
            // Whatever TALVO the database holds goes (until the rollback).
            servidor_->Exec(kApagaTalvo);
            InstallServerDatabase([](const std::string& sql) { servidor_->Exec(sql); }, ScriptDeCompatibilidade(),
                                  true);
            servidor_->Exec(std::string(ServerSessionScript()));
            // As the driver sets it on connect.
            servidor_->Exec("SET search_path = talvo, qk, pg_catalog, public");
        } catch (const std::exception& e) {
            falha_ = e.what();
            return;
        }
        pasta_ = std::filesystem::temp_directory_path() / ("qk_servidor_" + std::to_string(::getpid()));
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
        arquivo_ = (pasta_ / "demo.db").string();
        CreateDemoDatabase(arquivo_);
    }
    static void TearDownTestSuite() {
        if (servidor_) {
            try {
                servidor_->Exec("ROLLBACK");
            } catch (const std::exception&) {
            }
        }
        servidor_.reset();
        if (manutencao_ && !banco_.empty()) {
            try {
                manutencao_->Exec("DROP DATABASE IF EXISTS " + banco_ + " WITH (FORCE)");
            } catch (const std::exception&) {
            }
        }
        manutencao_.reset();
        std::error_code ec;
        if (!pasta_.empty()) std::filesystem::remove_all(pasta_, ec);
    }

protected:
    void SetUp() override {
        if (!servidor_ && falha_.empty())
            GTEST_SKIP() << "QUIRMAK_TEST_PG não está definido: sem servidor PostgreSQL para comparar com o arquivo "
                            "embutido (ex.: QUIRMAK_TEST_PG='host=/tmp/pg dbname=quirmak').";
        ASSERT_TRUE(falha_.empty()) << "o banco TALVO não foi criado no servidor: " << falha_;
        servidor_->Exec("SAVEPOINT teste");
    }
    void TearDown() override {
        if (servidor_ && falha_.empty()) servidor_->Exec("ROLLBACK TO SAVEPOINT teste");
    }

    Servidor& Pg() { return *servidor_; }
    // A new connection to the embedded demo file (its changes are the test's
    // to undo: the tests open a transaction and roll it back).
    std::unique_ptr<db::SqliteConnection> Embutido() { return OpenTalvoDatabase(arquivo_); }

    static inline std::unique_ptr<Servidor> manutencao_;   // where the clone is made and dropped
    static inline std::string banco_;                        // the clone, if any
    static inline std::unique_ptr<Servidor> servidor_;
    static inline bool superusuario_ = false;
    static inline std::string falha_;
    static inline std::filesystem::path pasta_;
    static inline std::string arquivo_;
};

} // namespace qk::embedded::testing
