#pragma once
// A small schema reached through a named database "Data_Base" that adopts the
// connection: on an in-memory SQLite database, or, on the test server
// (QUIRMAK_TEST_PG), in a database of the test's own.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "platform/db/database.h"
#include "platform/db/postgres/postgres_connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "tests/support/native_sql.h"
#include "tests/support/test_server.h"

namespace qk::db::testing {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qk::testing::OnServer()) {
            server_ = std::make_unique<qk::testing::ServerDatabaseClone>();
            conn = postgres::PostgresConnection::Open(server_->Address());
        } else {
            conn = sqlite::SqliteConnection::Open(":memory:");
        }
        // 45358 = 07/03/2024: 01/01/2024 is day 45292, plus 31 (January), 29 (February) and 6.
        Native({"CREATE TABLE ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(10), PRECO NUMBER(12,2), QTD NUMBER,"
                " DATA DATE, OBS CLOB, FOTO BLOB);"
                "INSERT INTO ITEM VALUES (1, 'PARAFUSO', 12.5, 100, 45358, 'obs um', X'0102');"
                "INSERT INTO ITEM VALUES (2, 'PORCA', 0.75, NULL, 45358.5, NULL, NULL);"
                "INSERT INTO ITEM VALUES (3, 'arruela', 1234.5, 7, NULL, NULL, NULL);",
                "CREATE TABLE public.item (id numeric(10) CONSTRAINT pk_item PRIMARY KEY, nome text, preco numeric(12,2),"
                " qtd numeric, data timestamp(0), obs text, foto bytea);" +
                    Comments("public.item", {{"id", "NUMBER(10)"}, {"nome", "VARCHAR2(10)"}, {"preco", "NUMBER(12,2)"},
                                            {"qtd", "NUMBER"}, {"data", "DATE"}, {"obs", "CLOB"}, {"foto", "BLOB"}}) +
                    "INSERT INTO public.item VALUES (1, 'PARAFUSO', 12.5, 100, '2024-03-07 00:00:00', 'obs um', '\\x0102');"
                    "INSERT INTO public.item VALUES (2, 'PORCA', 0.75, NULL, '2024-03-07 12:00:00', NULL, NULL);"
                    "INSERT INTO public.item VALUES (3, 'arruela', 1234.5, 7, NULL, NULL, NULL);"});
        db = std::make_unique<TDatabase>(&session);
        db->SetDatabaseName("Data_Base");
        db->SetHandle(conn.get());
    }

    void TearDown() override
    {
        db.reset();
        conn.reset();
        server_.reset();
    }

    // Set-up SQL as each database takes it, on the test's connection.
    void Native(const qk::testing::NativeSql& sql) { qk::testing::RunNative(*conn, server_ ? server_->Address() : "", sql); }
    // A table NUM (N NUMBER) with the rows 1 … n.
    void Numeros(int n)
    {
        const std::string ate = std::to_string(n);
        Native({"CREATE TABLE NUM (N NUMBER);"
                "WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < " + ate + ")"
                " INSERT INTO NUM SELECT X FROM C",
                "CREATE TABLE public.num (n numeric);" + Comments("public.num", {{"n", "NUMBER"}}) +
                    "INSERT INTO public.num SELECT generate_series(1, " + ate + ")"});
    }
    // The Oracle types of a server table's columns, as its comments.
    static std::string Comments(const std::string& table, const std::vector<std::pair<std::string, std::string>>& types)
    {
        std::string out;
        for (const auto& [column, type] : types)
            out += "COMMENT ON COLUMN " + table + "." + column + " IS '" + type + "';";
        return out;
    }

    std::unique_ptr<TQuery> NewQuery(const std::string& sql, const std::string& dbName = "data_base")
    {
        auto q = std::make_unique<TQuery>();
        q->Session = &session;
        q->DatabaseName = dbName;
        q->SQL().SetText(sql);
        return q;
    }

    // A value read straight from the connection, bypassing the dataset layer.
    Variant Scalar(const std::string& sql)
    {
        auto c = conn->Query(sql, {});
        if (!c->Next())
            return Variant();
        return c->Value(0);
    }

    std::unique_ptr<qk::testing::ServerDatabaseClone> server_;
    std::unique_ptr<Connection> conn;
    TSession session;
    std::unique_ptr<TDatabase> db;
};

} // namespace qk::db::testing
