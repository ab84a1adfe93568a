// The transaction guard: its own transaction when none is open, else a
// savepoint inside the open one; committed only on request, rolled back when
// it goes without; the caller's work is never committed or undone by it.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/core/errors.h"
#include "platform/db/transaction.h"
#include "tests/db/db_fixture.h"
#include "tests/support/forwarding_connection.h"

using namespace qk;
using namespace qk::db;
using qk::db::testing::DbFixture;

namespace {

class TransactionGuard : public DbFixture {
protected:
    void Insert(int id) { db->Execute("insert into ITEM (ID, NOME) values (" + std::to_string(id) + ", 'X')"); }
    bool Has(int id) { return Scalar("select count(*) from ITEM where ID = " + std::to_string(id)).AsInteger() == 1; }
};

// Who holds the work's transaction before the guard is made.
enum class Host { None, OpenTransaction, OuterGuard };

struct GuardCase {
    const char* why;
    Host host;
    bool guardCommits;
    bool hostCommits;   // how the host's transaction ends (no host: unused)
    bool guardsRowStays, hostsRowStays;
};

// The host writes row 20 before the guard starts; the guard's work writes row 10.
const GuardCase kGuardCases[] = {
    {"alone and committed: its work is kept", Host::None, true, false, true, false},
    {"alone and not committed: its work is undone", Host::None, false, false, false, false},
    {"inside an open transaction, committed: kept when the host commits", Host::OpenTransaction, true, true, true,
     true},
    {"inside an open transaction, committed: the host's rollback still undoes it", Host::OpenTransaction, true, false,
     false, false},
    {"inside an open transaction, failed: only its own work is undone", Host::OpenTransaction, false, true, false,
     true},
    {"inside another guard, committed: the outer one's failure undoes both", Host::OuterGuard, true, false, false,
     false},
    {"inside another guard of the same name, failed: the outer one commits its own work", Host::OuterGuard, false,
     true, false, true},
};

TEST_F(TransactionGuard, CommitsOrUndoesOnlyWhatItStarted)
{
    for (const GuardCase& c : kGuardCases) {
        SCOPED_TRACE(c.why);
        db->Execute("delete from ITEM where ID in (10, 20)");
        std::optional<Transaction> outer;
        if (c.host == Host::OpenTransaction) db->StartTransaction();
        if (c.host == Host::OuterGuard) outer.emplace(*db);
        if (c.host != Host::None) Insert(20);
        {
            Transaction t(*db);
            EXPECT_EQ(t.Nested(), c.host != Host::None);
            EXPECT_TRUE(db->InTransaction());
            Insert(10);
            if (c.guardCommits) t.Commit();
            EXPECT_EQ(t.Active(), !c.guardCommits);
        }
        // The guard never ends the host's transaction.
        EXPECT_EQ(db->InTransaction(), c.host != Host::None);
        if (c.host == Host::OpenTransaction) c.hostCommits ? db->Commit() : db->Rollback();
        if (c.host == Host::OuterGuard && c.hostCommits) outer->Commit();
        outer.reset();
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(Has(10), c.guardsRowStays);
        EXPECT_EQ(Has(20), c.hostsRowStays);
    }
}

TEST_F(TransactionGuard, ARollbackDoneBeforeItGoesIsNotRepeated)
{
    // Its own transaction rolled back early: what starts afterwards is not its.
    {
        Transaction t(*db);
        Insert(10);
        t.Rollback();
        EXPECT_FALSE(t.Active());
        EXPECT_FALSE(db->InTransaction());
        db->StartTransaction();
        Insert(30);
    }
    EXPECT_TRUE(db->InTransaction());
    db->Commit();
    EXPECT_FALSE(Has(10));
    EXPECT_TRUE(Has(30));

    // A savepoint rolled back early: the host's later work stays.
    db->StartTransaction();
    {
        Transaction t(*db);
        Insert(11);
        t.Rollback();
        Insert(31);
    }
    db->Commit();
    EXPECT_FALSE(Has(11));
    EXPECT_TRUE(Has(31));

    // A second commit is a mistake of the caller's, said at once.
    Transaction t(*db);
    t.Commit();
    EXPECT_THROW(t.Commit(), qk::Exception);
}

// A connection that refuses a commit, or the undoing of a savepoint, once asked to.
class Refusing : public qk::testing::ForwardingConnection {
public:
    using ForwardingConnection::ForwardingConnection;
    bool refuseCommit = false, refuseRollbackToSavepoint = false;
    void Commit() override
    {
        if (refuseCommit) throw EDatabaseError("commit recusado");
        ForwardingConnection::Commit();
    }
    void RollbackToSavepoint(const std::string& name) override
    {
        if (refuseRollbackToSavepoint) throw EDatabaseError("rollback recusado");
        ForwardingConnection::RollbackToSavepoint(name);
    }
};

TEST_F(TransactionGuard, AFailedCommitIsReportedAndTheWorkUndone)
{
    Refusing c(*conn);
    c.refuseCommit = true;
    {
        Transaction t(c);
        conn->Execute("insert into ITEM (ID, NOME) values (10, 'X')", {});
        EXPECT_THROW(t.Commit(), EDatabaseError);
        EXPECT_TRUE(t.Active());   // still the guard's to undo
    }
    EXPECT_FALSE(conn->InTransaction());   // nothing left open on the connection
    EXPECT_FALSE(Has(10));
}

TEST_F(TransactionGuard, AFailedRollbackNeverHidesTheWorksOwnError)
{
    Refusing c(*conn);
    c.refuseRollbackToSavepoint = true;
    conn->StartTransaction();
    try {
        Transaction t(c);
        ASSERT_TRUE(t.Nested());
        throw std::runtime_error("erro do trabalho");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "erro do trabalho");
    }
    EXPECT_TRUE(conn->InTransaction());   // the host's transaction is still the host's
    conn->Rollback();
}

TEST_F(TransactionGuard, AHalfReadQueryKeepsItsRowsAcrossTheGuardsEnd)
{
    // Made from a TDatabase, the guard reads what open datasets have not read
    // yet before the transaction ends, as TDatabase's own steps do.
    Numeros(300);
    auto q = NewQuery("select N from NUM order by N");
    q->Open();   // only the first row read so far
    {
        Transaction t(*db);
        db->Execute("delete from NUM where N > 1");
    }
    EXPECT_EQ(Scalar("select count(*) from NUM").AsInteger(), 300);
    EXPECT_EQ(q->RecordCount(), 300);
    q->Last();
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 300);
}

} // namespace
