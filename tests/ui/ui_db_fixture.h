/*
 * Gives each test a fresh database, application and form, and records what would otherwise reach
 * the user. SetUp builds from the bottom up: the connection and its rows, the named database on
 * that connection, then the application with its form. TearDown releases them in reverse, since
 * the upper layers hold plain pointers to the lower ones. Queries find their data through the
 * session and the database name, and the second fixture adds one that is already open.
 */
#pragma once
// A small material table on an in-memory SQLite database, reached through a
// named database "Data_Base", for the data-aware controls and grids.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace qk::ui::testing {

class UiDbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        conn = db::sqlite::SqliteConnection::Open(":memory:");
        conn->ExecNative(
            "CREATE TABLE MATERIAL (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20), ATIVO VARCHAR2(1),"
            " DATA DATE, TIPO VARCHAR2(1), UNIDADE VARCHAR2(3), OBS VARCHAR2(200), SEL NUMBER(1))");
        // 45358 = 07/03/2024 (01/01/2024 is day 45292; + 31 + 29 + 6).
        conn->ExecNative(
            "INSERT INTO MATERIAL VALUES (10, 'PARAFUSO', 'S', 45358, 'M', 'UN', 'aço', 0);"
            "INSERT INTO MATERIAL VALUES (20, 'ARRUELA', 'N', NULL, 'S', 'KG', NULL, 0);"
            "INSERT INTO MATERIAL VALUES (30, 'PORCA', 'S', 45292, 'M', 'UN', NULL, 0);"
            "INSERT INTO MATERIAL VALUES (40, 'BROCA', NULL, NULL, 'M', 'CX', NULL, 0);");
        // The codes match MATERIAL.UNIDADE, so a lookup from material 20 goes through 'KG' to
        // 'QUILOGRAMA'.
        conn->ExecNative(
            "CREATE TABLE UNIDADE (CODIGO VARCHAR2(3), DESCRICAO VARCHAR2(30));"
            "INSERT INTO UNIDADE VALUES ('UN', 'UNIDADE');"
            "INSERT INTO UNIDADE VALUES ('KG', 'QUILOGRAMA');"
            "INSERT INTO UNIDADE VALUES ('CX', 'CAIXA');");
        database = std::make_unique<db::TDatabase>(&session);
        database->SetDatabaseName("Data_Base");
        // Only the pointer is handed over; conn stays the owner and must outlive the database.
        database->SetHandle(conn.get());
        app = std::make_unique<TApplication>("teste");
        app->SetOnException([this](const std::exception& e) { errors.push_back(e.what()); });
        form = app->CreateForm<TForm>(app.get());
        // No real box may wait for a click in a test.
        SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            // The text is kept for the test to check, and mrOk is returned as if the user had
            // accepted.
            boxes.push_back(r.text);
            return int(mrOk);
        });
    }

    void TearDown() override {
        // The answerer captures this fixture, so it is removed before the fixture goes away.
        SetMessageBoxAnswerer({});
        app.reset();
        database.reset();
        conn.reset();
    }

    // The query comes back closed and belongs to the caller. It works only after SetUp, which
    // registers the name it refers to.
    std::unique_ptr<db::TQuery> NewQuery(const std::string& sql) {
        auto q = std::make_unique<db::TQuery>();
        q->Session = &session;
        q->DatabaseName = "Data_Base";
        q->SQL().SetText(sql);
        return q;
    }

    std::unique_ptr<db::sqlite::SqliteConnection> conn;
    db::TSession session;
    std::unique_ptr<db::TDatabase> database;
    std::unique_ptr<TApplication> app;
    // Created with the application as its owner; the fixture never deletes it, and the pointer
    // must not be used after TearDown resets app.
    TForm* form = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> boxes;
};

// The fixture with one query over it, open, and a data source on the query.
class UiDbQueryFixture : public UiDbFixture {
protected:
    // The SQL is only stored here, because the database does not exist until SetUp runs.
    explicit UiDbQueryFixture(std::string sql) : sql_(std::move(sql)) {}
    void SetUp() override {
        UiDbFixture::SetUp();
        q = NewQuery(sql_);
        // Attached before Open, so the data source is already in place when the query opens.
        ds = std::make_unique<db::TDataSource>(q.get());
        q->Open();
    }
    void TearDown() override {
        // The data source points to the query, and the query needs the session's database, so they
        // go in this order and before the base fixture's parts.
        ds.reset();
        q.reset();
        UiDbFixture::TearDown();
    }
    std::unique_ptr<db::TQuery> q;
    std::unique_ptr<db::TDataSource> ds;

private:
    std::string sql_;
};

} // namespace qk::ui::testing
