#pragma once
// A PostgreSQL server for tests that run translated statements through libpq
// itself: QUIRMAK_TEST_PG names it (a libpq conninfo of a database with orafce
// where the test may create schemas). The compatibility schema `qk` and
// TALVO's one-row DUAL (what SELECT ... FROM DUAL reads) are made on
// connecting, whatever test came first, and the session gets the search path
// the driver sets.
//
//   std::string why;
//   auto pg = PgTestServer::Connect(why);
//   if (!pg) GTEST_SKIP() << why;
//   auto r = pg->Run("SELECT qk.div($1, 2)", {{"7", 1700}});
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/db/translator/qk_compat.h"

struct PgTestServer {
    struct Param {
        std::optional<std::string> text;   // nullopt: NULL
        Oid type = 0;                      // 0 unknown, 1700 numeric, 1114 timestamp
    };
    struct Result {
        bool ok = false;
        std::string sqlstate, message;
        std::vector<std::string> columns;
        std::vector<Oid> types;
        std::vector<std::vector<std::optional<std::string>>> rows;
    };

    PGconn* conn = nullptr;
    ~PgTestServer() {
        if (conn) PQfinish(conn);
    }

    static std::unique_ptr<PgTestServer> Connect(std::string& why) {
        const char* info = std::getenv("QUIRMAK_TEST_PG");
        if (!info || !*info) {
            why = "QUIRMAK_TEST_PG is not set: no PostgreSQL server to run the statements on";
            return nullptr;
        }
        auto s = std::make_unique<PgTestServer>();
        s->conn = PQconnectdb(info);
        if (PQstatus(s->conn) != CONNECTION_OK) {
            why = std::string("cannot connect to QUIRMAK_TEST_PG: ") + PQerrorMessage(s->conn);
            return nullptr;
        }
        s->Run("SET client_min_messages = warning");
        Result r = s->Run("SELECT 1 FROM pg_extension WHERE extname = 'orafce'");
        if (!r.ok || r.rows.empty()) {
            why = "the database of QUIRMAK_TEST_PG has no orafce (CREATE EXTENSION orafce as a superuser)";
            return nullptr;
        }
        // Installing qk while another test process does the same may meet a
        // concurrent update of the same function: one lock serialises it.
        s->Exec("SELECT pg_advisory_lock(7012345)");
        r = s->Run(qk::db::translator::QkCompatSql());
        if (r.ok)
            r = s->Run("CREATE SCHEMA IF NOT EXISTS talvo; "
                       "DO $$ BEGIN IF to_regclass('talvo.dual') IS NULL THEN "
                       "CREATE TABLE talvo.dual (dummy varchar(1)); INSERT INTO talvo.dual VALUES ('X'); END IF; END $$");
        s->Exec("SELECT pg_advisory_unlock(7012345)");
        if (!r.ok) {
            why = "preparing the database of QUIRMAK_TEST_PG (qk_compat.sql, talvo.dual) failed: " + r.message;
            return nullptr;
        }
        s->Exec("SET search_path = talvo, qk, pg_catalog, public");
        return s;
    }

    // Runs a statement (several, without parameters); the result of the last.
    Result Run(const std::string& sql, const std::vector<Param>& params = {}) {
        std::vector<const char*> values;
        std::vector<Oid> types;
        for (const auto& p : params) {
            values.push_back(p.text ? p.text->c_str() : nullptr);
            types.push_back(p.type);
        }
        PGresult* res = params.empty() ? PQexec(conn, sql.c_str())
                                       : PQexecParams(conn, sql.c_str(), int(params.size()), types.data(),
                                                      values.data(), nullptr, nullptr, 0);
        return Take(res);
    }

    Result Prepare(const std::string& sql, const std::vector<Oid>& types = {}) {
        return Take(PQprepare(conn, "", sql.c_str(), int(types.size()), types.empty() ? nullptr : types.data()));
    }

    void Exec(const std::string& sql) {
        Result r = Run(sql);
        if (!r.ok) throw std::runtime_error(sql + ": " + r.message);
    }

private:
    static Result Take(PGresult* res) {
        Result r;
        ExecStatusType st = PQresultStatus(res);
        r.ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
        if (!r.ok) {
            const char* s = PQresultErrorField(res, PG_DIAG_SQLSTATE);
            const char* m = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
            r.sqlstate = s ? s : "";
            r.message = m ? m : PQresultErrorMessage(res);
        } else if (st == PGRES_TUPLES_OK) {
            for (int c = 0; c < PQnfields(res); ++c) {
                r.columns.push_back(PQfname(res, c));
                r.types.push_back(PQftype(res, c));
            }
            for (int i = 0; i < PQntuples(res); ++i) {
                std::vector<std::optional<std::string>> row;
                for (int c = 0; c < PQnfields(res); ++c)
                    row.push_back(PQgetisnull(res, i, c) ? std::nullopt : std::optional<std::string>(PQgetvalue(res, i, c)));
                r.rows.push_back(std::move(row));
            }
        }
        PQclear(res);
        return r;
    }
};
