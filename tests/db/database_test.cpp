// Named databases: the registry, adopting a host connection, opening an own
// connection from the parameters, transactions and savepoints.
#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>
#include "platform/core/errors.h"
#include "tests/db/db_fixture.h"
#include "tests/support/test_dir.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::sqlite;
using qk::db::testing::DbFixture;

namespace {

// Database files in a folder of the test program's own, removed (with the
// files each database keeps beside it) when the program ends.
std::string TempDbPath(const std::string& tag)
{
    // The tests share one folder, so each needs a tag of its own: "own" becomes own.db there.
    static qk::testing::TestDir dir("qk_db");
    return dir.File(tag + ".db");
}

// Opens the file named by "SERVER NAME".
struct FileFactory {
    int opened = 0;
    std::string lastPassword;
    // The installed function keeps a pointer to this object, which must therefore outlive every
    // connection opened through it. The destructor takes the function out again.
    void Install()
    {
        SetConnectionFactory([this](const std::vector<std::string>& params, const std::string& password) {
            TStringList l;
            for (const auto& s : params)
                l.Add(s);
            ++opened;
            lastPassword = password;
            // The list looks up the value after "SERVER NAME=". The caller becomes the owner of
            // the new connection.
            return std::unique_ptr<Connection>(SqliteConnection::Open(l.Values("SERVER NAME")));
        });
    }
    ~FileFactory() { SetConnectionFactory(nullptr); }
};

} // namespace

TEST_F(DbFixture, DatabaseNamesCompareWithoutRegardToCase)
{
    EXPECT_EQ(session.FindDatabase("DATA_BASE"), db.get());
    EXPECT_EQ(session.FindDatabase("data_base"), db.get());
    EXPECT_EQ(session.FindDatabase("Data_base"), db.get());
    EXPECT_EQ(session.FindDatabase("Outro"), nullptr);
    auto q = NewQuery("select NOME from ITEM where ID = 1", "DATA_BASE");
    q->Open();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PARAFUSO");
}

TEST_F(DbFixture, EachSessionKeepsItsOwnDatabases)
{
    TSession other;
    // Names are looked up within one session, so the same name may stand for different databases
    // in two sessions.
    EXPECT_EQ(other.FindDatabase("Data_Base"), nullptr);
    TDatabase second(&other);
    second.SetDatabaseName("Data_Base");
    EXPECT_EQ(other.FindDatabase("Data_Base"), &second);
    EXPECT_EQ(session.FindDatabase("Data_Base"), db.get());

    TSession empty;
    auto q = NewQuery("select 1 from dual");
    // Only the session changes. The database exists, but in a session this query no longer looks
    // at.
    q->Session = &empty;
    try {
        q->Open();
        FAIL() << "opened without a database";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Banco de dados 'data_base' não encontrado");
    }
}

TEST_F(DbFixture, AdoptingAHandleRunsNoConnectEventAndDetachingLeavesItOpen)
{
    TDatabase host(&session);
    host.SetDatabaseName("Host");
    int connects = 0;
    host.AfterConnect = [&](TDatabase&) { ++connects; };
    // An adopted connection still belongs to the host. AfterConnect is meant for connections the
    // database opens itself, so the counter has to stay at zero.
    host.SetHandle(conn.get());
    EXPECT_TRUE(host.Connected());
    EXPECT_FALSE(host.OwnsConnection());
    EXPECT_EQ(host.Handle(), conn.get());
    auto q = NewQuery("select count(*) N from ITEM", "Host");
    q->Open();
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 3);
    EXPECT_EQ(connects, 0);

    host.Detach();
    EXPECT_FALSE(host.Connected());
    EXPECT_FALSE(q->Active());   // datasets close with the database
    // the host's connection still works
    EXPECT_EQ(Scalar("select count(*) from ITEM").AsInteger(), 3);
    host.SetHandle(conn.get());
    // On an adopted handle Close has to let go just as Detach does, without closing the host's
    // connection.
    host.Close();
    EXPECT_EQ(Scalar("select count(*) from ITEM").AsInteger(), 3);
    EXPECT_EQ(connects, 0);
}

TEST_F(DbFixture, ParametersChangeOnlyWhileNotConnected)
{
    EXPECT_THROW(db->Params().Add("LANGUAGE=2"), EDatabaseError);
    // Parameters are locked while a connection is in place, so the order is detach, change, attach
    // again.
    db->Detach();
    db->Params().Clear();
    db->Params().Add("LANGUAGE=2");
    db->SetHandle(conn.get());
    EXPECT_EQ(db->Params().Values("language"), "2");
}

TEST(Database, OpensItsOwnConnectionFromTheParametersAndRunsAfterConnect)
{
    // Declared before the database, so it is destroyed last and the factory is there for as long
    // as the database may open.
    FileFactory factory;
    factory.Install();
    const std::string path = TempDbPath("own");
    TSession session;
    TDatabase db(&session);
    db.SetDatabaseName("Data_Base");
    db.Params().Add("SERVER NAME=" + path);
    db.Params().Add("PASSWORD=segredo");
    std::vector<std::string> seen;
    db.AfterConnect = [&](TDatabase& d) {
        seen.push_back(d.DatabaseName());
        // The table stays in the file, so creating it again on the second connect would raise. The
        // first run must also end before the waiting query is executed, since that query reads
        // SESSAO.
        if (seen.size() == 1)
            d.Execute("create table SESSAO (ID NUMBER)");
    };
    // a query on a closed database connects it
    TQuery q;
    q.Session = &session;
    q.DatabaseName = "DATA_BASE";
    q.SQL().Add("select count(*) N from SESSAO");
    q.Open();
    EXPECT_EQ(factory.opened, 1);
    EXPECT_EQ(factory.lastPassword, "segredo");
    EXPECT_EQ(seen, std::vector<std::string>{"Data_Base"});
    EXPECT_TRUE(db.OwnsConnection());
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
    // Closing an own connection gives it up and closes the datasets on it. The next Open asks the
    // factory for a new one, which makes two.
    db.Close();
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(db.Connected());
    db.Open();
    EXPECT_EQ(factory.opened, 2);
    ASSERT_EQ(seen.size(), 2u);   // again on every own connection
}

// An exception in AfterConnect reaches the caller of Open, but the connection has been made by
// then and stays. A caller that wants to start over has to close it.
TEST(Database, AFailingConnectEventRaisesAndLeavesTheConnectionOpen)
{
    FileFactory factory;
    factory.Install();
    TSession session;
    TDatabase db(&session);
    db.Params().Add("SERVER NAME=" + TempDbPath("fail"));
    db.AfterConnect = [](TDatabase& d) { d.Execute("select * from TABELA_QUE_NAO_EXISTE"); };
    EXPECT_THROW(db.Open(), EDatabaseError);
    EXPECT_TRUE(db.Connected());
}

TEST(Database, WithoutAFactoryOpeningRaises)
{
    // Cleared here as well, so the result does not depend on which test ran before.
    SetConnectionFactory(nullptr);
    TSession session;
    TDatabase db(&session);
    try {
        db.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Nenhuma conexão de banco de dados disponível");
    }
}

TEST(Database, ASecondDatabaseFromTheSameParametersIsAnIndependentConnection)
{
    FileFactory factory;
    factory.Install();
    const std::string path = TempDbPath("two");
    TSession session;
    TDatabase main(&session), other(&session);
    main.SetDatabaseName("Data_Base");
    other.SetDatabaseName("Webhook");
    for (TDatabase* d : {&main, &other})
        d->Params().Add("SERVER NAME=" + path);
    // Execute connects the closed database by itself. The table is created outside a transaction,
    // so the second connection sees it.
    main.Execute("create table LOG (ID NUMBER)");
    other.Open();
    EXPECT_NE(main.Handle(), other.Handle());

    main.StartTransaction();
    main.Execute("insert into LOG values (1)");
    EXPECT_TRUE(main.InTransaction());
    EXPECT_FALSE(other.InTransaction());
    TQuery q;
    q.Session = &session;
    q.DatabaseName = "Webhook";
    q.SQL().Add("select count(*) N from LOG");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);   // not committed yet
    q.Close();
    main.Commit();
    // The commit does not refresh a result already read, so the select has to run again to see the
    // new row.
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
}

TEST_F(DbFixture, TransactionsAndSavepoints)
{
    auto ins = NewQuery("insert into ITEM (ID, NOME) values (:id, :nome)");
    db->StartTransaction();
    EXPECT_TRUE(db->InTransaction());
    ins->ParamByName("id").SetAsFloat(10);
    ins->ParamByName("nome").SetAsString("A");
    ins->ExecSQL();
    EXPECT_EQ(ins->RowsAffected(), 1);
    db->Rollback();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Scalar("select count(*) from ITEM").AsInteger(), 3);

    db->StartTransaction();
    // The parameters keep their values between executions, and the rollback did not touch them:
    // this inserts ID 10 with name A again.
    ins->ExecSQL();   // ID 10
    db->Savepoint("S1");
    ins->ParamByName("id").SetAsFloat(11);
    ins->ExecSQL();
    // Takes back ID 11 and nothing earlier. The savepoint itself survives the rollback, so it is
    // released separately before the commit.
    db->RollbackToSavepoint("S1");
    db->ReleaseSavepoint("S1");
    db->Commit();
    EXPECT_EQ(Scalar("select count(*) from ITEM where ID = 10").AsInteger(), 1);
    EXPECT_EQ(Scalar("select count(*) from ITEM where ID = 11").AsInteger(), 0);
}

TEST_F(DbFixture, ExecSQLReportsTheRowsAffected)
{
    auto q = NewQuery("update ITEM set QTD = :q where ID < :id");
    // Parameter names, like database names, are matched without regard to case: "Q" sets :q.
    q->ParamByName("Q").SetAsFloat(5);
    q->ParamByName("ID").SetAsFloat(3);
    q->ExecSQL();
    EXPECT_EQ(q->RowsAffected(), 2);
    EXPECT_DOUBLE_EQ(Scalar("select sum(QTD) from ITEM").AsFloat(), 17);   // 5 + 5 + 7
}

// A rollback could cut off a cursor that is still reading. The query must deliver all 300 rows as
// they were when it was opened, although it had read just one before the delete began.
TEST_F(DbFixture, ARollbackDoesNotLoseRowsOfAHalfReadQuery)
{
    Numeros(300);
    auto q = NewQuery("select N from NUM order by N");
    q->Open();   // only the first row read so far
    db->StartTransaction();
    db->Execute("delete from NUM where N > 1");
    db->Rollback();
    EXPECT_EQ(q->RecordCount(), 300);
    q->Last();
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 300);
}
