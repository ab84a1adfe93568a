#pragma once
// A small schema on an in-memory SQLite database, reached through a named
// database "Data_Base" that adopts the connection.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace qk::db::test {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = SqliteConnection::Open(":memory:");
        conn->ExecNative(
            "CREATE TABLE ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(10), PRECO NUMBER(12,2), QTD NUMBER,"
            " DATA DATE, OBS CLOB, FOTO BLOB)");
        // 45358 = 07/03/2024: 01/01/2024 is day 45292, plus 31 (January), 29 (February) and 6.
        conn->ExecNative(
            "INSERT INTO ITEM VALUES (1, 'PARAFUSO', 12.5, 100, 45358, 'obs um', X'0102');"
            "INSERT INTO ITEM VALUES (2, 'PORCA', 0.75, NULL, 45358.5, NULL, NULL);"
            "INSERT INTO ITEM VALUES (3, 'arruela', 1234.5, 7, NULL, NULL, NULL);");
        db = std::make_unique<TDatabase>(&session);
        db->SetDatabaseName("Data_Base");
        db->SetHandle(conn.get());
    }

    void TearDown() override
    {
        db.reset();
        conn.reset();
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

    std::unique_ptr<SqliteConnection> conn;
    TSession session;
    std::unique_ptr<TDatabase> db;
};

} // namespace qk::db::test
