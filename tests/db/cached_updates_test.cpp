// Cached updates: changes kept in the dataset and sent through the update
// statements, committed, cancelled and restored after a failed save.
#include <gtest/gtest.h>
#include "platform/core/errors.h"
#include "tests/db/db_fixture.h"

using namespace qk;
using namespace qk::db;

namespace {

// Opens ITEM in key order with caching on, so each test starts on row 1 (PARAFUSO), followed by
// row 2 (PORCA) and row 3 (arruela). Changes go out through the three statements of upd.
class CachedUpdates : public qk::db::testing::DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        upd.ModifySQL.Add("update ITEM set ID = :ID, NOME = :NOME, PRECO = :PRECO, DATA = :DATA");
        // :OLD_ID takes the key the database still holds, not the edited one, so a row whose ID
        // was changed can still be found.
        upd.ModifySQL.Add(" where ID = :OLD_ID");
        upd.InsertSQL.Add("insert into ITEM (ID, NOME, PRECO, DATA) values (:ID, :NOME, :PRECO, :DATA)");
        upd.DeleteSQL.Add("delete from ITEM where ID = :OLD_ID");
        q = NewQuery("select * from ITEM order by ID");
        q->SetCachedUpdates(true);
        q->SetUpdateObject(&upd);
        q->Open();
    }

    // Reads the table with a select of its own instead of through q, so a test can compare the
    // database with the cached rows.
    std::string NameInDb(int id)
    {
        return Scalar("select NOME from ITEM where ID = " + std::to_string(id)).AsString();
    }
    int64_t CountInDb() { return Scalar("select count(*) from ITEM").AsInteger(); }

    // Lists the keys as the dataset sees them, cached changes included. The walk moves q, so the
    // position is put back afterwards. Scrolling posts or cancels an open edit, so call this in
    // browse state.
    std::vector<int64_t> Ids()
    {
        std::vector<int64_t> ids;
        auto b = q->GetBookmark();
        for (q->First(); !q->Eof(); q->Next())
            ids.push_back(q->FieldByName("ID").AsInteger());
        // GotoBookmark raises for a bookmark that no longer names a record, hence the check first.
        if (q->BookmarkValid(b))
            q->GotoBookmark(b);
        return ids;
    }

    // Declared before q so that it is destroyed after it: q was given the address of this object.
    TUpdateSQL upd;
    std::unique_ptr<TQuery> q;
};

} // namespace

// A cached change goes through three steps: Post stores it in the dataset, ApplyUpdates runs its
// statement, and CommitUpdates drops it from the cache. It counts as pending until the last step,
// so a save that fails after the apply can still be taken back.
TEST_F(CachedUpdates, PostOnlyRecordsTheChangeUntilItIsApplied)
{
    q->Edit();
    q->FieldByName("NOME").SetAsString("SEXTAVADO");
    q->Post();
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(q->UpdateStatus(), TUpdateStatus::usModified);
    EXPECT_EQ(NameInDb(1), "PARAFUSO");
    q->ApplyUpdates();
    EXPECT_EQ(NameInDb(1), "SEXTAVADO");
    EXPECT_TRUE(q->UpdatesPending());   // until committed
    q->CommitUpdates();
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(q->UpdateStatus(), TUpdateStatus::usUnmodified);
    q->ApplyUpdates();   // nothing left to send
    EXPECT_EQ(NameInDb(1), "SEXTAVADO");
}

// Two posts in a row must not move the old value. If the second post made 11 the old key, the
// update would search for ID 11, while the database still holds 1. After the commit the new key
// becomes the old value for the next change.
TEST_F(CachedUpdates, OldValuesComeFromTheDatabaseUntilCommitted)
{
    q->Edit();
    q->FieldByName("ID").SetAsInteger(11);   // the key itself changes
    q->Post();
    EXPECT_EQ(q->FieldByName("ID").OldValue(), Variant(1.0));
    q->Edit();
    q->FieldByName("NOME").SetAsString("DE NOVO");
    q->Post();
    EXPECT_EQ(q->FieldByName("ID").OldValue(), Variant(1.0));
    EXPECT_EQ(q->FieldByName("NOME").OldValue(), Variant("PARAFUSO"));
    q->ApplyUpdates();   // where ID = :OLD_ID finds row 1
    EXPECT_EQ(NameInDb(11), "DE NOVO");
    EXPECT_EQ(Scalar("select count(*) from ITEM where ID = 1").AsInteger(), 0);
    q->CommitUpdates();
    EXPECT_EQ(q->FieldByName("ID").OldValue(), Variant(11.0));
}

TEST_F(CachedUpdates, InsertsModificationsAndDeletionsInTheOrderMade)
{
    // delete row 2, then insert a new row with the same key: the delete must go first
    q->Next();
    // The cursor is on row 2 here, and Delete leaves it in the cache as a pending deletion.
    q->Delete();
    q->Append();
    q->FieldByName("ID").SetAsInteger(2);
    q->FieldByName("NOME").SetAsString("NOVA");
    q->FieldByName("DATA").SetAsDateTime(45359.25);   // 08/03/2024 06:00
    q->Post();
    EXPECT_EQ(q->UpdateStatus(), TUpdateStatus::usInserted);
    q->First();
    q->Edit();
    q->FieldByName("PRECO").SetAsFloat(13);
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(NameInDb(2), "NOVA");
    EXPECT_DOUBLE_EQ(Scalar("select DATA from ITEM where ID = 2").AsFloat(), 45359.25);
    EXPECT_DOUBLE_EQ(Scalar("select PRECO from ITEM where ID = 1").AsFloat(), 13);
    // Three rows, less the deleted one, plus the new one.
    EXPECT_EQ(CountInDb(), 3);
}

// The database never saw the inserted row, so deleting it takes the insert out of the cache
// instead of adding a delete statement that would find no row.
TEST_F(CachedUpdates, AnInsertedRowDeletedAgainSendsNothing)
{
    q->Append();
    q->FieldByName("ID").SetAsInteger(40);
    q->Post();
    q->Delete();
    EXPECT_FALSE(q->UpdatesPending());
    q->ApplyUpdates();
    EXPECT_EQ(CountInDb(), 3);
}

TEST_F(CachedUpdates, CancelUpdatesPutsTheRowsBack)
{
    q->Edit();
    q->FieldByName("NOME").SetAsString("MUDOU");
    q->Post();
    q->Next();
    q->Delete();
    q->Append();
    q->FieldByName("ID").SetAsInteger(10);
    q->Post();
    // Row 2 is deleted and row 10 appended, both in the dataset alone. The table still holds 1, 2
    // and 3.
    EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 3, 10}));
    // An edit is left open on purpose: CancelUpdates has to end it as well as empty the cache.
    q->Edit();
    q->CancelUpdates();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2, 3}));
    q->First();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PARAFUSO");
    EXPECT_EQ(CountInDb(), 3);
}

TEST_F(CachedUpdates, RevertRecordUndoesOnlyTheCurrentRecord)
{
    q->Edit();
    q->FieldByName("NOME").SetAsString("UM");
    q->Post();
    q->Next();
    q->Edit();
    q->FieldByName("NOME").SetAsString("DOIS");
    q->Post();
    // The cursor is on row 2, so its name goes back to PORCA while the change to row 1 stays
    // pending.
    q->RevertRecord();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PORCA");
    q->First();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "UM");
    EXPECT_TRUE(q->UpdatesPending());
}

// An apply is all or nothing, and each statement must touch exactly one row. Here the first update
// succeeds and the second finds nothing, so the first is undone too and the cache keeps both
// changes for another try.
TEST_F(CachedUpdates, AnApplyThatTouchesNoRowRaisesAndKeepsEverything)
{
    q->Edit();
    q->FieldByName("NOME").SetAsString("PRIMEIRO");
    q->Post();
    q->Next();
    q->Edit();
    q->FieldByName("NOME").SetAsString("SEGUNDO");
    q->Post();
    // someone else deletes row 2 meanwhile
    conn->Execute("delete from ITEM where ID = 2", {});
    try {
        q->ApplyUpdates();
        // FAIL leaves the test at once when no exception came, so the checks below run only after
        // the failed apply.
        FAIL() << "applied";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "A atualização falhou: o registro foi alterado ou excluído por outro usuário.");
    }
    // the first statement was undone with the failed one
    EXPECT_EQ(NameInDb(1), "PARAFUSO");
    // the cache and the rows are as before the apply
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(q->UpdateStatus(), TUpdateStatus::usModified);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "SEGUNDO");
    EXPECT_EQ(q->FieldByName("NOME").OldValue(), Variant("PORCA"));
    q->First();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PRIMEIRO");
    EXPECT_EQ(q->FieldByName("NOME").OldValue(), Variant("PARAFUSO"));
    // put the row back and the same cache applies
    conn->Execute("insert into ITEM (ID, NOME) values (2, 'PORCA')", {});
    // No edit has to be repeated: the cache kept the new values and the old keys, and :OLD_ID = 2
    // finds the reinserted row.
    q->ApplyUpdates();
    EXPECT_EQ(NameInDb(1), "PRIMEIRO");
    EXPECT_EQ(NameInDb(2), "SEGUNDO");
}

TEST_F(CachedUpdates, AnApplyTouchingMoreThanOneRowRaises)
{
    upd.ModifySQL.Clear();
    // With :OLD_ID = 1 the condition matches rows 2 and 3. Two rows touched is as much an error as
    // none, and both names must be back afterwards.
    upd.ModifySQL.Add("update ITEM set NOME = :NOME where ID <> :OLD_ID");   // two rows
    q->Edit();
    q->FieldByName("NOME").SetAsString("X");
    q->Post();
    EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
    EXPECT_EQ(NameInDb(2), "PORCA");
    EXPECT_EQ(NameInDb(3), "arruela");
}

// When the caller already has a transaction open, the apply goes back only to the point where it
// began. The transaction stays open with the caller's own update in it, and the caller decides how
// to end it.
TEST_F(CachedUpdates, AFailedApplyInsideATransactionUndoesOnlyItsOwnStatements)
{
    db->StartTransaction();
    db->Execute("update ITEM set QTD = 1 where ID = 3");
    q->Edit();
    q->FieldByName("NOME").SetAsString("A");
    q->Post();
    q->Next();
    q->Delete();
    conn->Execute("delete from ITEM where ID = 2", {});   // the delete statement will find nothing
    EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(db->InTransaction());
    EXPECT_EQ(NameInDb(1), "PARAFUSO");
    EXPECT_DOUBLE_EQ(Scalar("select QTD from ITEM where ID = 3").AsFloat(), 1);   // the caller's work stays
    db->Rollback();
    // The caller's rollback now takes back its own update too, and QTD returns from 1 to 7.
    EXPECT_DOUBLE_EQ(Scalar("select QTD from ITEM where ID = 3").AsFloat(), 7);
}

TEST_F(CachedUpdates, AfterPostMayApplyAndCommitAtOnce)
{
    int applied = 0;
    // The handler runs inside Post, so the dataset must accept an apply and a commit before Post
    // has returned.
    q->AfterPost = [&](TDataSet& ds) {
        ds.ApplyUpdates();
        ds.CommitUpdates();
        ++applied;
    };
    q->Edit();
    q->FieldByName("NOME").SetAsString("JA");
    q->Post();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(NameInDb(1), "JA");
    EXPECT_FALSE(q->UpdatesPending());
    // ApplyUpdates posts a pending edit first; that post applies from AfterPost
    q->Edit();
    q->FieldByName("NOME").SetAsString("DE NOVO");
    // The call nests: ApplyUpdates posts the edit, AfterPost applies and commits it, and the outer
    // apply then finds nothing pending. The counter therefore goes up by one and the statement is
    // not sent twice.
    q->ApplyUpdates();
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(NameInDb(1), "DE NOVO");
    q->CommitUpdates();
    EXPECT_FALSE(q->UpdatesPending());
}

TEST_F(CachedUpdates, UpdateObjectAppliesOneStatementForTheCurrentRecord)
{
    q->Edit();
    q->FieldByName("NOME").SetAsString("DIRETO");
    q->Post();
    // Sends the statement for the current record alone and leaves the cache as it is, so
    // CommitUpdates is still needed to clear the pending change.
    upd.Apply(TUpdateKind::ukModify);
    q->CommitUpdates();
    EXPECT_EQ(NameInDb(1), "DIRETO");
    // statements can be replaced at run time
    upd.ModifySQL.Clear();
    upd.ModifySQL.Add("update ITEM set NOME = NOME where ID = 99");
    q->Edit();
    q->FieldByName("NOME").SetAsString("NADA");
    q->Post();
    EXPECT_THROW(upd.Apply(TUpdateKind::ukModify), EDatabaseError);
    // The parameter list follows the new text, which has no parameters. Those of the earlier
    // statement must not linger.
    EXPECT_EQ(upd.Params(TUpdateKind::ukModify).Count(), 0);
}

TEST_F(CachedUpdates, WithoutAnUpdateObjectPendingChangesCannotBeApplied)
{
    q->SetUpdateObject(nullptr);
    q->ApplyUpdates();   // nothing pending: nothing to do
    q->Edit();
    q->FieldByName("NOME").SetAsString("LOCAL");
    q->Post();
    EXPECT_THROW(q->ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(q->UpdatesPending());
    EXPECT_EQ(NameInDb(1), "PARAFUSO");
    // a local list: changes stay in the dataset and are discarded on close
    q->CommitUpdates();
    // Committing without an apply just accepts the value as unmodified in the dataset. The
    // database never received it, so reopening reads PARAFUSO again.
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "LOCAL");
    q->Close();
    q->Open();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PARAFUSO");
}

TEST_F(CachedUpdates, ALocalListStartedFromATemplateRow)
{
    // The select of constants serves as a template: it gives the columns their names and kinds,
    // and its single row is deleted to leave an empty list ready for appending.
    auto l = NewQuery("select 0 CODIGO, 'x' DESCRICAO from dual");
    l->SetCachedUpdates(true);
    l->Open();
    l->Delete();
    EXPECT_TRUE(l->IsEmpty());
    for (int i = 1; i <= 2; ++i) {
        l->Append();
        l->FieldByName("CODIGO").SetAsInteger(i);
        l->FieldByName("DESCRICAO").SetAsString("linha " + std::to_string(i));
        l->Post();
    }
    EXPECT_EQ(l->RecordCount(), 2);
    l->First();
    EXPECT_EQ(l->FieldByName("DESCRICAO").AsString(), "linha 1");
}

TEST_F(CachedUpdates, ARolledBackSaveRestoresTheCacheAndKeepsTheUsersValues)
{
    // a screen saves: post, apply (here from AfterPost), commit hook, commit
    q->AfterPost = [](TDataSet& ds) {
        ds.ApplyUpdates();
        ds.CommitUpdates();
    };
    q->Edit();
    q->FieldByName("NOME").SetAsString("SALVO");
    // Taken while the edit is still open, so that restoring it brings back the edit state and the
    // typed value, not just the cache.
    TUpdatesState before = q->SaveUpdatesState();
    db->StartTransaction();
    q->Post();
    EXPECT_EQ(NameInDb(1), "SALVO");
    // the commit hook fails: roll back and put the dataset back
    db->Rollback();
    q->RestoreUpdatesState(before);
    EXPECT_EQ(NameInDb(1), "PARAFUSO");
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "SALVO");
    // AfterPost had already committed the cache, which made SALVO the old value. The restore must
    // undo that too, as the rollback took SALVO out of the database.
    EXPECT_EQ(q->FieldByName("NOME").OldValue(), Variant("PARAFUSO"));
    // the next save writes it, finding the row by its old key
    q->Post();
    EXPECT_EQ(NameInDb(1), "SALVO");

    // the same for a new record
    q->Append();
    q->FieldByName("ID").SetAsInteger(60);
    q->FieldByName("NOME").SetAsString("NOVO");
    // The snapshot is taken before the post again, so the restore returns to insert state with the
    // typed values.
    before = q->SaveUpdatesState();
    db->StartTransaction();
    q->Post();
    db->Rollback();
    q->RestoreUpdatesState(before);
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "NOVO");
    EXPECT_EQ(CountInDb(), 3);
    q->Post();
    EXPECT_EQ(CountInDb(), 4);
    EXPECT_EQ(NameInDb(60), "NOVO");
    // The restored record is posted once and not doubled: three rows plus the new one.
    EXPECT_EQ(q->RecordCount(), 4);
}

// Without CommitUpdates the deleted row stays in the cache even after a successful apply. That is
// what lets CancelUpdates bring it back once the transaction is rolled back.
TEST_F(CachedUpdates, ARolledBackDeleteComesBackWithCancelUpdates)
{
    q->Next();
    db->StartTransaction();
    q->Delete();
    q->ApplyUpdates();
    EXPECT_EQ(CountInDb(), 2);
    db->Rollback();
    q->CancelUpdates();
    EXPECT_EQ(CountInDb(), 3);
    EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(CachedUpdates, ARowRefreshedThroughTheCacheWithADummyStatement)
{
    // a list re-reads one row: copy the database's values into the row and
    // apply a statement that changes nothing, so only the cache moves
    conn->Execute("update ITEM set NOME = 'NO BANCO' where ID = 2", {});
    auto fresh = NewQuery("select * from ITEM where ID = :ID");
    fresh->ParamByName("ID").SetAsFloat(2);
    fresh->Open();
    q->Next();
    const std::string saved = upd.ModifySQL.Text();
    // The statement still has to touch exactly one row to pass the check of the apply, and DUAL
    // has a single row.
    upd.ModifySQL.SetText("UPDATE DUAL SET DUMMY = DUMMY");
    q->Edit();
    // Both queries select every column of ITEM, so the same index means the same column.
    for (int i = 0; i < fresh->FieldCount(); ++i)
        q->Fields(i).SetValue(fresh->Fields(i).Value());
    // Posts the open edit before it applies. The commit that follows makes the copied values the
    // old values of the row.
    q->ApplyUpdates();
    q->CommitUpdates();
    upd.ModifySQL.SetText(saved);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "NO BANCO");
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(q->RecNo(), 2);
}
