// The server driver against a real server: parameters, values, cursors in
// batches, transactions and savepoints, the statement cache, the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "tests/db_postgres/server_fixture.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::postgres;
using namespace qk::db::postgres::testing;

namespace {

class Driver : public ServerTest {};

TEST_F(Driver, ParametersAreCaseInsensitiveOnePerNameAndBoundEverywhere) {
    auto rows = Rows(*db, "SELECT :Valor + 1, :VALOR * 2, ':valor' /* :valor */ -- :valor\n", {{"valor", Variant(5)}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0][0].AsFloat(), 6);    // 5 + 1
    EXPECT_DOUBLE_EQ(rows[0][1].AsFloat(), 10);   // 5 * 2
    EXPECT_EQ(rows[0][2].AsString(), ":valor");   // inside a literal: text
    // Numbered names as the utility routines write them; a name given with its colon.
    EXPECT_EQ(Scalar(*db, "SELECT 'x' || :1", {{":1", Variant("y")}}).AsString(), "xy");
    // A name not given is NULL.
    EXPECT_TRUE(Scalar(*db, "SELECT :ninguem").IsNull());
}

TEST_F(Driver, NumberKeyEqualsItsTextAndAWholeFloatMatchesATextColumn) {
    db->ExecNative("CREATE TABLE m (codigo numeric, ref text)");
    db->Execute("INSERT INTO m (codigo, ref) VALUES ('123', '456')", {});
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM m WHERE codigo = '123'").AsInteger(), 1);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM m WHERE codigo = :c", {{"c", Variant("123")}}).AsInteger(), 1);
    // 456.0 goes as "456": it matches the text column.
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM m WHERE ref = :r", {{"r", Variant(456.0)}}).AsInteger(), 1);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM m WHERE codigo = :c", {{"c", Variant(123.0)}}).AsInteger(), 1);
}

TEST_F(Driver, ValuesReadAsTheEmbeddedDriverReadsThem) {
    db->ExecNative(
        "CREATE TABLE v (n numeric, i integer, d timestamp(0), s text, e text, c text, b bytea, f double precision);"
        "COMMENT ON COLUMN v.n IS 'NUMBER(10,2)'; COMMENT ON COLUMN v.d IS 'DATE'; "
        "COMMENT ON COLUMN v.s IS 'VARCHAR2(5)'; COMMENT ON COLUMN v.c IS 'CLOB'; COMMENT ON COLUMN v.b IS 'BLOB'");
    // 45000.75 is 15/03/2023 18:00.
    db->Execute("INSERT INTO v VALUES (:n, 42, :d, 'abc', :e, 'texto longo', :b, 1.5)",
                {{"n", Variant(12.5)},
                 {"d", Variant::FromDateTime(45000.75)},
                 {"e", Variant("")},
                 {"b", Variant(Blob{std::string("\x00\x01\xff", 3)})}});
    auto cur = db->Query("SELECT n, i, d, s, e, c, b, f, n + 1 soma, d + 1 amanha FROM v", {});
    ASSERT_TRUE(cur->Next());
    const auto& cols = cur->Columns();
    ASSERT_EQ(cols.size(), 10u);
    struct Case {
        const char* name;
        const char* declType;
        Variant::Type type;
    } cases[] = {
        {"N", "NUMBER(10,2)", Variant::Type::Float},   // the column's comment
        {"I", "NUMBER", Variant::Type::Float},         // no comment: from the server's type
        {"D", "DATE", Variant::Type::DateTime},
        {"S", "VARCHAR2(5)", Variant::Type::Text},
        {"E", "", Variant::Type::Null},                 // '' is NULL
        {"C", "CLOB", Variant::Type::Text},
        {"B", "BLOB", Variant::Type::Blob},
        {"F", "FLOAT", Variant::Type::Float},
        {"SOMA", "", Variant::Type::Float},             // an expression
        {"AMANHA", "DATE", Variant::Type::DateTime},    // a date expression reads as a DATE
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cols[i].name, cases[i].name) << i;
        EXPECT_EQ(cols[i].declType, cases[i].declType) << cases[i].name;
        EXPECT_EQ(cur->Value(i).type(), cases[i].type) << cases[i].name;
    }
    EXPECT_DOUBLE_EQ(cur->Value(0).AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(cur->Value(2).AsDateTime(), 45000.75);
    EXPECT_EQ(cur->Value(6).AsBlob()->bytes, std::string("\x00\x01\xff", 3));
    EXPECT_DOUBLE_EQ(cur->Value(8).AsFloat(), 13.5);
    EXPECT_DOUBLE_EQ(cur->Value(9).AsDateTime(), 45001.75);
    EXPECT_FALSE(cur->Next());
}

TEST_F(Driver, ResultNamesAreUpperCaseUnlessQuoted) {
    auto cur = db->Query("SELECT 1 codigo, 2 AS Nome, 3 \"Quoted\"", {});
    ASSERT_EQ(cur->Columns().size(), 3u);
    EXPECT_EQ(cur->Columns()[0].name, "CODIGO");
    EXPECT_EQ(cur->Columns()[1].name, "NOME");
    EXPECT_EQ(cur->Columns()[2].name, "Quoted");
}

TEST_F(Driver, DatesGoAsTimestampsRoundedToTheSecond) {
    // 45000.5 + 0.4 s: 15/03/2023 12:00:00.4 → 12:00:00; a day before 1899 keeps its time of day.
    const double meioSegundo = 0.4 / 86400;
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {45000.5 + meioSegundo, "2023-03-15 12:00:00"},
        {45000.5 + 2 * meioSegundo, "2023-03-15 12:00:01"},   // 0.8 s rounds up
        {-1.25, "1899-12-29 06:00:00"},
        {0, "1899-12-30 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scalar(*db, "SELECT to_char(:d, 'YYYY-MM-DD HH24:MI:SS')",
                         {{"d", Variant::FromDateTime(c.value)}})
                      .AsString(),
                  c.text)
            << c.value;
    // And read back as the same day count.
    EXPECT_DOUBLE_EQ(Scalar(*db, "SELECT :d", {ParamValue{"d", Variant::FromDateTime(-1.25), true}}).AsDateTime(), -1.25);
    // BETWEEN :d AND :d + 0.99999 covers the whole day.
    db->ExecNative("CREATE TABLE h (data timestamp(0))");
    db->Execute("INSERT INTO h VALUES (:a), (:b), (:c)",
                {{"a", Variant::FromDateTime(45000.0)}, {"b", Variant::FromDateTime(45000.99)}, {"c", Variant::FromDateTime(45001.0)}});
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM h WHERE data BETWEEN :d AND :d + 0.99999",
                     {{"d", Variant::FromDateTime(45000)}})
                  .AsInteger(),
              2);
}

TEST_F(Driver, ACursorReadsInBatchesAndSurvivesACommitInTheMiddle) {
    db->ExecNative("CREATE TABLE n (x integer)");
    db->ExecNative("INSERT INTO n SELECT g FROM generate_series(1, 10000) g");
    auto o = PostgresOptions{};
    o.fetchRows = 500;
    auto c = Open(o);
    auto cur = c->Query("SELECT x FROM n ORDER BY x", {});
    const uint64_t afterOpen = c->RoundTrips();
    int64_t count = 0, sum = 0;
    bool committed = false;
    while (cur->Next()) {
        ++count;
        sum += cur->Value(0).AsInteger();
        if (count == 4000 && !committed) {
            // A transaction of the caller's: it carries on in the cursor's, and
            // its commit first reads the cursor's remaining rows.
            c->StartTransaction();
            c->Execute("INSERT INTO n VALUES (-1)", {});
            c->Commit();
            committed = true;
        }
    }
    EXPECT_EQ(count, 10000);
    EXPECT_EQ(sum, 50005000);   // 10000 * 10001 / 2: the row inserted meanwhile is not among them
    // 4000 rows in 8 batches (the first one came with the opening): 7 more trips before the commit.
    EXPECT_GE(c->RoundTrips() - afterOpen, 7u);
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM n").AsInteger(), 10001);
}

TEST_F(Driver, OutsideATransactionEveryStatementCommitsAtOnceEvenWithACursorOpen) {
    db->ExecNative("CREATE TABLE a (x integer)");
    db->ExecNative("INSERT INTO a SELECT g FROM generate_series(1, 2000) g");
    auto other = Open();
    auto cur = db->Query("SELECT x FROM a ORDER BY x", {});
    ASSERT_TRUE(cur->Next());
    EXPECT_FALSE(db->InTransaction());
    db->Execute("INSERT INTO a VALUES (0)", {});
    // Seen at once by another connection.
    EXPECT_EQ(Scalar(*other, "SELECT COUNT(*) FROM a").AsInteger(), 2001);
    int n = 1;
    while (cur->Next()) ++n;
    EXPECT_EQ(n, 2000);
}

TEST_F(Driver, TransactionsAndSavepoints) {
    db->ExecNative("CREATE TABLE t (x integer)");
    auto other = Open();
    auto count = [&](Connection& c) { return Scalar(c, "SELECT COUNT(*) FROM t").AsInteger(); };

    db->StartTransaction();
    EXPECT_TRUE(db->InTransaction());
    EXPECT_NE(ErrorOf([&] { db->StartTransaction(); }), "");
    db->Execute("INSERT INTO t VALUES (1)", {});
    EXPECT_EQ(count(*other), 0);   // not before the commit
    db->Savepoint("A");
    db->Execute("INSERT INTO t VALUES (2)", {});
    db->Savepoint("B");
    db->Execute("INSERT INTO t VALUES (3)", {});
    db->RollbackToSavepoint("B");
    EXPECT_EQ(count(*db), 2);
    db->ReleaseSavepoint("B");
    db->ReleaseSavepoint("A");
    EXPECT_TRUE(db->InTransaction());
    db->Commit();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(count(*other), 2);

    db->StartTransaction();
    db->Execute("DELETE FROM t", {});
    db->Rollback();
    EXPECT_EQ(count(*other), 2);

    // A savepoint outside a transaction opens one, which its release commits.
    db->Savepoint("S");
    EXPECT_TRUE(db->InTransaction());
    db->Execute("INSERT INTO t VALUES (4)", {});
    EXPECT_EQ(count(*other), 2);
    db->ReleaseSavepoint("S");
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(count(*other), 3);

    // COMMIT and ROLLBACK without a transaction do nothing.
    db->Commit();
    db->Rollback();
    db->Execute("COMMIT", {});
}

TEST_F(Driver, ASavepointNameThatIsNotOpenIsRefusedAndTheTransactionGoesOn) {
    db->ExecNative("CREATE TABLE s (x integer)");
    db->StartTransaction();
    db->Execute("INSERT INTO s VALUES (1)", {});
    EXPECT_EQ(ErrorOf([&] { db->RollbackToSavepoint("NAO_HA"); }), "no such savepoint: NAO_HA");
    EXPECT_EQ(ErrorOf([&] { db->ReleaseSavepoint("NAO_HA"); }), "no such savepoint: NAO_HA");
    db->Execute("INSERT INTO s VALUES (2)", {});
    db->Commit();
    EXPECT_EQ(Scalar(*db, "SELECT SUM(x) FROM s").AsInteger(), 3);
}

TEST_F(Driver, CursorsKeepTheirRowsThroughRollbacks) {
    db->ExecNative("CREATE TABLE k (x integer); INSERT INTO k SELECT g FROM generate_series(1, 1200) g");
    PostgresOptions o;
    o.fetchRows = 100;
    auto c = Open(o);
    auto count = [](Cursor& cur) {
        int n = 0;
        while (cur.Next()) ++n;
        return n;
    };
    c->StartTransaction();
    auto before = c->Query("SELECT x FROM k", {});
    ASSERT_TRUE(before->Next());
    c->Savepoint("S");
    c->Execute("DELETE FROM k WHERE x > 600", {});
    auto after = c->Query("SELECT x FROM k", {});   // sees the delete: 600 rows
    ASSERT_TRUE(after->Next());
    // The cursor declared after the savepoint closes with its rollback: its rows stay readable.
    c->RollbackToSavepoint("S");
    EXPECT_EQ(count(*after) + 1, 600);
    c->Rollback();
    EXPECT_EQ(count(*before) + 1, 1200);
}

TEST_F(Driver, TheFirstBatchIsAPageAndTheNextOnesAreFull) {
    db->ExecNative("CREATE TABLE f (x integer)");
    db->ExecNative("INSERT INTO f SELECT g FROM generate_series(1, 1000) g");
    PostgresOptions o;
    o.fetchRows = 500;
    o.firstFetchRows = 128;
    auto c = Open(o);
    auto cur = c->Query("SELECT x FROM f ORDER BY x", {});
    const uint64_t afterOpen = c->RoundTrips();
    int n = 0;
    std::vector<uint64_t> tripsAt;   // round trips after open, when row n was read
    while (cur->Next()) {
        ++n;
        if (n == 128 || n == 129 || n == 628 || n == 629) tripsAt.push_back(c->RoundTrips() - afterOpen);
        EXPECT_EQ(cur->Value(0).AsInteger(), n);
    }
    EXPECT_EQ(n, 1000);
    // Rows 1-128 came with the opening; 129-628 in one more fetch; 629-1000 in another.
    ASSERT_EQ(tripsAt.size(), 4u);
    EXPECT_EQ(tripsAt[0], 0u);
    EXPECT_EQ(tripsAt[1], 1u);
    EXPECT_EQ(tripsAt[2], 1u);
    EXPECT_GE(tripsAt[3], 2u);   // the last fetch (and the end of the implicit transaction)
}

TEST_F(Driver, AFetchThatFailsRaisesAtItsRowsAndTheTransactionGoesOn) {
    db->ExecNative("CREATE TABLE z (x integer); INSERT INTO z SELECT g FROM generate_series(1, 1000) g");
    PostgresOptions o;
    o.fetchRows = 500;
    o.firstFetchRows = 500;
    auto c = Open(o);
    c->StartTransaction();
    c->Execute("INSERT INTO z VALUES (0)", {});
    // 1 / (x - 700) divides by zero at x = 700, in the second batch.
    auto cur = c->Query("SELECT 1 / (x - 700) FROM z WHERE x > 0 ORDER BY x", {});
    int n = 0;
    const std::string e = ErrorOf([&] {
        while (cur->Next()) ++n;
    });
    EXPECT_EQ(n, 500);
    EXPECT_EQ(e, "ORA-01476: divisor is equal to zero");
    EXPECT_FALSE(cur->Next());
    c->Execute("INSERT INTO z VALUES (-1)", {});
    c->Commit();
    EXPECT_EQ(Scalar(*c, "SELECT COUNT(*) FROM z WHERE x <= 0").AsInteger(), 2);
}

TEST_F(Driver, AFailedStatementUndoesOnlyItselfInsideATransaction) {
    db->ExecNative("CREATE TABLE u (x integer PRIMARY KEY)");
    db->StartTransaction();
    db->Execute("INSERT INTO u VALUES (1)", {});
    EXPECT_NE(ErrorOf([&] { db->Execute("INSERT INTO u VALUES (1)", {}); }), "");
    EXPECT_NE(ErrorOf([&] { Scalar(*db, "SELECT 1 / 0"); }), "");
    db->Execute("INSERT INTO u VALUES (2)", {});
    db->Commit();
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM u").AsInteger(), 2);
}

TEST_F(Driver, RowsAffected) {
    db->ExecNative("CREATE TABLE r (v integer); INSERT INTO r VALUES (1), (2)");
    EXPECT_EQ(db->Execute("UPDATE r SET v = v + 1", {}), 2);
    EXPECT_EQ(db->Execute("CREATE TABLE r2 (v integer)", {}), 0);
    EXPECT_EQ(db->Execute("DELETE FROM r WHERE v > 100", {}), 0);
    // A block counts its last statement that changed rows.
    EXPECT_EQ(db->Execute("BEGIN UPDATE r SET v = v; DELETE FROM r WHERE v = 2; END;", {}), 1);
}

TEST_F(Driver, AStatementRunAgainReusesItsTranslationAndPreparedStatement) {
    db->ExecNative("CREATE TABLE p (x integer)");
    const uint64_t translations = db->TranslationCount();
    const uint64_t reuses = db->PreparedReuses();
    for (int i = 0; i < 5; ++i) db->Execute("INSERT INTO p VALUES (:x)", {{"x", Variant(i)}});
    EXPECT_EQ(db->TranslationCount(), translations + 1);
    EXPECT_EQ(db->PreparedReuses(), reuses + 4);
    // Another type of value is another prepared statement of the same text.
    // (it fails: a date into an integer column; the text stays translated once)
    EXPECT_NE(ErrorOf([&] { db->Execute("INSERT INTO p VALUES (:x)", {{"x", Variant::FromDateTime(1)}}); }), "");
    EXPECT_EQ(db->TranslationCount(), translations + 1);
    EXPECT_EQ(Scalar(*db, "SELECT SUM(x) FROM p").AsInteger(), 10);
}

TEST_F(Driver, ServerClockWithTheOffset) {
    const TDateTime before = db->ServerNow();
    db->SetServerClockOffset(1.25);
    const TDateTime after = db->ServerNow();
    // A day and six hours later, give or take the time between the two readings.
    EXPECT_NEAR(after - before, 1.25, 1.0 / 24);
    EXPECT_EQ(Scalar(*db, "SELECT current_setting('qk.clock_offset', true)").AsString(), "1.25");
    // Kept across a rollback.
    db->StartTransaction();
    db->SetServerClockOffset(2);
    db->Execute("SELECT 1", {});
    db->Rollback();
    EXPECT_EQ(Scalar(*db, "SELECT current_setting('qk.clock_offset', true)").AsString(), "2");
}

} // namespace
