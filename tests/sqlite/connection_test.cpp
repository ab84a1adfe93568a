// The driver against real database files: Oracle semantics, sequences, side
// file, locks, blocks, result names and the translation cache.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/db/error_texts.h"
#include "platform/db/sqlite/file_locks.h"
#include "platform/db/sqlite/oracle_functions.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "tests/support/query_rows.h"
#include "tests/support/forwarding_connection.h"
#include "tests/support/test_dir.h"

using namespace qk;
using namespace qk::db;
using namespace qk::db::sqlite;
using namespace qk::db::translator;
namespace fs = std::filesystem;

namespace {

using TempDir = qk::testing::TestDir;

using qk::testing::Row;
using qk::testing::Rows;
using qk::testing::Scalar;

// Numbers as the server writes them (not with the process' decimal comma).
std::string Str(const Variant& v) {
    if (v.IsNull()) return "<null>";
    if (v.type() == Variant::Type::Float || v.type() == Variant::Type::Integer || v.type() == Variant::Type::DateTime)
        return OracleNumberText(v.AsFloat());
    return v.AsString();
}

class MemoryDb : public ::testing::Test {
protected:
    void SetUp() override { db = SqliteConnection::Open(":memory:"); }
    std::unique_ptr<SqliteConnection> db;
};

// ---------------------------------------------------------------------------
// Oracle semantics

TEST_F(MemoryDb, EmptyStringBindsAndComparesAsNull) {
    db->ExecNative("CREATE TABLE T(ID NUMBER(5), A VARCHAR2(10))");
    db->Execute("INSERT INTO T (ID, A) VALUES (1, :a)", {{"A", Variant(std::string())}});
    db->Execute("INSERT INTO T (ID, A) VALUES (2, '')", {});
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM T WHERE A IS NULL").AsInteger(), 2);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM T WHERE A = ''").AsInteger(), 0);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM T WHERE A = :a", {{"a", Variant("")}}).AsInteger(), 0);
    EXPECT_TRUE(Scalar(*db, "SELECT A FROM T WHERE ID = 1").IsNull());
}

TEST_F(MemoryDb, ConcatenationSkipsNull) {
    EXPECT_EQ(Str(Scalar(*db, "SELECT 'a' || NULL FROM DUAL")), "a");
    EXPECT_EQ(Str(Scalar(*db, "SELECT NULL || 'b' || NULL FROM DUAL")), "b");
    EXPECT_TRUE(Scalar(*db, "SELECT NULL || NULL FROM DUAL").IsNull());
    // Numbers as the server writes them: 10 not 10.0, .5 without the zero.
    EXPECT_EQ(Str(Scalar(*db, "SELECT 'n=' || 10 || ';' || 0.5 || ';' || (7 / 2) FROM DUAL")), "n=10;.5;3.5");
}

TEST_F(MemoryDb, LikeIsCaseSensitive) {
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM DUAL WHERE 'Abc' LIKE 'a%'").AsInteger(), 0);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM DUAL WHERE 'abc' LIKE 'a%'").AsInteger(), 1);
}

TEST_F(MemoryDb, UpperAndLowerHandleAccents) {
    EXPECT_EQ(Str(Scalar(*db, "SELECT UPPER('ção') FROM DUAL")), "ÇÃO");
    EXPECT_EQ(Str(Scalar(*db, "SELECT LOWER('AÇÚCAR É') FROM DUAL")), "açúcar é");
    EXPECT_EQ(OracleUpper("maçã ü ñ"), "MAÇÃ Ü Ñ");
}

TEST_F(MemoryDb, DivisionIsReal) {
    EXPECT_DOUBLE_EQ(Scalar(*db, "SELECT 7 / 2 FROM DUAL").AsFloat(), 3.5);
    EXPECT_DOUBLE_EQ(Scalar(*db, "SELECT 1 + 3 / 4 * 2 FROM DUAL").AsFloat(), 2.5);   // 1 + 0.75 * 2
    EXPECT_DOUBLE_EQ(Scalar(*db, "SELECT 12 / 2 / 4 FROM DUAL").AsFloat(), 1.5);      // (12 / 2) / 4
    EXPECT_TRUE(Scalar(*db, "SELECT 1 / NULL FROM DUAL").IsNull());
    try {
        Scalar(*db, "SELECT 1 / 0 FROM DUAL");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01476"), std::string::npos) << e.what();
    }
}

TEST_F(MemoryDb, DivisionChainsDivideLeftToRight) {
    // A chain of divisions runs as one call (and calls of 100 arguments for
    // long chains): each step divides the quotient so far.
    std::string ones;
    for (int i = 0; i < 250; ++i) ones += " / 1";
    const struct { const char* name; std::string sql; double value; } cases[] = {
        {"three", "SELECT 100 / 5 / 4 FROM DUAL", 5},
        {"product_between", "SELECT 100 / 5 * 2 / 8 FROM DUAL", 5},
        {"long", "SELECT 3" + ones + " / 4 FROM DUAL", 0.75},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Scalar(*db, c.sql).AsFloat(), c.value) << c.name;
    EXPECT_TRUE(Scalar(*db, "SELECT 1 / 2 / NULL FROM DUAL").IsNull());
    // The zero divisor is reached before the NULL one; after a NULL nothing is divided.
    EXPECT_THROW(Scalar(*db, "SELECT 1 / 0 / NULL FROM DUAL"), EDatabaseError);
    EXPECT_TRUE(Scalar(*db, "SELECT 1 / NULL / 0 FROM DUAL").IsNull());
    EXPECT_THROW(Scalar(*db, "SELECT 1 / 2 / 0 FROM DUAL"), EDatabaseError);
}

TEST_F(MemoryDb, NumberKeyEqualsItsText) {
    db->ExecNative("CREATE TABLE M(CODIGO NUMBER(10), REF VARCHAR2(10))");
    db->Execute("INSERT INTO M (CODIGO, REF) VALUES ('123', '456')", {});
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM M WHERE CODIGO = '123'").AsInteger(), 1);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM M WHERE CODIGO = :c", {{"c", Variant("123")}}).AsInteger(), 1);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM M WHERE CODIGO IN ('123', '9')").AsInteger(), 1);
    // A float parameter that holds a whole number matches the text column too.
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM M WHERE REF = :r", {{"r", Variant(456.0)}}).AsInteger(), 1);
}

TEST_F(MemoryDb, ResultNamesAreUpperCaseUnlessQuoted) {
    db->ExecNative("CREATE TABLE t(codigo NUMBER(5), Nome VARCHAR2(10), DATA DATE)");
    auto cur = db->Query("select codigo, nome as apelido, 1 + 1 soma, 'x' \"Quoted\", data from t", {});
    const auto& cols = cur->Columns();
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[0].name, "CODIGO");
    EXPECT_EQ(cols[1].name, "APELIDO");
    EXPECT_EQ(cols[2].name, "SOMA");
    EXPECT_EQ(cols[3].name, "Quoted");
    EXPECT_EQ(cols[0].declType, "NUMBER(5)");
    EXPECT_EQ(cols[1].declType, "VARCHAR2(10)");
    EXPECT_EQ(cols[4].declType, "DATE");
    EXPECT_EQ(cols[2].declType, "");
}

TEST_F(MemoryDb, NumbersReadAsFloatAndDatesAsDateTime) {
    db->ExecNative("CREATE TABLE T(N NUMBER(10), D DATE, S VARCHAR2(5))");
    db->Execute("INSERT INTO T VALUES (42, :d, 'x')", {{"d", Variant::FromDateTime(45000.25)}});
    auto rows = Rows(*db, "SELECT N, D, S, COUNT(*) OVER () FROM T");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].type(), Variant::Type::Float);
    EXPECT_DOUBLE_EQ(rows[0][0].AsFloat(), 42);
    EXPECT_EQ(rows[0][1].type(), Variant::Type::DateTime);
    EXPECT_DOUBLE_EQ(rows[0][1].AsDateTime(), 45000.25);
    EXPECT_EQ(rows[0][2].type(), Variant::Type::Text);
    EXPECT_EQ(rows[0][3].type(), Variant::Type::Float);
}

TEST_F(MemoryDb, ParametersAreCaseInsensitiveAndBoundEverywhere) {
    auto rows = Rows(*db, "SELECT :Valor + 1, :VALOR * 2, ':valor' FROM DUAL /* :valor */", {{"valor", Variant(5)}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0][0].AsFloat(), 6);
    EXPECT_DOUBLE_EQ(rows[0][1].AsFloat(), 10);
    EXPECT_EQ(rows[0][2].AsString(), ":valor");
    // Numbered names as the utility routines write them.
    EXPECT_EQ(Str(Scalar(*db, "SELECT 'x' || :1 FROM DUAL", {{"1", Variant("y")}})), "xy");
}

TEST_F(MemoryDb, ChangeHistoryOfAMaterial) {
    db->ExecNative(
        "CREATE TABLE TALVO__PARAMETRO_LOG(NOME_TABELA VARCHAR2(60), CHAVE_TABELA VARCHAR2(60), NOME_CAMPO VARCHAR2(60),"
        " VALOR_ANTERIOR VARCHAR2(4000), VALOR_ATUAL VARCHAR2(4000), DATA_ALTERACAO DATE, USUARIO VARCHAR2(30));"
        // 45000 is 15/03/2023; 45001.2 is the next day, outside the period of one day.
        "INSERT INTO TALVO__PARAMETRO_LOG VALUES ('TALVO_MAT.MATERIAL', '7', 'NOME', 'A', 'B', 45000.5, 'ANA'),"
        " ('TALVO_MAT.MATERIAL', '7', 'USUARIO_ALTERACAO', 'X', 'Y', 45000.6, 'ANA'),"
        " ('TALVO_MAT.MATERIAL', '7', 'XYZ', NULL, 'Z', 45000.9, 'RUI'),"
        " ('TALVO_MAT.MATERIAL', '7', 'ABC', 'P', 'Q', 45001.2, 'RUI'),"
        " ('TALVO_MAT.MATERIAL', '8', 'NOME', 'C', 'D', 45000.7, 'ANA')");
    const char* sql =
        "SELECT LOG.CHAVE_TABELA CODIGO_MATERIAL, LOG.DATA_ALTERACAO, LOG.USUARIO, 'MATERIAL' NOME_TABELA,\n"
        "       TO_CLOB('Campo: ' || LOG.NOME_CAMPO || ' Valor Anterior: ' || TO_CHAR(LOG.VALOR_ANTERIOR) || "
        "' Valor Atual: ' || TO_CHAR(LOG.VALOR_ATUAL)) VALORES,\n"
        "       '' OPERACAO, LOG.CHAVE_TABELA, LOG.NOME_CAMPO, LOG.VALOR_ANTERIOR, LOG.VALOR_ATUAL\n"
        "  FROM TALVO.PARAMETRO_LOG LOG\n"
        " WHERE LOG.NOME_TABELA = 'TALVO_MAT.MATERIAL'\n"
        "   AND LOG.DATA_ALTERACAO BETWEEN :DATA_ALTERACAO_INICIAL AND :DATA_ALTERACAO_FINAL + 0.99999\n"
        "   AND LOG.CHAVE_TABELA = :CODIGO_MATERIAL\n"
        "   AND LOG.NOME_CAMPO NOT IN ('USUARIO_ALTERACAO', 'DATA_ALTERACAO')\n"
        " ORDER BY LOG.DATA_ALTERACAO DESC";
    auto rows = Rows(*db, sql,
                     {{"DATA_ALTERACAO_INICIAL", Variant::FromDateTime(45000)},
                      {"DATA_ALTERACAO_FINAL", Variant::FromDateTime(45000)},
                      {"CODIGO_MATERIAL", Variant("7")}});
    ASSERT_EQ(rows.size(), 2u);
    // Newest first; a missing old value adds nothing to the text.
    EXPECT_EQ(rows[0][4].AsString(), "Campo: XYZ Valor Anterior:  Valor Atual: Z");
    EXPECT_EQ(rows[1][4].AsString(), "Campo: NOME Valor Anterior: A Valor Atual: B");
    EXPECT_TRUE(rows[0][5].IsNull());
}

TEST_F(MemoryDb, CancelFromAnotherThreadStopsTheStatementAndTheConnectionGoesOn) {
    // Cancels until the statement on this thread returns (a cancel before it
    // starts does nothing).
    std::atomic<bool> done{false};
    std::thread t([&] {
        while (!done) {
            db->Cancel();
            std::this_thread::yield();
        }
    });
    std::string e;
    try {
        Scalar(*db, "WITH RECURSIVE C(X) AS (SELECT 1 FROM DUAL UNION ALL SELECT X + 1 FROM C WHERE X < 1000000000000)"
                    " SELECT COUNT(*) FROM C");
    } catch (const EDatabaseError& x) {
        e = x.TechnicalText();
        EXPECT_TRUE(IsCancellation(x)) << x.what();
    }
    done = true;
    t.join();
    EXPECT_EQ(e, "ORA-01013: user requested cancel of current operation");
    EXPECT_EQ(Scalar(*db, "SELECT 1 FROM DUAL").AsInteger(), 1);
    // Nothing running: nothing happens.
    db->Cancel();
    EXPECT_EQ(Scalar(*db, "SELECT 2 FROM DUAL").AsInteger(), 2);
}

TEST_F(MemoryDb, RowsAffectedOfAStatementThatChangesNoRowIsZero) {
    db->ExecNative("CREATE TABLE R(V NUMBER); INSERT INTO R VALUES (1),(2)");
    EXPECT_EQ(db->Execute("UPDATE R SET V = V + 1", {}), 2);
    // DDL after the update: nothing changed, whatever the update counted.
    EXPECT_EQ(db->Execute("CREATE TABLE R2(V NUMBER)", {}), 0);
    EXPECT_EQ(db->Execute("DELETE FROM R WHERE V > 100", {}), 0);
}

TEST_F(MemoryDb, DateExpressionsReadAsDates) {
    db->ExecNative(
        "CREATE TABLE TALVO_MAT__OBSERVACAO(ID NUMBER(10), DATA DATE, VALOR NUMBER(10,2));"
        // 45000.75 is 15/03/2023 18:00; 45002.25 is 17/03/2023 06:00.
        "INSERT INTO TALVO_MAT__OBSERVACAO VALUES (1, 45000.75, 2.75), (2, 45002.25, 3.25)");
    auto check = [&](const std::string& sql, const std::vector<bool>& dates, const std::vector<double>& first) {
        auto cur = db->Query(sql, {});
        ASSERT_TRUE(cur->Next()) << sql;
        ASSERT_EQ(cur->Columns().size(), dates.size()) << sql;
        for (size_t i = 0; i < dates.size(); ++i) {
            Variant v = cur->Value(i);
            EXPECT_EQ(v.type() == Variant::Type::DateTime, dates[i]) << sql << " column " << i;
            EXPECT_EQ(cur->Columns()[i].declType == "DATE", dates[i]) << sql << " column " << i;
            EXPECT_DOUBLE_EQ(v.AsFloat(), first[i]) << sql << " column " << i;
        }
    };
    // The observations' list: the day of each one, newest first (45002.25 → 45002).
    check("SELECT ID, TRUNC(DATA) DATA FROM TALVO_MAT.OBSERVACAO ORDER BY DATA DESC, ID DESC", {false, true},
          {2, 45002});
    check("SELECT MAX(O.DATA) ULTIMA, MIN(O.VALOR) MENOR FROM TALVO_MAT.OBSERVACAO O", {true, false}, {45002.25, 2.75});
    check("SELECT NVL(DATA, SYSDATE) D, TRUNC(VALOR) T, ROUND(VALOR, 1) R FROM TALVO_MAT.OBSERVACAO WHERE ID = 1",
          {true, false, false}, {45000.75, 2, 2.8});
    check("SELECT TRUNC(DATA, 'MM') MES FROM TALVO_MAT.OBSERVACAO WHERE ID = 2", {true}, {44986});   // 01/03/2023
}

TEST_F(MemoryDb, ALongConcatenation) {
    // 200 pieces of one letter: more than SQLite takes as arguments of one call.
    std::string sql = "SELECT 'a'";
    for (int i = 1; i < 200; ++i) sql += " || 'a'";
    EXPECT_EQ(Str(Scalar(*db, sql + " FROM DUAL")), std::string(200, 'a'));
}

TEST_F(MemoryDb, RownumLimitFromAnExpression) {
    db->ExecNative("CREATE TABLE N(V NUMBER); INSERT INTO N VALUES (1),(2),(3),(4),(5)");
    auto rows = Rows(*db, "SELECT TMP.* FROM (SELECT V FROM N ORDER BY V) TMP WHERE ROWNUM <= (:PAGINA_INDEX * 2)",
                     {{"PAGINA_INDEX", Variant(2.0)}});
    EXPECT_EQ(rows.size(), 4u);   // 2 pages of 2
}

TEST_F(MemoryDb, NestedBlockRunsItsCall) {
    RoutineRegistry::Register("TALVO_VEN.PKG_PRODUTO.SETAR_PARAMETROS_INCIAIS");
    sqlite3_create_function_v2(
        db->Handle(), "TALVO_VEN__PKG_PRODUTO__SETAR_PARAMETROS_INCIAIS", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) {
            SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx))->Session().vars["MATERIAL"] =
                reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
            sqlite3_result_null(ctx);
        },
        nullptr, nullptr, nullptr);
    db->Execute(" begin  \n  begin \n   talvo_ven.pkg_produto.setar_parametros_inciais(:p_codigo_material); \n"
                "  end;  \n end;   ",
                {{"p_codigo_material", Variant("1234")}});
    EXPECT_EQ(db->Session().vars["MATERIAL"], "1234");
}

// ---------------------------------------------------------------------------
// Outer joins and ROWNUM

class JoinDb : public MemoryDb {
protected:
    void SetUp() override {
        MemoryDb::SetUp();
        db->ExecNative(
            "CREATE TABLE A(ID NUMBER, NOME VARCHAR2(10));"
            "CREATE TABLE B(ID NUMBER, AID NUMBER, NOME VARCHAR2(10));"
            "CREATE TABLE C(ID NUMBER, BID NUMBER, NOME VARCHAR2(10));"
            "INSERT INTO A VALUES (1,'a1'),(2,'a2'),(3,'a3');"
            "INSERT INTO B VALUES (10,1,'b10'),(20,2,'b20');"
            "INSERT INTO C VALUES (100,10,'c100');");
    }
    std::vector<std::string> Flat(const std::string& sql) {
        std::vector<std::string> out;
        for (auto& r : Rows(*db, sql)) {
            std::string line;
            for (auto& v : r) line += (line.empty() ? "" : ",") + Str(v);
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(JoinDb, OuterJoinChainOfThree) {
    // a1 → b10 → c100; a2 → b20 → no C; a3 → no B, so no C either.
    EXPECT_EQ(Flat("SELECT A.NOME, B.NOME, C.NOME FROM C, B, A "
                   "WHERE A.ID = B.AID(+) AND B.ID = C.BID(+) ORDER BY A.ID"),
              (std::vector<std::string>{"a1,b10,c100", "a2,b20,<null>", "a3,<null>,<null>"}));
}

TEST_F(JoinDb, OuterJoinConditionOnTheOuterTableStaysInTheJoin) {
    // B.NOME(+) <> 'b20' is part of the join: a2 keeps its row with no B.
    EXPECT_EQ(Flat("SELECT A.NOME, B.NOME FROM A, B WHERE A.ID = B.AID(+) AND B.NOME(+) <> 'b20' ORDER BY A.ID"),
              (std::vector<std::string>{"a1,b10", "a2,<null>", "a3,<null>"}));
    // Without (+) it filters the joined rows: only a1 remains (NULL <> 'b20' is not true).
    EXPECT_EQ(Flat("SELECT A.NOME, B.NOME FROM A, B WHERE A.ID = B.AID(+) AND B.NOME <> 'b20' ORDER BY A.ID"),
              (std::vector<std::string>{"a1,b10"}));
}

TEST_F(JoinDb, RownumPages) {
    db->ExecNative("CREATE TABLE N(V NUMBER); INSERT INTO N VALUES (1),(2),(3),(4),(5)");
    // Descending 5,4,3,2,1; the first four get RN 1..4; RN > 2 keeps (3,3) and (4,2).
    EXPECT_EQ(Flat("SELECT * FROM (SELECT ROWNUM RN, X.* FROM (SELECT V FROM N ORDER BY V DESC) X "
                   "WHERE ROWNUM <= 4) WHERE RN > 2"),
              (std::vector<std::string>{"3,3", "4,2"}));
    EXPECT_EQ(Flat("SELECT V FROM N WHERE V > 1 AND ROWNUM < 3 ORDER BY V"), (std::vector<std::string>{"2", "3"}));
    // A line comment before the ROWNUM limit does not swallow it.
    EXPECT_EQ(Flat("SELECT V FROM N WHERE ROWNUM <= 2 -- primeiras\nORDER BY V -- ordem"),
              (std::vector<std::string>{"1", "2"}));
}

TEST_F(JoinDb, NullsSortLastAscending) {
    EXPECT_EQ(Flat("SELECT C.NOME FROM A, C WHERE A.ID + 99 = C.ID(+) ORDER BY C.NOME"),
              (std::vector<std::string>{"c100", "<null>", "<null>"}));
}

TEST_F(JoinDb, MinusAndDeleteWithoutFrom) {
    EXPECT_EQ(Flat("SELECT ID FROM A MINUS SELECT AID FROM B"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(db->Execute("DELETE B WHERE AID = 2", {}), 1);
    EXPECT_EQ(db->Execute("SELECT ID FROM A FOR UPDATE", {}), 0);
}

TEST_F(JoinDb, RownumInALaterBranchLimitsOnlyThatBranch) {
    // The first branch gives 1; the second gives one of 2 and 3 (the first read, 2).
    EXPECT_EQ(Flat("SELECT ID FROM A WHERE ID = 1 UNION ALL SELECT ID FROM A WHERE ID >= 2 AND ROWNUM <= 1"),
              (std::vector<std::string>{"1", "2"}));
    // The ordering belongs to the whole compound: {3} and {1}, descending.
    EXPECT_EQ(Flat("SELECT ID FROM A WHERE ID = 3 UNION SELECT ID FROM A WHERE ROWNUM <= 1 ORDER BY 1 DESC"),
              (std::vector<std::string>{"3", "1"}));
    // A middle branch: 1, then one row of B (AID 1), then 3.
    EXPECT_EQ(Flat("SELECT ID FROM A WHERE ID = 1 UNION ALL SELECT AID FROM B WHERE ROWNUM = 1 "
                   "UNION ALL SELECT ID FROM A WHERE ID = 3"),
              (std::vector<std::string>{"1", "1", "3"}));
}

TEST_F(JoinDb, RownumNumbersTheRowsBeforeTheyAreGrouped) {
    // A has three rows; the server counts the first two.
    EXPECT_EQ(Flat("SELECT COUNT(*) FROM A WHERE ROWNUM <= 2"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Flat("SELECT COUNT(*) QTD FROM A WHERE ROWNUM = 1"), (std::vector<std::string>{"1"}));
    // IDs 2 and 3 pass the condition, both within the limit; the alias still names the table.
    EXPECT_EQ(Flat("SELECT COUNT(X.ID), SUM(X.ID) FROM A X WHERE X.ID > 1 AND ROWNUM <= 5"),
              (std::vector<std::string>{"2,5"}));
    // One row of B read (AID 1): one group, one distinct value.
    EXPECT_EQ(Flat("SELECT AID, COUNT(*) FROM B WHERE ROWNUM < 2 GROUP BY AID"), (std::vector<std::string>{"1,1"}));
    // IDs 1 and 2 are read, both 'p': one distinct row (the third row's 'q' is never read).
    EXPECT_EQ(Flat("SELECT DISTINCT CASE WHEN ID < 3 THEN 'p' ELSE 'q' END FROM A WHERE ROWNUM <= 2"),
              (std::vector<std::string>{"p"}));
    // A window over the numbered rows: two rows, each counting two.
    EXPECT_EQ(Flat("SELECT ID, COUNT(*) OVER () FROM A WHERE ROWNUM <= 2 ORDER BY ID"),
              (std::vector<std::string>{"1,2", "2,2"}));
    // Over a join the numbered rows cannot be read apart: refused rather than counted wrong.
    EXPECT_THROW(Flat("SELECT COUNT(*) FROM A, B WHERE A.ID = B.AID AND ROWNUM <= 1"), EDatabaseError);
}

TEST_F(JoinDb, OuterJoinConditionsInParentheses) {
    EXPECT_EQ(Flat("SELECT A.NOME, B.NOME FROM A, B WHERE (A.ID = B.AID(+)) ORDER BY A.ID"),
              (std::vector<std::string>{"a1,b10", "a2,b20", "a3,<null>"}));
    EXPECT_EQ(Flat("SELECT A.NOME, B.NOME FROM A, B WHERE ((A.ID = B.AID(+)) AND B.NOME(+) <> 'b20') ORDER BY A.ID"),
              (std::vector<std::string>{"a1,b10", "a2,<null>", "a3,<null>"}));
    // As on the server, (+) may not stand in an operand of OR, with or without parentheses.
    EXPECT_THROW(Flat("SELECT A.NOME FROM A, B WHERE (A.ID = B.AID(+) OR A.ID = 1)"), EDatabaseError);
}

// ---------------------------------------------------------------------------
// Functions

struct FnCase {
    const char* expr;
    const char* expected;   // text of the result, "<null>" for NULL
};

class Functions : public ::testing::TestWithParam<FnCase> {};

TEST_P(Functions, Evaluate) {
    auto db = SqliteConnection::Open(":memory:");
    const FnCase& c = GetParam();
    EXPECT_EQ(Str(Scalar(*db, std::string("SELECT ") + c.expr + " FROM DUAL")), c.expected) << c.expr;
}

// Day counts: 1899-12-30 = 0, so 1900-01-01 = 2.
const FnCase kFunctions[] = {
    {"TO_DATE('01/01/1900', 'DD/MM/YYYY')", "2"},
    {"TO_CHAR(TO_DATE('25/12/2026 13:45:10', 'DD/MM/YYYY HH24:MI:SS'), 'YYYY-MM-DD HH24:MI:SS')", "2026-12-25 13:45:10"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'DD/MM/YYYY')", "05/03/2024"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'MM')", "03"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'YYYY')", "2024"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'DD-MON-YY')", "05-MAR-24"},
    {"TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'fmDD/MM/YYYY')", "5/3/2024"},
    {"TO_CHAR(TO_DATE('05/03/2024 07:08', 'DD/MM/YYYY HH24:MI'), 'HH:MI AM')", "07:08 AM"},
    {"TO_CHAR(TRUNC(TO_DATE('15/08/2024 18:30', 'DD/MM/YYYY HH24:MI')), 'DD/MM/YYYY HH24:MI')", "15/08/2024 00:00"},
    {"TO_CHAR(TRUNC(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY')", "01/08/2024"},
    {"TO_CHAR(TRUNC(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'YYYY'), 'DD/MM/YYYY')", "01/01/2024"},
    {"TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY')", "29/02/2024"},
    {"TO_CHAR(ADD_MONTHS(TO_DATE('29/02/2024', 'DD/MM/YYYY'), 12), 'DD/MM/YYYY')", "28/02/2025"},
    {"TO_CHAR(ADD_MONTHS(TO_DATE('15/01/2024', 'DD/MM/YYYY'), -2), 'DD/MM/YYYY')", "15/11/2023"},
    {"TO_CHAR(LAST_DAY(TO_DATE('10/02/2023', 'DD/MM/YYYY')), 'DD/MM/YYYY')", "28/02/2023"},
    {"MONTHS_BETWEEN(TO_DATE('31/03/2024', 'DD/MM/YYYY'), TO_DATE('29/02/2024', 'DD/MM/YYYY'))", "1"},
    // 0 months and 14 days of 31: 14/31 = 0.451612903225806
    {"ROUND(MONTHS_BETWEEN(TO_DATE('15/03/2024', 'DD/MM/YYYY'), TO_DATE('01/03/2024', 'DD/MM/YYYY')), 6)", ".451613"},
    {"TO_CHAR(TO_DATE('01/03/2024', 'DD/MM/YYYY') + 1.5, 'DD/MM/YYYY HH24:MI')", "02/03/2024 12:00"},
    {"TRUNC(45000.75)", "45000"},
    {"TRUNC(-2.7)", "-2"},
    {"TRUNC(3.14159, 2)", "3.14"},
    {"ROUND(2.675, 2)", "2.68"},
    {"ROUND(-2.5)", "-3"},
    {"ROUND(1234.5, -2)", "1200"},
    {"MOD(7, 3)", "1"},
    {"MOD(7, 0)", "7"},
    {"MOD(-7, 3)", "-1"},
    {"SUBSTR('ABCDEF', 0, 3)", "ABC"},
    {"SUBSTR('ABCDEF', 1, 3)", "ABC"},
    {"SUBSTR('ABCDEF', -2)", "EF"},
    {"SUBSTR('ABC', 5)", "<null>"},
    {"SUBSTR('maçã', 3, 2)", "çã"},
    {"INSTR('A-B-C', '-')", "2"},
    {"INSTR('A-B-C', '-', 1, 2)", "4"},
    {"INSTR('A-B-C', '-', -1)", "4"},
    {"INSTR('ABC', 'X')", "0"},
    {"LENGTH('maçã')", "4"},
    {"LENGTH('')", "<null>"},
    {"LPAD('7', 3, '0')", "007"},
    {"LPAD('ABCDE', 3)", "ABC"},
    {"RPAD('AB', 4, '*')", "AB**"},
    {"LPAD(5, 4, '0')", "0005"},
    {"TRIM('  x  ')", "x"},
    {"TRIM('   ')", "<null>"},
    {"LTRIM('0012', '0')", "12"},
    {"RTRIM('x  ')", "x"},
    {"REPLACE('a.b.c', '.')", "abc"},
    {"REPLACE('a.b', '.', '-')", "a-b"},
    {"REPLACE('aa', 'a', '')", "<null>"},
    {"TRANSLATE('ação', 'çã', 'ca')", "acao"},
    {"NVL(NULL, 5)", "5"},
    {"NVL('x', 'y')", "x"},
    {"NVL2(1, 'a', 'b')", "a"},
    {"NVL2(NULL, 'a', 'b')", "b"},
    {"DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
    {"DECODE(9, 1, 'um', 'outro')", "outro"},
    {"DECODE(9, 1, 'um')", "<null>"},
    {"DECODE(NULL, NULL, 'nulo', 'x')", "nulo"},
    {"DECODE('S', 'S', 'Sim', 'N', 'Não')", "Sim"},
    {"DECODE(1, '1', 'texto igual')", "texto igual"},
    {"GREATEST(1, 3, 2)", "3"},
    {"LEAST('b', 'a', 'c')", "a"},
    {"GREATEST(1, NULL)", "<null>"},
    {"TO_NUMBER('12.5') * 2", "25"},
    {"TO_CHAR(1234.5, 'FM999G990D00')", "1,234.50"},
    {"TO_CHAR(7, '000')", " 007"},
    {"TO_CHAR(-7.5, '990.00')", "  -7.50"},   // width 6 + 1, sign next to the digits
    {"TO_CHAR(0.5)", ".5"},
    {"TO_CHAR(12)", "12"},
    {"TO_CHAR(123456, '999')", "####"},
    {"CHR(65) || CHR(199)", "AÇ"},
    {"ASCII('A')", "65"},
    {"INITCAP('joão da silva')", "João Da Silva"},
    {"CEIL(1.2)", "2"},
    {"FLOOR(-1.2)", "-2"},
    {"POWER(2, 10)", "1024"},
    {"CONCAT('a', NULL)", "a"},
    {"EXTRACT(MONTH FROM TO_DATE('15/08/2024', 'DD/MM/YYYY'))", "8"},
    {"TRIM(TRAILING 'x' FROM 'abxx')", "ab"},
    {"SYS_CONTEXT('USERENV', 'SESSION_USER')", "TALVO"},
    {"TO_CLOB('Campo: ' || NULL || 'NOME')", "Campo: NOME"},
    {"CASE WHEN '' IS NULL THEN 'vazio e nulo' END", "vazio e nulo"},
};

INSTANTIATE_TEST_SUITE_P(Oracle, Functions, ::testing::ValuesIn(kFunctions));

TEST(FunctionErrors, RaiseServerErrors) {
    auto db = SqliteConnection::Open(":memory:");
    try {
        Scalar(*db, "SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01847"), std::string::npos) << e.what();
    }
    try {
        Scalar(*db, "SELECT TO_NUMBER('abc') FROM DUAL");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01722"), std::string::npos) << e.what();
    }
}

TEST(FunctionDates, PortugueseMonthNames) {
    auto db = SqliteConnection::Open(":memory:");
    db->Session().vars["NLS_DATE_LANGUAGE"] = "BRAZILIAN PORTUGUESE";
    EXPECT_EQ(Str(Scalar(*db, "SELECT TO_CHAR(TO_DATE('15/02/2024', 'DD/MM/YYYY'), 'DD/MON/YYYY') FROM DUAL")),
              "15/FEV/2024");
    EXPECT_EQ(Str(Scalar(*db, "SELECT TO_CHAR(TO_DATE('15/03/2024', 'DD/MM/YYYY'), 'fmMonth') FROM DUAL")), "Março");
    EXPECT_EQ(OracleFormatDate(45000, "DD/MM/YYYY", true), "15/03/2023");   // 45000 = 2023-03-15
}

TEST(FunctionNumbers, SessionDecimalCharacters) {
    auto db = SqliteConnection::Open(":memory:");
    db->Session().vars["NLS_NUMERIC_CHARACTERS"] = ",.";
    EXPECT_EQ(Str(Scalar(*db, "SELECT 'v=' || 1.5 FROM DUAL")), "v=1,5");
    EXPECT_EQ(Str(Scalar(*db, "SELECT TO_CHAR(1234.5, 'FM999G990D00') FROM DUAL")), "1.234,50");
    EXPECT_DOUBLE_EQ(Scalar(*db, "SELECT TO_NUMBER('2,25') FROM DUAL").AsFloat(), 2.25);
}

TEST(FunctionDates, BetweenDayAndDayPlusFraction) {
    auto db = SqliteConnection::Open(":memory:");
    db->ExecNative("CREATE TABLE MOV(ID NUMBER, DATA DATE)");
    db->Execute("INSERT INTO MOV VALUES (1, :d)", {{"d", Variant::FromDateTime(45000.5)}});
    db->Execute("INSERT INTO MOV VALUES (2, :d)", {{"d", Variant::FromDateTime(45001.2)}});
    ParamValues p{{"d", Variant::FromDateTime(45000), true}};
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM MOV WHERE DATA BETWEEN :d AND :d + 0.99999", p).AsInteger(), 1);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM MOV WHERE TRUNC(DATA) = :d + 1", p).AsInteger(), 1);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM MOV WHERE TO_DATE(:d, 'DD/MM/YYYY') = TRUNC(DATA)", p).AsInteger(), 1);
}

// ---------------------------------------------------------------------------
// Clock, session, cache, errors

TEST_F(MemoryDb, SysdateWithQuotedNameAndServerClock) {
    FixedClock clock(EncodeDate(2026, 3, 10) + EncodeTime(8, 0, 0));
    SetClock(&clock);
    db->SetServerClockOffset(1.25);
    auto cur = db->Query("select SYSDATE \"Data\" FROM DUAL", {});
    ASSERT_EQ(cur->Columns().size(), 1u);
    EXPECT_EQ(cur->Columns()[0].name, "Data");
    ASSERT_TRUE(cur->Next());
    Variant v = cur->Value(0);
    SetClock(nullptr);
    EXPECT_EQ(v.type(), Variant::Type::DateTime);
    // 2026-03-10 08:00 plus 1.25 days = 2026-03-11 14:00
    EXPECT_NEAR(v.AsDateTime(), EncodeDate(2026, 3, 11) + EncodeTime(14, 0, 0), 1e-9);
}

TEST_F(MemoryDb, UserAndSetRole) {
    db->Session().user = "JOANA";
    EXPECT_EQ(Str(Scalar(*db, "SELECT USER FROM DUAL")), "JOANA");
    db->Execute("SET ROLE R_TALVO IDENTIFIED BY segredo", {});
    EXPECT_EQ(db->Session().role, "R_TALVO");
}

TEST_F(MemoryDb, SecondTranslationHitsTheCache) {
    const std::string sql = "SELECT NVL(:x, 0) FROM DUAL";
    uint64_t before = db->TranslationCount();
    Scalar(*db, sql, {{"x", Variant(1)}});
    EXPECT_EQ(db->TranslationCount(), before + 1);
    Scalar(*db, sql, {{"x", Variant(2)}});
    EXPECT_EQ(db->TranslationCount(), before + 1);
    Scalar(*db, sql + " ", {});
    EXPECT_EQ(db->TranslationCount(), before + 2);
}

TEST_F(MemoryDb, TranslationCacheKeepsOnlyTheTextsUsedLast) {
    const size_t limit = SqliteConnection::kTranslationCacheSize;
    const std::string open = "SELECT 1 AS N FROM DUAL UNION ALL SELECT 2 FROM DUAL";
    const std::string kept = "SELECT 'fica' FROM DUAL";
    auto cur = db->Query(open, {});
    ASSERT_TRUE(cur->Next());
    // Twice as many different texts as the cache holds, as typed filters
    // would be, with one text used again every so often.
    for (size_t i = 0; i < 2 * limit; ++i) {
        Scalar(*db, "SELECT " + std::to_string(i) + " FROM DUAL");
        if (i % 100 == 0) Scalar(*db, kept);
    }
    EXPECT_EQ(db->TranslationCacheSize(), limit);
    // The cursor opened before its text left the cache reads on.
    EXPECT_EQ(cur->Value(0).AsInteger(), 1);
    ASSERT_TRUE(cur->Next());
    EXPECT_EQ(cur->Value(0).AsInteger(), 2);
    EXPECT_FALSE(cur->Next());
    cur.reset();
    const uint64_t before = db->TranslationCount();
    EXPECT_EQ(Str(Scalar(*db, kept)), "fica");   // used lately: still there
    EXPECT_EQ(db->TranslationCount(), before);
    EXPECT_EQ(Scalar(*db, open).AsInteger(), 1);   // not used for long: translated again
    EXPECT_EQ(db->TranslationCount(), before + 1);
}

// A write run again (a print marking its invoice, every save) stays prepared: preparing it
// again compiled the table's triggers every time. It keeps working after a failure and after
// the table changed.
TEST_F(MemoryDb, WritesRunAgainStayPrepared) {
    db->ExecNative("CREATE TABLE T(ID NUMBER PRIMARY KEY, N NUMBER)");
    db->ExecNative("CREATE TABLE LOG(ID NUMBER)");
    db->ExecNative("CREATE TRIGGER T_AU AFTER UPDATE ON T BEGIN INSERT INTO LOG VALUES (NEW.ID); END");
    db->Execute("INSERT INTO T (ID, N) VALUES (1, 0)", {});
    const std::string soma = "UPDATE T SET N = N + 1 WHERE ID = :id";
    const uint64_t antes = db->PreparationCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(db->Execute(soma, {{"id", Variant(1)}}), 1);
    EXPECT_EQ(db->PreparationCount(), antes + 1);
    EXPECT_EQ(Scalar(*db, "SELECT N FROM T WHERE ID = 1").AsInteger(), 3);   // 0 + 1 + 1 + 1
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM LOG").AsInteger(), 3);       // the trigger fired each time
    EXPECT_EQ(db->Execute(soma, {{"id", Variant(2)}}), 0);                   // new values bound each run

    // A run that fails lets go of its statement; the next one works.
    const std::string insere = "INSERT INTO T (ID, N) VALUES (:id, 0)";
    EXPECT_THROW(db->Execute(insere, {{"id", Variant(1)}}), EDatabaseError);   // the key exists
    EXPECT_EQ(db->Execute(insere, {{"id", Variant(2)}}), 1);
    EXPECT_EQ(db->Execute(insere, {{"id", Variant(3)}}), 1);

    // The table changes under the kept statement: it is prepared again by SQLite and still right.
    db->ExecNative("ALTER TABLE T ADD COLUMN M NUMBER");
    EXPECT_EQ(db->Execute(soma, {{"id", Variant(2)}}), 1);
    EXPECT_EQ(Scalar(*db, "SELECT N FROM T WHERE ID = 2").AsInteger(), 1);
}

TEST_F(MemoryDb, ErrorsCarryTheServerTextOnly) {
    try {
        db->Query("SELECT SEGREDO FROM NAO_EXISTE", {});
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        std::string msg = e.what();
        EXPECT_EQ(msg, "ORA-00942: table or view does not exist");
        EXPECT_EQ(msg.find("SELECT"), std::string::npos) << msg;
        EXPECT_NE(e.ErrorCode(), 0);
    }
}

TEST_F(MemoryDb, TwoStatementsInOneTextAreRefused) {
    db->ExecNative("CREATE TABLE T(ID NUMBER)");
    EXPECT_THROW(db->Execute("INSERT INTO T VALUES (1); INSERT INTO T VALUES (2)", {}), EDatabaseError);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM T").AsInteger(), 0);
    EXPECT_EQ(db->Execute("INSERT INTO T VALUES (3); -- fim", {}), 1);
}

TEST_F(MemoryDb, TransactionsAndSavepoints) {
    db->ExecNative("CREATE TABLE T(ID NUMBER)");
    EXPECT_FALSE(db->InTransaction());
    db->StartTransaction();
    EXPECT_TRUE(db->InTransaction());
    db->Execute("INSERT INTO T VALUES (1)", {});
    db->Savepoint("S1");
    db->Execute("INSERT INTO T VALUES (2)", {});
    db->RollbackToSavepoint("S1");
    db->ReleaseSavepoint("S1");
    db->Commit();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM T").AsInteger(), 1);
    db->StartTransaction();
    db->Execute("DELETE T", {});
    db->Execute("ROLLBACK", {});
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM T").AsInteger(), 1);
    // COMMIT and ROLLBACK with nothing open do nothing, as on the server.
    db->Execute("COMMIT", {});
    db->Rollback();
}

// ---------------------------------------------------------------------------
// Routines, hooks and blocks

TEST(Routines, BlockRunsCallAndDmlWithSharedBind) {
    RoutineRegistry::Register("TALVO.PKG_TALVO.SET_EMPRESA");
    RoutineRegistry::Register("TALVO.PKG_TALVO.GET_EMPRESA");
    SqliteConnection::AddOpenHook([](SqliteConnection& c) {
        sqlite3_create_function_v2(
            c.Handle(), "TALVO__PKG_TALVO__SET_EMPRESA", 1, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                SqliteConnection* conn = SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
                conn->Session().company = sqlite3_value_double(argv[0]);
                sqlite3_result_null(ctx);
            },
            nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(
            c.Handle(), "TALVO__PKG_TALVO__GET_EMPRESA", 0, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value**) {
                SqliteConnection* conn = SqliteConnection::FromHandle(sqlite3_context_db_handle(ctx));
                sqlite3_result_double(ctx, conn->Session().company);
            },
            nullptr, nullptr, nullptr);
    });
    auto db = SqliteConnection::Open(":memory:");
    SqliteConnection::ClearOpenHooks();
    db->ExecNative("CREATE TABLE TALVO__PARAMETRO(ID NUMBER, EMPRESA NUMBER); "
                   "INSERT INTO TALVO__PARAMETRO VALUES (1, 0), (2, 0)");
    int64_t n = db->Execute("BEGIN\n  TALVO.PKG_TALVO.SET_EMPRESA(:empresa);\n"
                            "  UPDATE TALVO.PARAMETRO SET EMPRESA = :EMPRESA;\nEND;",
                            {{"Empresa", Variant(7)}});
    EXPECT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(db->Session().company, 7);
    EXPECT_EQ(Scalar(*db, "SELECT SUM(EMPRESA) FROM TALVO.PARAMETRO").AsInteger(), 14);
    EXPECT_DOUBLE_EQ(Scalar(*db, "SELECT TALVO.PKG_TALVO.GET_EMPRESA FROM DUAL").AsFloat(), 7);
}

TEST(Routines, FailedBlockLeavesNothingBehind) {
    auto db = SqliteConnection::Open(":memory:");
    db->ExecNative("CREATE TABLE T(ID NUMBER PRIMARY KEY)");
    db->Execute("INSERT INTO T VALUES (1)", {});
    EXPECT_THROW(db->Execute("BEGIN INSERT INTO T VALUES (2); INSERT INTO T VALUES (1); END;", {}), EDatabaseError);
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM T").AsInteger(), 1);
    EXPECT_FALSE(db->InTransaction());
}

// ---------------------------------------------------------------------------
// Files: sequences, side file, locks

TEST(Files, SequenceSurvivesRollback) {
    TempDir dir;
    auto db = SqliteConnection::Open(dir.File("talvo.db"));
    db->Execute("CREATE SEQUENCE TALVO_MAT.SEQ_MATERIAL START WITH 100", {});
    db->ExecNative("CREATE TABLE T(ID NUMBER)");
    db->StartTransaction();
    db->Execute("INSERT INTO T VALUES (TALVO_MAT.SEQ_MATERIAL.NEXTVAL)", {});
    EXPECT_EQ(Scalar(*db, "SELECT TALVO_MAT.SEQ_MATERIAL.CURRVAL FROM DUAL").AsInteger(), 100);
    db->Rollback();
    EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM T").AsInteger(), 0);
    // Unqualified name finds the one sequence of that name.
    EXPECT_EQ(Scalar(*db, "SELECT SEQ_MATERIAL.NEXTVAL FROM DUAL").AsInteger(), 101);
    // Another connection (another process would do the same) goes on from there.
    auto other = SqliteConnection::Open(dir.File("talvo.db"));
    EXPECT_EQ(other->NextVal("talvo_mat.seq_material"), 102);
    EXPECT_THROW(other->CurrVal("TALVO_MAT.SEQ_OUTRA"), EDatabaseError);
}

TEST(Files, MissingSequenceRaisesOracleText) {
    auto db = SqliteConnection::Open(":memory:");
    try {
        Scalar(*db, "SELECT TALVO.SEQ_NADA.NEXTVAL FROM DUAL");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-02289: sequence does not exist"), std::string::npos) << e.what();
    }
    db->CreateSequence("SEQ_A", 1);
    try {
        Scalar(*db, "SELECT SEQ_A.CURRVAL FROM DUAL");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-08002"), std::string::npos) << e.what();
    }
}

TEST(Files, SideFileIsWritableWhileMainIsLocked) {
    TempDir dir;
    const std::string path = dir.File("talvo.db");
    auto main = SqliteConnection::Open(path);
    main->ExecNative("CREATE TABLE TALVO_MAT__MATERIAL(CODIGO NUMBER(10), NOME VARCHAR2(60));"
                     "CREATE TABLE side.TALVO_MAT__INTEGRACAO_API(ID NUMBER(10), SITUACAO VARCHAR2(20))");
    main->StartTransaction();
    main->Execute("INSERT INTO TALVO_MAT.MATERIAL (CODIGO, NOME) VALUES (1, 'PARAFUSO')", {});

    SqliteOpenOptions quick;
    quick.busyTimeoutMs = 200;
    auto hook = SqliteConnection::Open(path, quick);
    // The main file is locked by the open save...
    EXPECT_THROW(hook->Execute("INSERT INTO TALVO_MAT.MATERIAL (CODIGO, NOME) VALUES (2, 'X')", {}), EDatabaseError);
    // ...but the side file takes the log row at once.
    EXPECT_EQ(hook->Execute("INSERT INTO TALVO_MAT.INTEGRACAO_API (ID, SITUACAO) VALUES (:id, 'Enviado')",
                            {{"id", Variant(9)}}),
              1);
    auto rows = Rows(*main, "SELECT INTEGRACAO_API.ID, SITUACAO FROM TALVO_MAT.INTEGRACAO_API");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0][0].AsFloat(), 9);
    main->Rollback();
    // The log row stays although the save rolled back.
    EXPECT_EQ(Scalar(*main, "SELECT COUNT(*) FROM TALVO_MAT.INTEGRACAO_API").AsInteger(), 1);
    EXPECT_EQ(Scalar(*main, "SELECT COUNT(*) FROM TALVO_MAT.MATERIAL").AsInteger(), 0);
}

// The webhook client writes its log rows on the side file while the save that
// called it is open and has read that file. The side file's write-ahead log
// must still start afresh once it has been copied back, between saves: it may
// not grow with every save (4 KB pages; SQLite copies it back from 1,000).
TEST(Files, SideLogWrittenDuringOtherSavesStaysBounded) {
    TempDir dir;
    const std::string path = dir.File("talvo.db");
    auto save = SqliteConnection::Open(path);
    save->ExecNative("CREATE TABLE TALVO_MAT__MATERIAL(CODIGO NUMBER(10), NOME VARCHAR2(60));"
                     "INSERT INTO TALVO_MAT__MATERIAL VALUES (1, 'PARAFUSO');"
                     "CREATE TABLE side.TALVO_MAT__INTEGRACAO_LOG(ID NUMBER(10), JSON_ENVIO VARCHAR2(4000))");
    auto client = SqliteConnection::Open(path);
    const std::string envio(3000, 'x');   // about one page per row
    constexpr int kSaves = 2000;          // twice the 1,000 pages
    for (int i = 1; i <= kSaves; ++i) {
        save->StartTransaction();
        save->Execute("UPDATE TALVO_MAT.MATERIAL SET NOME = :n WHERE CODIGO = 1", {{"n", Variant("CAIXA")}});
        ASSERT_EQ(Scalar(*save, "SELECT COUNT(*) FROM TALVO_MAT.INTEGRACAO_LOG").AsInteger(), i - 1);
        client->Execute("INSERT INTO TALVO_MAT.INTEGRACAO_LOG (ID, JSON_ENVIO) VALUES (:id, :j)",
                        {{"id", Variant(i)}, {"j", Variant(envio)}});
        if (i % 2) save->Commit(); else save->Rollback();
    }
    EXPECT_EQ(Scalar(*save, "SELECT COUNT(*) FROM TALVO_MAT.INTEGRACAO_LOG").AsInteger(), kSaves);
    // Grown without end it would hold every row's page: over 2,000 pages
    // (8 MB). Started afresh it stays near 1,000 pages (about 4 MB).
    const auto logBytes = fs::file_size(path + ".side-wal");
    EXPECT_LT(logBytes, 1500u * 4096u) << logBytes << " bytes in the side file's log";
}

// SQLite's locks go through one descriptor per file of the locking layer
// (file_locks.h): it must let writers lock whoever opened the file first, and
// go away with SQLite's last descriptor of the file.
TEST(Files, WriterLocksAFileThatAReadOnlyConnectionOpenedFirst) {
    TempDir dir;
    const std::string path = dir.File("talvo.db");
    SqliteConnection::Open(path)->ExecNative("CREATE TABLE T(X NUMBER); CREATE TABLE side.S(X NUMBER)");
    SqliteOpenOptions readOnly;
    readOnly.readOnly = true;
    auto reader = SqliteConnection::Open(path, readOnly);
    EXPECT_EQ(Scalar(*reader, "SELECT COUNT(*) FROM T").AsInteger(), 0);
    auto writer = SqliteConnection::Open(path);
    EXPECT_EQ(writer->Execute("INSERT INTO T (X) VALUES (1)", {}), 1);
    EXPECT_EQ(writer->Execute("INSERT INTO S (X) VALUES (2)", {}), 1);
    EXPECT_EQ(Scalar(*reader, "SELECT COUNT(*) FROM T").AsInteger(), 1);
    EXPECT_EQ(Scalar(*reader, "SELECT COUNT(*) FROM S").AsInteger(), 1);
    // The last one to close takes the file for itself and folds the log in.
    reader.reset();
    writer.reset();
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + ".side-wal"));
}

TEST(Files, LockDescriptorsCloseWithTheFiles) {
    TempDir dir;
    const size_t before = FileLocksOpenFiles();
    {
        auto a = SqliteConnection::Open(dir.File("talvo.db"));
        auto b = SqliteConnection::Open(dir.File("talvo.db"));
        a->ExecNative("CREATE TABLE T(X NUMBER)");
        b->Execute("INSERT INTO T (X) VALUES (1)", {});
        EXPECT_TRUE(FileLocksInstalled());
        // main, side and sequence store, each with its log and shared memory:
        // one lock descriptor per file, however many connections.
        EXPECT_EQ(FileLocksOpenFiles(), before + 9);
    }
    EXPECT_EQ(FileLocksOpenFiles(), before);
}

TEST(Files, LockTableSerialisesNumbering) {
    TempDir dir;
    const std::string path = dir.File("talvo.db");
    SqliteOpenOptions quick;
    quick.busyTimeoutMs = 200;
    auto a = SqliteConnection::Open(path, quick);
    auto b = SqliteConnection::Open(path, quick);
    a->ExecNative("CREATE TABLE TALVO_FIS__NUMERO_NOTA(ULTIMO NUMBER); INSERT INTO TALVO_FIS__NUMERO_NOTA VALUES (10)");
    // Outside a transaction the lock opens one, as the server's implicit transaction.
    a->Execute("LOCK TABLE TALVO_FIS.NUMERO_NOTA IN EXCLUSIVE MODE", {});
    EXPECT_TRUE(a->InTransaction());
    b->StartTransaction();
    EXPECT_THROW(b->Execute("LOCK TABLE TALVO_FIS.NUMERO_NOTA IN EXCLUSIVE MODE", {}), EDatabaseError);
    b->Rollback();
    a->Execute("UPDATE TALVO_FIS.NUMERO_NOTA SET ULTIMO = ULTIMO + 1", {});
    a->Commit();
    b->StartTransaction();
    b->Execute("LOCK TABLE TALVO_FIS.NUMERO_NOTA IN EXCLUSIVE MODE", {});
    EXPECT_EQ(Scalar(*b, "SELECT ULTIMO FROM TALVO_FIS.NUMERO_NOTA").AsInteger(), 11);
    b->Commit();
    EXPECT_THROW(a->Execute("LOCK TABLE TALVO_FIS.NAO_EXISTE IN EXCLUSIVE MODE", {}), EDatabaseError);
}

// Tells when a connection starts waiting for a lock that another one holds:
// SQLite calls the connection's busy handler while the file is locked; this
// one notes the wait and goes on waiting, as the busy timeout does, until the
// lock is free (or a minute has gone, so that no test hangs). The other side
// then releases the lock only once the wait has begun: the test cannot pass
// because a thread happened to start late.
class LockWait {
public:
    explicit LockWait(SqliteConnection& c) : db_(c.Handle()) { sqlite3_busy_handler(db_, &Busy, this); }
    ~LockWait() { sqlite3_busy_timeout(db_, SqliteOpenOptions{}.busyTimeoutMs); }
    // Blocks until the connection waits for the lock (true), or has got it
    // without waiting (false: the test fails), or for the guard.
    bool Begun() {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait_for(l, std::chrono::minutes(1), [this] { return waiting_ || over_; });
        return waiting_;
    }
    // The connection has the lock.
    void Over() {
        {
            std::lock_guard<std::mutex> l(m_);
            over_ = true;
        }
        cv_.notify_all();
    }
    bool Waited() {
        std::lock_guard<std::mutex> l(m_);
        return waiting_;
    }

private:
    static int Busy(void* self, int tries) {
        auto* w = static_cast<LockWait*>(self);
        {
            std::lock_guard<std::mutex> l(w->m_);
            w->waiting_ = true;
        }
        w->cv_.notify_all();
        if (tries >= 60000) return 0;   // about a minute of 1 ms naps: give up
        sqlite3_sleep(1);
        return 1;
    }
    sqlite3* db_;
    std::mutex m_;
    std::condition_variable cv_;
    bool waiting_ = false, over_ = false;
};

TEST(Files, LockWaitsForTheOtherTransactionAndSeesItsWork) {
    TempDir dir;
    const std::string path = dir.File("talvo.db");
    auto a = SqliteConnection::Open(path);
    auto b = SqliteConnection::Open(path);
    a->ExecNative("CREATE TABLE TALVO_MAT__NOTA_SAIDA_SEQUENCIA(CODIGO_EMPRESA NUMBER, SEQUENCIA_NOTA NUMBER);"
                  "INSERT INTO TALVO_MAT__NOTA_SAIDA_SEQUENCIA VALUES (1, 41)");
    const std::string lock = "Begin \nlock table talvo_mat.nota_saida_sequencia in exclusive mode; \nEnd; ";
    const std::string next = "Select Max(sequencia_nota) + 1 proxima_nota \n  from talvo_mat.nota_saida_sequencia \n"
                             " where codigo_empresa = :empresa ";
    const std::string save = "UPDATE TALVO_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = :nota WHERE CODIGO_EMPRESA = :empresa";
    a->StartTransaction();
    a->Execute(lock, {});
    EXPECT_TRUE(a->InTransaction());   // the block leaves the lock held
    double na = Scalar(*a, next, {{"empresa", Variant(1.0)}}).AsFloat();
    EXPECT_DOUBLE_EQ(na, 42);
    LockWait bWaits(*b);
    std::thread other([&] {
        bWaits.Begun();
        a->Execute(save, {{"nota", Variant(na)}, {"empresa", Variant(1.0)}});
        a->Commit();
    });
    // b waits for a's commit, then numbers after it: 42 + 1.
    b->StartTransaction();
    b->Execute(lock, {});
    bWaits.Over();
    double nb = Scalar(*b, next, {{"empresa", Variant(1.0)}}).AsFloat();
    other.join();
    b->Rollback();
    EXPECT_TRUE(bWaits.Waited());
    EXPECT_DOUBLE_EQ(nb, 43);
}

TEST(Files, LockAfterReadingStillWaits) {
    TempDir dir;
    const std::string path = dir.File("talvo.db");
    auto a = SqliteConnection::Open(path);
    auto b = SqliteConnection::Open(path);
    a->ExecNative("CREATE TABLE NUMERO(ULTIMO NUMBER); INSERT INTO NUMERO VALUES (1)");
    a->StartTransaction();
    a->Execute("LOCK TABLE NUMERO IN EXCLUSIVE MODE", {});
    LockWait bWaits(*b);
    std::thread other([&] {
        bWaits.Begun();
        a->Execute("UPDATE NUMERO SET ULTIMO = 2", {});
        a->Commit();
    });
    b->StartTransaction();
    EXPECT_DOUBLE_EQ(Scalar(*b, "SELECT ULTIMO FROM NUMERO").AsFloat(), 1);   // b has read
    b->Execute("LOCK TABLE NUMERO IN EXCLUSIVE MODE", {});                    // waits for a
    bWaits.Over();
    EXPECT_TRUE(bWaits.Waited());
    EXPECT_DOUBLE_EQ(Scalar(*b, "SELECT ULTIMO FROM NUMERO").AsFloat(), 2);   // and sees its work
    other.join();
    b->Commit();
}

// A cursor of the connection still stepping (a form's open query, say)
// holds an old snapshot; the lock still takes the file after another
// connection wrote it, and the cursor goes on with its rows.
TEST(Files, LockWhileACursorIsOpenAfterAnotherConnectionWrote) {
    TempDir dir;
    const std::string path = dir.File("talvo.db");
    SqliteOpenOptions quick;
    quick.busyTimeoutMs = 2000;
    auto a = SqliteConnection::Open(path, quick);
    auto b = SqliteConnection::Open(path, quick);
    a->ExecNative("CREATE TABLE NUMERO(ULTIMO NUMBER); INSERT INTO NUMERO VALUES (1);"
                  "CREATE TABLE NOTA(N NUMBER); INSERT INTO NOTA VALUES (10); INSERT INTO NOTA VALUES (20);"
                  "INSERT INTO NOTA VALUES (30)");
    auto cursor = a->Query("SELECT N FROM NOTA ORDER BY N", {});
    ASSERT_TRUE(cursor->Next());
    EXPECT_DOUBLE_EQ(cursor->Value(0).AsFloat(), 10);
    b->Execute("UPDATE NUMERO SET ULTIMO = 2", {});   // committed at once
    a->StartTransaction();
    a->Execute("Begin \nlock table numero in exclusive mode; \nEnd; ", {});
    EXPECT_DOUBLE_EQ(Scalar(*a, "SELECT ULTIMO FROM NUMERO").AsFloat(), 2);
    a->Execute("UPDATE NUMERO SET ULTIMO = 3", {});
    a->Commit();
    EXPECT_DOUBLE_EQ(cursor->Value(0).AsFloat(), 10);
    std::vector<double> resto;
    while (cursor->Next()) resto.push_back(cursor->Value(0).AsFloat());
    EXPECT_EQ(resto, (std::vector<double>{20, 30}));
    EXPECT_DOUBLE_EQ(Scalar(*b, "SELECT ULTIMO FROM NUMERO").AsFloat(), 3);
}

TEST(Files, MarkingBlockCommitsTheOpenTransaction) {
    TempDir dir;
    auto db = SqliteConnection::Open(dir.File("talvo.db"));
    db->ExecNative("CREATE TABLE TALVO_MAT__NOTA_ENTRADA(SEQUENCIAL_NOTA_ENTRADA NUMBER, USO_INTERNO VARCHAR2(1));"
                   "CREATE TABLE OUTRA(X NUMBER);"
                   "INSERT INTO TALVO_MAT__NOTA_ENTRADA VALUES (5, NULL)");
    db->StartTransaction();
    db->Execute("INSERT INTO OUTRA VALUES (1)", {});   // the host's own pending work
    int64_t n = db->Execute("BEGIN\n UPDATE /*PRG#7783*/ TALVO_MAT.NOTA_ENTRADA \n    SET USO_INTERNO = 'I' \n"
                            "  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; \n COMMIT; \nEND; ",
                            {{"SEQUENCIAL_NOTA_ENTRADA", Variant(5.0)}});
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(db->InTransaction());
    db->Rollback();   // nothing left to roll back
    auto other = SqliteConnection::Open(dir.File("talvo.db"));
    EXPECT_EQ(Str(Scalar(*other, "SELECT USO_INTERNO FROM TALVO_MAT.NOTA_ENTRADA")), "I");
    EXPECT_EQ(Scalar(*other, "SELECT COUNT(*) FROM OUTRA").AsInteger(), 1);
}

TEST(Files, OpenHookAndFromHandle) {
    int calls = 0;
    SqliteConnection* seen = nullptr;
    SqliteConnection::AddOpenHook([&](SqliteConnection& c) {
        ++calls;
        seen = SqliteConnection::FromHandle(c.Handle());
    });
    auto db = SqliteConnection::Open(":memory:");
    SqliteConnection::ClearOpenHooks();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, db.get());
    sqlite3* h = db->Handle();
    db.reset();
    EXPECT_EQ(SqliteConnection::FromHandle(h), nullptr);
}

} // namespace

namespace qk::db::sqlite {
namespace {

// Reopening a query reuses its prepared statement; each cursor still reads
// on its own, with its own binds, and sees the table as it is now.
TEST(QueryReuse, CursorsOfOneTextStayApartAndSeeChanges) {
    auto db = SqliteConnection::Open(":memory:");
    db->ExecNative("CREATE TABLE T(ID NUMBER(5)); INSERT INTO T VALUES (1); INSERT INTO T VALUES (2)");
    const std::string sql = "select ID from T where ID >= :a order by ID";
    {
        auto a = db->Query(sql, {{"a", Variant(1)}});
        auto b = db->Query(sql, {{"a", Variant(2)}});   // same text while the first is open
        ASSERT_TRUE(a->Next());
        ASSERT_TRUE(b->Next());
        EXPECT_EQ(a->Value(0).AsInteger(), 1);
        EXPECT_EQ(b->Value(0).AsInteger(), 2);
        ASSERT_TRUE(a->Next());
        EXPECT_EQ(a->Value(0).AsInteger(), 2);
        EXPECT_FALSE(b->Next());
    }
    db->Execute("insert into T values (3)", {});
    db->ExecNative("ALTER TABLE T ADD COLUMN NOME VARCHAR2(10)");
    auto c = db->Query(sql, {{"a", Variant(3)}});          // the reused statement, new binds
    ASSERT_TRUE(c->Next());
    EXPECT_EQ(c->Value(0).AsInteger(), 3);
    auto star = db->Query("select * from T", {});
    EXPECT_EQ(star->Columns().size(), 2u);                 // the added column shows
}

TEST(QueryReuse, CursorThatOutlivesItsConnection) {
    auto db = SqliteConnection::Open(":memory:");
    auto cur = db->Query("select 1 X from dual", {});
    ASSERT_TRUE(cur->Next());
    db.reset();
    cur.reset();   // finalizes its statement without the connection
    SUCCEED();
}

// Only the driver's own class knows the files; everything above asks the
// connection to describe itself.
TEST(DriverInterface, AsSqliteFindsTheFileConnectionAndNothingElse) {
    TempDir dir;
    const std::string path = dir.File("demo.db");
    auto file = SqliteConnection::Open(path);
    Connection& generic = *file;
    EXPECT_EQ(AsSqlite(generic), file.get());
    EXPECT_EQ(AsSqlite(&generic), file.get());
    EXPECT_EQ(AsSqlite(static_cast<Connection*>(nullptr)), nullptr);
    EXPECT_EQ(generic.Describe(), path);
    EXPECT_EQ(SqliteConnection::Open(":memory:")->Describe(), ":memory:");
    qk::testing::ForwardingConnection other(generic);
    EXPECT_EQ(AsSqlite(other), nullptr);
    EXPECT_EQ(other.Describe(), path);
}

} // namespace
} // namespace qk::db::sqlite
