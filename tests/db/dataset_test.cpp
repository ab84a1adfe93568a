// Datasets over query results: field classes, values and texts, navigation,
// states and their events, data sources.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "tests/db/db_fixture.h"
#include "tests/support/forwarding_connection.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::sqlite;
using qk::db::testing::DbFixture;

namespace {

// One column of ITEM with the field class, type and size it must produce.
struct KindCase {
    const char* field;
    const char* className;
    TFieldType type;
    int size;
};

// Each case becomes a test of its own with the full database fixture, so a wrong mapping is
// reported by column.
class FieldKinds : public DbFixture, public ::testing::WithParamInterface<KindCase> {};

} // namespace

TEST_P(FieldKinds, FollowTheDeclaredColumnType)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    TField& f = q->FieldByName(GetParam().field);
    EXPECT_STREQ(f.ClassName(), GetParam().className);
    EXPECT_EQ(f.DataType(), GetParam().type);
    // Size counts characters for text columns, 10 for VARCHAR2(10), and is 0 for the other kinds
    // listed below.
    EXPECT_EQ(f.Size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Item, FieldKinds,
    ::testing::Values(KindCase{"ID", "TFloatField", TFieldType::ftFloat, 0},        // NUMBER(10)
                      KindCase{"NOME", "TStringField", TFieldType::ftString, 10},   // VARCHAR2(10)
                      KindCase{"PRECO", "TFloatField", TFieldType::ftFloat, 0},     // NUMBER(12,2)
                      KindCase{"QTD", "TFloatField", TFieldType::ftFloat, 0},       // NUMBER
                      KindCase{"DATA", "TDateTimeField", TFieldType::ftDateTime, 0},
                      KindCase{"OBS", "TMemoField", TFieldType::ftMemo, 0},
                      KindCase{"FOTO", "TBlobField", TFieldType::ftBlob, 0}));

TEST_F(DbFixture, FieldsKeepTheResultOrderAndNames)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    ASSERT_EQ(q->FieldCount(), 7);
    EXPECT_EQ(q->Fields(0).FieldName(), "ID");
    EXPECT_EQ(q->Fields(6).FieldName(), "FOTO");
    EXPECT_EQ(q->Fields(2).Index(), 2);
    // FindField and FieldByName search the same list without regard to case. They differ on a
    // missing name: the first returns null, the second raises.
    EXPECT_EQ(q->FindField("nome"), &q->Fields(1));
    EXPECT_EQ(q->FindField("NADA"), nullptr);
    try {
        q->FieldByName("NADA");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Campo 'NADA' não encontrado");
    }
}

TEST_F(DbFixture, ExpressionColumnsTakeTheirKindFromTheFirstRow)
{
    auto q = NewQuery("select NOME || '-X' as ROTULO, ID * 2 as DOBRO from ITEM order by ID");
    q->Open();
    EXPECT_STREQ(q->FieldByName("ROTULO").ClassName(), "TStringField");
    // An expression has no declared length. The field must still be wide, because assigning text
    // cuts it to this size.
    EXPECT_GE(q->FieldByName("ROTULO").Size(), 4000);
    EXPECT_EQ(q->FieldByName("ROTULO").AsString(), "PARAFUSO-X");
    EXPECT_STREQ(q->FieldByName("DOBRO").ClassName(), "TFloatField");
    EXPECT_DOUBLE_EQ(q->FieldByName("DOBRO").AsFloat(), 2);
}

TEST_F(DbFixture, DateExpressionsGetDateFields)
{
    // Item 3 has no date: the first row's day is null, and the column is still a date.
    auto q = NewQuery("select ID, TRUNC(DATA) DIA from ITEM order by ID desc");
    q->Open();
    EXPECT_STREQ(q->FieldByName("DIA").ClassName(), "TDateTimeField");
    EXPECT_TRUE(q->FieldByName("DIA").IsNull());
    q->Next();
    // Item 2: 45358.5 (07/03/2024 12:00) → 45358.
    EXPECT_DOUBLE_EQ(q->FieldByName("DIA").AsDateTime(), 45358);
}

TEST_F(DbFixture, IntegerAndBcdFieldsWhenTheConnectionParametersAskForThem)
{
    // The same table is written in two dialects. The second uses numeric columns, so Comments
    // passes along the NUMBER declarations that go with them.
    Native({"CREATE TABLE K (A NUMBER(4), B NUMBER(9), C NUMBER(12,2), D NUMBER(10), E NUMBER);"
            "INSERT INTO K VALUES (1, 2, 3.25, 4, 5)",
            "CREATE TABLE public.k (a numeric(4), b numeric(9), c numeric(12,2), d numeric(10), e numeric);" +
                Comments("public.k", {{"a", "NUMBER(4)"}, {"b", "NUMBER(9)"}, {"c", "NUMBER(12,2)"}, {"d", "NUMBER(10)"},
                                     {"e", "NUMBER"}}) +
                "INSERT INTO public.k VALUES (1, 2, 3.25, 4, 5)"});
    // The parameters can be changed only while the database is not connected.
    db->Detach();
    db->Params().Add("ENABLE INTEGERS=TRUE");
    db->Params().Add("ENABLE BCD=TRUE");
    db->SetHandle(conn.get());
    auto q = NewQuery("select * from K");
    q->Open();
    // The digits decide the class: four digits reach 9999 and fit 16 bits, nine reach 999999999
    // and fit 32 bits. Two decimals give a BCD field, and a NUMBER without precision stays a
    // float.
    EXPECT_STREQ(q->FieldByName("A").ClassName(), "TSmallintField");
    EXPECT_STREQ(q->FieldByName("B").ClassName(), "TIntegerField");
    EXPECT_STREQ(q->FieldByName("C").ClassName(), "TBCDField");
    EXPECT_STREQ(q->FieldByName("D").ClassName(), "TFloatField");   // ten digits do not fit an integer field
    EXPECT_STREQ(q->FieldByName("E").ClassName(), "TFloatField");
    EXPECT_EQ(q->FieldByName("B").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(q->FieldByName("C").AsFloat(), 3.25);
}

TEST_F(DbFixture, ValuesReadAsTheirKinds)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    // Whole numbers are floats too, because the column is a NUMBER. The text form still comes out
    // as "1", without decimals.
    EXPECT_EQ(q->FieldByName("ID").Value().type(), Variant::Type::Float);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(q->FieldByName("ID").AsString(), "1");
    EXPECT_DOUBLE_EQ(q->FieldByName("PRECO").AsFloat(), 12.5);
    EXPECT_EQ(q->FieldByName("PRECO").AsString(), "12,5");
    EXPECT_DOUBLE_EQ(q->FieldByName("DATA").AsDateTime(), 45358);
    EXPECT_EQ(q->FieldByName("DATA").Value().type(), Variant::Type::DateTime);
    EXPECT_EQ(q->FieldByName("OBS").AsString(), "obs um");
    EXPECT_EQ(q->FieldByName("FOTO").AsString(), std::string("\x01\x02"));
    q->Next();
    // A null field reads as "" and 0 like a null Variant, so IsNull is the way to tell it from a
    // real zero.
    EXPECT_TRUE(q->FieldByName("QTD").IsNull());
    EXPECT_EQ(q->FieldByName("QTD").AsString(), "");
    EXPECT_EQ(q->FieldByName("QTD").AsInteger(), 0);
}

TEST_F(DbFixture, DisplayTextFollowsTheFormats)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    // The references stay valid while the dataset moves: the field objects belong to the dataset
    // and show whichever row is current.
    TField& preco = q->FieldByName("PRECO");
    TField& data = q->FieldByName("DATA");
    EXPECT_EQ(preco.DisplayText(), "12,5");           // no mask: general form
    // The comma in the mask asks for thousands separators, and the zeros force digits: 12.5 gives
    // "12,50", and 1234.5 further down gives "1.234,50".
    preco.DisplayFormat = ",0.00";
    EXPECT_EQ(preco.DisplayText(), "12,50");
    EXPECT_EQ(preco.Text(), "12,50");                 // no edit mask: the display mask
    preco.EditFormat = "0.000";
    EXPECT_EQ(preco.Text(), "12,500");
    data.DisplayFormat = "dd/mm/yyyy";
    EXPECT_EQ(data.DisplayText(), "07/03/2024");
    EXPECT_EQ(data.AsString(), "07/03/2024");         // midnight: the date alone
    q->Next();
    data.DisplayFormat.clear();
    EXPECT_EQ(data.DisplayText(), "07/03/2024 12:00:00");   // 45358.5 is noon
    EXPECT_EQ(preco.DisplayText(), "0,75");
    EXPECT_EQ(q->FieldByName("QTD").DisplayText(), "");
    // A memo shows a placeholder here. Its content is reached through AsString.
    EXPECT_EQ(q->FieldByName("OBS").DisplayText(), "(Memo)");
    q->Next();
    EXPECT_EQ(preco.DisplayText(), "1.234,50");       // thousands with ",0.00"
    // Without a comma in the mask the thousands are not separated. The " %" is appended as plain
    // text, and the value is not multiplied by 100.
    preco.DisplayFormat = "##0.00 %";
    EXPECT_EQ(preco.DisplayText(), "1234,50 %");
    EXPECT_EQ(q->FieldByName("DATA").DisplayText(), "");
}

TEST_F(DbFixture, FieldPropertiesHaveTheirDefaults)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    TField& f = q->FieldByName("NOME");
    // Until a label is set, the field name stands in for it.
    EXPECT_EQ(f.DisplayLabel(), "NOME");
    f.SetDisplayLabel("Descrição");
    EXPECT_EQ(f.DisplayLabel(), "Descrição");
    EXPECT_TRUE(f.Visible);
    EXPECT_FALSE(f.ReadOnly);
    EXPECT_FALSE(f.Required);
    // The width follows the size of the text column, VARCHAR2(10).
    EXPECT_EQ(f.DisplayWidth(), 10);
}

TEST_F(DbFixture, TextIsCutToTheFieldSizeOnAssignment)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    q->Edit();
    q->FieldByName("NOME").SetAsString("ABCDEFGHIJKLMN");
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "ABCDEFGHIJ");
    // ten characters, not ten bytes
    q->FieldByName("NOME").SetAsString("ÇÃOÇÃOÇÃOÇÃO");
    // Three times ÇÃO is nine characters, and one more Ç makes ten. In UTF-8 that is 17 bytes, so
    // a cut by bytes would lose text or split a letter.
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "ÇÃOÇÃOÇÃOÇ");
    q->FieldByName("NOME").SetAsString("");
    EXPECT_TRUE(q->FieldByName("NOME").IsNull());   // '' is null
    q->FieldByName("PRECO").SetAsString("3,5");
    EXPECT_DOUBLE_EQ(q->FieldByName("PRECO").AsFloat(), 3.5);
    EXPECT_THROW(q->FieldByName("PRECO").SetAsString("x"), EConvertError);
    // Empty text clears a numeric field instead of raising as "x" does.
    q->FieldByName("PRECO").SetAsString("");
    EXPECT_TRUE(q->FieldByName("PRECO").IsNull());
}

TEST_F(DbFixture, AssigningOutsideEditOrAReadOnlyFieldRaises)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    // The dataset is still browsing, and a field accepts a value only in an edit or insert state.
    EXPECT_THROW(q->FieldByName("NOME").SetAsString("X"), EDatabaseError);
    q->Edit();
    q->FieldByName("NOME").ReadOnly = true;
    // ReadOnly refuses the value even while editing, and the old one stays.
    EXPECT_THROW(q->FieldByName("NOME").SetAsString("X"), EDatabaseError);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PARAFUSO");
}

TEST_F(DbFixture, NavigationThroughTheRows)
{
    auto q = NewQuery("select ID from ITEM order by ID");
    q->Open();
    EXPECT_TRUE(q->Bof());
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(q->RecNo(), 1);
    q->Next();
    EXPECT_FALSE(q->Bof());
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
    q->Next();
    // Eof turns true on the Next that finds no further row, not on arriving at the last one. The
    // usual loop over Eof depends on this, or it would skip the last row.
    q->Next();   // past the last row: stays on it
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 3);
    EXPECT_EQ(q->RecNo(), 3);
    q->Prior();
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(q->RecNo(), 2);
    // The result is the distance really moved: from row 2 there is one row to go back, so asking
    // for -5 gives -1.
    EXPECT_EQ(q->MoveBy(-5), -1);
    EXPECT_TRUE(q->Bof());
    q->Last();
    // Last sets Eof by itself, without a further Next.
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 3);
    q->First();
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 1);
    q->SetRecNo(2);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_FALSE(q->IsEmpty());

    int n = 0;
    for (q->First(); !q->Eof(); q->Next())
        ++n;
    EXPECT_EQ(n, 3);
}

TEST_F(DbFixture, AnEmptyResult)
{
    auto q = NewQuery("select ID from ITEM where ID > 99");
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_TRUE(q->Bof());
    // Bof and Eof are both true, so a loop over Eof does not run at all.
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecordCount(), 0);
    EXPECT_EQ(q->RecNo(), 0);
    // The fields exist even without a row, and read as null.
    EXPECT_TRUE(q->FieldByName("ID").IsNull());
    try {
        q->Delete();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Não é possível executar esta operação em um conjunto de dados vazio");
    }
}

TEST_F(DbFixture, RowsAreReadAsNavigationNeedsThem)
{
    Numeros(2500);
    auto q = NewQuery("select N from NUM order by N");
    q->Open();
    // Moving 1500 rows on from row 1 ends on row 1501.
    EXPECT_EQ(q->MoveBy(1500), 1500);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 1501);
    // Counting has to read the rest of the result, yet must leave the cursor where it is.
    EXPECT_EQ(q->RecordCount(), 2500);
    EXPECT_EQ(q->RecNo(), 1501);
    q->Last();
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 2500);
}

TEST_F(DbFixture, LocateWithCaseAndPartialOptions)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    EXPECT_FALSE(q->Locate("NOME", Variant("ARRUELA")));
    EXPECT_EQ(q->RecNo(), 1);   // stays where it was
    // A plain Locate wants the whole text in the same case. The option lets ARRUELA find
    // "arruela".
    EXPECT_TRUE(q->Locate("NOME", Variant("ARRUELA"), loCaseInsensitive));
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 3);
    EXPECT_FALSE(q->Locate("NOME", Variant("PARA")));
    // The cursor is on row 3 and the match is on row 1, so the search covers the rows before the
    // current one too.
    EXPECT_TRUE(q->Locate("NOME", Variant("PARA"), loPartialKey));
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_TRUE(q->Locate("nome", Variant("por"), loPartialKey | loCaseInsensitive));
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_TRUE(q->Locate("ID", Variant(int64_t(3))));
    EXPECT_EQ(q->RecNo(), 3);
    // Field names are separated by semicolons, and the values follow in the same order.
    EXPECT_TRUE(q->Locate("ID;NOME", {Variant(1.0), Variant("PARAFUSO")}));
    EXPECT_EQ(q->RecNo(), 1);
    // Both values occur in the table but in different rows. They have to match in one and the same
    // row.
    EXPECT_FALSE(q->Locate("ID;NOME", {Variant(1.0), Variant("PORCA")}));
    EXPECT_TRUE(q->Locate("QTD", Variant()));   // null matches null
    EXPECT_EQ(q->RecNo(), 2);
}

TEST_F(DbFixture, BookmarksReturnToARecord)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    q->Next();
    TBookmark b = q->GetBookmark();
    q->First();
    EXPECT_TRUE(q->BookmarkValid(b));
    q->GotoBookmark(b);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
    // a record inserted before it does not lose it
    q->First();
    // The new record takes the first place and pushes the marked one from position 2 to 3. The
    // bookmark follows the record, not the position.
    q->Insert();
    q->FieldByName("ID").SetAsInteger(9);
    q->Post();
    q->GotoBookmark(b);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(q->RecNo(), 3);
    q->Delete();
    // Deleting the record ends its bookmark. Callers can ask BookmarkValid first or expect
    // GotoBookmark to raise.
    EXPECT_FALSE(q->BookmarkValid(b));
    EXPECT_THROW(q->GotoBookmark(b), EDatabaseError);
    // Freeing clears the caller's variable as well, so it tests as empty afterwards.
    q->FreeBookmark(b);
    EXPECT_FALSE(b);
}

TEST_F(DbFixture, StatesAndTheirEventsInOrder)
{
    auto q = NewQuery("select * from ITEM order by ID");
    std::vector<std::string> log;
    // Makes a handler that writes its event's name to the log. The name is captured by value,
    // since the handler lives longer than the call that makes it.
    auto rec = [&](const char* name) { return [&log, name](TDataSet&) { log.push_back(name); }; };
    q->BeforeOpen = rec("BeforeOpen");
    q->AfterOpen = rec("AfterOpen");
    q->BeforeScroll = rec("BeforeScroll");
    q->AfterScroll = rec("AfterScroll");
    q->BeforeEdit = rec("BeforeEdit");
    q->AfterEdit = rec("AfterEdit");
    q->BeforePost = rec("BeforePost");
    q->AfterPost = rec("AfterPost");
    q->BeforeInsert = rec("BeforeInsert");
    q->OnNewRecord = rec("OnNewRecord");
    q->AfterInsert = rec("AfterInsert");
    q->BeforeCancel = rec("BeforeCancel");
    q->AfterCancel = rec("AfterCancel");
    q->BeforeDelete = rec("BeforeDelete");
    q->AfterDelete = rec("AfterDelete");
    q->BeforeClose = rec("BeforeClose");
    q->AfterClose = rec("AfterClose");

    EXPECT_EQ(q->State(), TDataSetState::dsInactive);
    q->Open();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    q->Next();
    q->Edit();
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    // Entering edit state is not yet a change. Modified turns true with the first assignment.
    EXPECT_FALSE(q->Modified());
    q->FieldByName("NOME").SetAsString("NOVO");
    EXPECT_TRUE(q->Modified());
    q->Post();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    q->Insert();
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    // Drops the empty new record and returns to row 2, which is the one the Delete below removes.
    q->Cancel();
    q->Delete();
    q->Close();
    // The order is a contract for handlers. Opening has no BeforeScroll, since there is no row to
    // leave. An insert moves the cursor, so its scroll events are nested within its own, and
    // OnNewRecord runs before AfterInsert. Edit, post and cancel do not scroll.
    const std::vector<std::string> expected = {
        "BeforeOpen", "AfterOpen", "AfterScroll",                                   // open
        "BeforeScroll", "AfterScroll",                                              // next
        "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost",                       // edit, post
        "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", // insert
        "BeforeCancel", "AfterCancel",                                              // cancel
        "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll",               // delete
        "BeforeClose", "AfterClose"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(q->State(), TDataSetState::dsInactive);
}

TEST_F(DbFixture, AnAbortInBeforePostKeepsTheEditAndItsValues)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    // The same handler first refuses and later allows the post, so one record can be tried twice.
    bool refuse = true;
    int afterPost = 0;
    q->BeforePost = [&](TDataSet&) {
        if (refuse)
            Abort();
    };
    q->AfterPost = [&](TDataSet&) { ++afterPost; };
    q->Edit();
    q->FieldByName("NOME").SetAsString("TROCADO");
    // Abort raises EAbort, which reaches the caller of Post. The typed values have to stay, so the
    // user can correct them and post again.
    EXPECT_THROW(q->Post(), EAbort);
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "TROCADO");
    EXPECT_TRUE(q->Modified());
    EXPECT_EQ(afterPost, 0);

    q->Cancel();
    q->Insert();
    q->FieldByName("ID").SetAsInteger(50);
    EXPECT_THROW(q->Post(), EAbort);
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 50);
    refuse = false;
    q->Post();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(afterPost, 1);
    // The refused insert is still the same record: posting it at last adds one row to the three.
    EXPECT_EQ(q->RecordCount(), 4);
}

TEST_F(DbFixture, AnErrorInABeforeEventLeavesTheStateAsItWas)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    // The Before events run before anything is changed, so an exception there of whatever kind
    // leaves state, rows and position untouched.
    q->BeforeEdit = [](TDataSet&) { throw Exception("sem direito"); };
    q->BeforeInsert = [](TDataSet&) { Abort(); };
    q->BeforeDelete = [](TDataSet&) { Abort(); };
    EXPECT_THROW(q->Edit(), Exception);
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_THROW(q->Insert(), EAbort);
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_THROW(q->Delete(), EAbort);
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->RecNo(), 1);
}

TEST_F(DbFixture, InsertPlacesTheRecordBeforeTheCurrentOneAndAppendAtTheEnd)
{
    auto q = NewQuery("select ID from ITEM order by ID");
    q->Open();
    q->Next();
    q->Insert();
    q->FieldByName("ID").SetAsInteger(20);
    q->Post();
    // Inserting on row 2 gives the new record position 2 and moves the old row 2 to position 3.
    EXPECT_EQ(q->RecNo(), 2);
    q->Append();
    q->FieldByName("ID").SetAsInteger(30);
    q->Post();
    // Append goes to the end wherever the cursor was: three rows plus two new ones make this the
    // fifth.
    EXPECT_EQ(q->RecNo(), 5);
    std::vector<int64_t> ids;
    for (q->First(); !q->Eof(); q->Next())
        ids.push_back(q->FieldByName("ID").AsInteger());
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 20, 2, 3, 30}));
    // cancelling an insert goes back to the record that was current
    q->SetRecNo(3);
    q->Insert();
    q->Cancel();
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(q->RecordCount(), 5);
}

TEST_F(DbFixture, ScrollingPostsAChangedRecordAndCancelsAnUnchangedOne)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    int posts = 0, cancels = 0;
    q->AfterPost = [&](TDataSet&) { ++posts; };
    q->AfterCancel = [&](TDataSet&) { ++cancels; };
    q->Edit();
    // Nothing was assigned, so leaving the row cancels the edit instead of posting it.
    q->Next();
    EXPECT_EQ(cancels, 1);
    q->Edit();
    q->FieldByName("QTD").SetAsFloat(4);
    // This edit has a change, so the same move posts it. The value is still there after going
    // back.
    q->Next();
    EXPECT_EQ(posts, 1);
    q->Prior();
    EXPECT_DOUBLE_EQ(q->FieldByName("QTD").AsFloat(), 4);
    // Edit of an empty dataset inserts
    auto e = NewQuery("select ID from ITEM where ID < 0");
    e->Open();
    // There is no row to edit, so the call starts a new record.
    e->Edit();
    EXPECT_EQ(e->State(), TDataSetState::dsInsert);
}

TEST_F(DbFixture, OldValueIsTheValueBeforeTheChange)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    q->Edit();
    q->FieldByName("NOME").SetAsString("NOVO");
    EXPECT_EQ(q->FieldByName("NOME").OldValue(), Variant("PARAFUSO"));
    EXPECT_EQ(q->FieldByName("NOME").Value(), Variant("NOVO"));
    q->Post();
    // Without cached updates a post makes the new value the old one at once. With them, the
    // database's value is kept until CommitUpdates.
    EXPECT_EQ(q->FieldByName("NOME").OldValue(), Variant("NOVO"));   // without a cache the posted value
    q->Insert();
    // A new record has no earlier values, so its old values are null.
    EXPECT_TRUE(q->FieldByName("NOME").OldValue().IsNull());
    q->Cancel();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "NOVO");
}

TEST_F(DbFixture, FieldEventsValidateAndFollowChanges)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    std::vector<std::string> changes;
    TField& qtd = q->FieldByName("QTD");
    // The handler sees the new value through the field itself. Raising refuses it, and the field
    // goes back to the value before, here 8.
    qtd.OnValidate = [](TField& f) {
        if (f.AsFloat() < 0)
            throw Exception("Quantidade negativa");
    };
    qtd.OnChange = [&](TField& f) { changes.push_back(f.AsString()); };
    q->Edit();
    qtd.SetAsFloat(8);
    EXPECT_THROW(qtd.SetAsFloat(-1), Exception);
    EXPECT_DOUBLE_EQ(qtd.AsFloat(), 8);
    // OnChange runs after a value has passed validation, so the refused -1 leaves no entry.
    EXPECT_EQ(changes, std::vector<std::string>{"8"});
}

TEST_F(DbFixture, RequiredFieldsMustHaveAValueOnPost)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    q->FieldByName("NOME").Required = true;
    // The message names the field by its label, not by its column name.
    q->FieldByName("NOME").SetDisplayLabel("Nome");
    q->Insert();
    q->FieldByName("ID").SetAsInteger(77);
    try {
        q->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "O campo 'Nome' deve ter um valor");
    }
    // The refused post keeps the new record open, so the missing value can still be filled in.
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
}

TEST_F(DbFixture, BlobFieldsKnowWhenTheirContentChanged)
{
    auto q = NewQuery("select * from ITEM order by ID");
    q->Open();
    q->Edit();
    EXPECT_FALSE(q->FieldByName("OBS").Modified());
    q->FieldByName("OBS").SetAsString("outra");
    EXPECT_TRUE(q->FieldByName("OBS").Modified());
    // The mark is kept for each field: changing OBS does not touch FOTO. The post clears it.
    EXPECT_FALSE(q->FieldByName("FOTO").Modified());
    q->Post();
    EXPECT_FALSE(q->FieldByName("OBS").Modified());
}

namespace {
// Stands in for a control on the form: it counts the notices it gets from the data source and does
// nothing else.
struct CountingLink : TDataLink {
    int active = 0, editing = 0, changed = 0, record = 0, updates = 0;
    void ActiveChanged() override { ++active; }
    void EditingChanged() override { ++editing; }
    void DataSetChanged() override { ++changed; }
    void RecordChanged(TField*) override { ++record; }
    void UpdateData() override { ++updates; }
};
} // namespace

TEST_F(DbFixture, DataSourcesTellTheirLinksAboutChanges)
{
    auto q = NewQuery("select * from ITEM order by ID");
    TDataSource ds(q.get());
    CountingLink link;
    link.SetDataSource(&ds);
    int states = 0;
    std::vector<TField*> dataChanges;
    ds.OnStateChange = [&](TDataSource&) { ++states; };
    ds.OnDataChange = [&](TDataSource&, TField* f) { dataChanges.push_back(f); };
    // Set back to zero so that a notice caused by attaching the source is not counted with that of
    // the opening.
    link.active = 0;
    q->Open();
    EXPECT_EQ(link.active, 1);
    EXPECT_TRUE(link.Active());
    EXPECT_EQ(states, 1);
    q->Edit();
    EXPECT_EQ(link.editing, 1);
    EXPECT_TRUE(link.Editing());
    // Opening and editing may have reported changes as well. Only the assignment is of interest
    // here, and it must name its field.
    dataChanges.clear();
    q->FieldByName("NOME").SetAsString("X");
    ASSERT_EQ(dataChanges.size(), 1u);
    EXPECT_EQ(dataChanges[0], &q->FieldByName("NOME"));
    q->Post();
    EXPECT_EQ(link.updates, 1);   // the control was asked for its text before the post
    // One notice for entering the edit state and one for leaving it.
    EXPECT_EQ(link.editing, 2);

    // with controls disabled the links hear nothing, the dataset's own events still run
    int scrolls = 0;
    q->AfterScroll = [&](TDataSet&) { ++scrolls; };
    const int before = link.changed;
    // The calls nest: two disables need two enables, and the links stay silent until the second
    // one.
    q->DisableControls();
    q->DisableControls();
    q->Next();
    q->Next();
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(link.changed, before);
    q->EnableControls();
    EXPECT_EQ(link.changed, before);
    q->EnableControls();
    // The two moves are not replayed one by one. A single notice is enough for a control to read
    // the current row again.
    EXPECT_EQ(link.changed, before + 1);   // one refresh at the end

    // AutoEdit: a control starting to type puts the dataset in edit state
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    q->Cancel();
    ds.AutoEdit = false;
    // With AutoEdit off the link cannot start an edit, and the false result tells the control to
    // ignore the typing.
    EXPECT_FALSE(link.Edit());
    q->Close();
    EXPECT_FALSE(link.Active());
}

namespace {
// Counts the rows the dataset asks the driver for.
class CountingConnection : public qk::testing::ForwardingConnection {
public:
    using ForwardingConnection::ForwardingConnection;
    // Passes everything on to the wrapped cursor, which it owns. The counter belongs to the
    // connection, so the connection must outlive its cursors.
    class CountingCursor : public Cursor {
    public:
        CountingCursor(std::unique_ptr<Cursor> c, int& n) : c_(std::move(c)), n_(n) {}
        const std::vector<ColumnInfo>& Columns() const override { return c_->Columns(); }
        bool Next() override
        {
            bool more = c_->Next();
            // The call that finds the end of the result is not counted, so the number is that of
            // rows delivered.
            if (more)
                ++n_;
            return more;
        }
        Variant Value(size_t column) const override { return c_->Value(column); }
    private:
        std::unique_ptr<Cursor> c_;
        int& n_;
    };
    std::unique_ptr<Cursor> Query(const std::string& sql, const ParamValues& params) override
    {
        return std::make_unique<CountingCursor>(inner_.Query(sql, params), rowsRead);
    }
    // Both ways of running a query are wrapped, so the count holds whichever of them the dataset
    // uses.
    std::unique_ptr<Cursor> QueryReadOnly(const std::string& sql, const ParamValues& params) override
    {
        return std::make_unique<CountingCursor>(inner_.QueryReadOnly(sql, params), rowsRead);
    }
    int rowsRead = 0;
};
} // namespace

TEST_F(DbFixture, OpeningReadsOnlyTheFirstRow)
{
    Numeros(1000);
    CountingConnection counting(*conn);
    db->SetHandle(&counting);
    auto q = NewQuery("select N from NUM order by N");
    q->Open();
    EXPECT_EQ(counting.rowsRead, 1);
    for (int i = 0; i < 99; ++i)
        q->Next();
    // One row from the opening and 99 from the moves: no row is read ahead of the cursor.
    EXPECT_EQ(counting.rowsRead, 100);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 100);
    q->Close();
    q->Open();
    EXPECT_FALSE(q->IsEmpty());
    // Closing abandons the 900 unread rows, and reopening adds a single one.
    EXPECT_EQ(counting.rowsRead, 101);
    EXPECT_EQ(q->RecordCount(), 1000);
    // Counting the rows reads the remaining 999: 101 + 999 = 1100.
    EXPECT_EQ(counting.rowsRead, 1100);
    // a statement that writes first reads what an open query still has to read
    q->Close();
    q->Open();
    db->Execute("delete from NUM where N > 10");
    // The reopening brings 1101, and the delete first makes the open query read its other 999
    // rows. The query thus still has 1000 records, although 990 of them are gone from the table.
    EXPECT_EQ(counting.rowsRead, 2100);
    EXPECT_EQ(q->RecordCount(), 1000);
}

TEST_F(DbFixture, SameTextIsTranslatedOnce)
{
    auto q = NewQuery("select NOME from ITEM where ID = :id");
    q->ParamByName("id").SetAsFloat(1);
    q->Open();
    // The translation depends on the text with its placeholders, not on the parameter values, so
    // the second opening can use the first one's result.
    const uint64_t once = conn->TranslationCount();
    q->Close();
    q->ParamByName("id").SetAsFloat(2);
    q->Open();
    EXPECT_EQ(q->FieldByName("NOME").AsString(), "PORCA");
    EXPECT_EQ(conn->TranslationCount(), once);
}

TEST_F(DbFixture, ATableOpensAllItsRows)
{
    TTable t;
    t.Session = &session;
    t.DatabaseName = "Data_Base";
    t.TableName = "ITEM";
    t.Open();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_STREQ(t.FieldByName("NOME").ClassName(), "TStringField");
    t.Close();
    // The name must be a plain table name. Anything more raises before a statement runs, which the
    // unchanged row count confirms.
    t.TableName = "ITEM; delete from ITEM";
    EXPECT_THROW(t.Open(), EDatabaseError);
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(Scalar("select count(*) from ITEM").AsInteger(), 3);
}

namespace qk::db::testing {

// Reopening reuses the records nobody holds; a bookmark kept across the close
// still holds the record it was taken on, with its values.
TEST_F(DbFixture, ReopeningKeepsBookmarkedRecordsAsTheyWere)
{
    auto q = NewQuery("select ID, NOME from ITEM order by ID");
    q->Open();
    q->Next();
    TBookmark b = q->GetBookmark();   // on PORCA
    // The bookmark keeps its hold on the record across the close, so reopening must not fill that
    // record with new data.
    q->Close();
    conn->Execute("UPDATE ITEM SET NOME = 'MUDOU'", {});
    q->Open();
    std::vector<std::string> nomes;
    for (q->First(); !q->Eof(); q->Next())
        nomes.push_back(q->FieldByName("NOME").AsString());
    EXPECT_EQ(nomes, (std::vector<std::string>{"MUDOU", "MUDOU", "MUDOU"}));
    ASSERT_TRUE(b.row);
    // Index 1 is NOME in the order of the select. The held record keeps its old text, while the
    // reopened rows show MUDOU.
    EXPECT_EQ(b.row->values.Value(1).AsString(), "PORCA");
    EXPECT_FALSE(q->BookmarkValid(b));   // not a record of this opening
}

} // namespace qk::db::testing

TEST_F(DbFixture, ADateColumnOutOfRangeRaisesNamingTheValue)
{
    // A corrupt day count in a DATE column: the row still reads, and the date
    // raises when it is used as one instead of showing a nonsense date.
    QK_EMBEDDED_ONLY("um número de dias qualquer gravado numa coluna de data do arquivo");
    // SQLite stores any number in the column, so 1e20 gets in as a day count through the native
    // call.
    AsSqlite(*conn)->ExecNative("INSERT INTO ITEM VALUES (4, 'ESTRAGADO', 1, 1, 1e20, NULL, NULL)");
    auto q = NewQuery("select * from ITEM where ID = 4");
    q->Open();
    TField& data = q->FieldByName("DATA");
    // Reading the plain number makes no range check, so the stored value can still be inspected.
    EXPECT_DOUBLE_EQ(data.AsFloat(), 1e20);
    const std::string message = "'1E20' não é uma data e hora válida (de 01/01/0001 a 31/12/9999)";
    // Each of the three readers has to turn the number into a date, so each must raise the same
    // message. Without the check in AsString and DisplayText, a grid would show a false date.
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { data.AsDateTime(); }, [&] { data.AsString(); }, [&] { data.DisplayText(); }}) {
        try {
            read();
            // Records the failure without leaving the test, so the remaining readers are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}
