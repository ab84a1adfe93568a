// The Oracle semantics the system relies on, case by case, run on the
// embedded file and on a PostgreSQL server (QUIRMAK_TEST_PG, with orafce and
// the qk schema): both must give the result worked out by hand.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "platform/db/translator/oracle_translator.h"
#include "tests/support/pg_test_server.h"

using namespace qk::db;

using namespace qk::db::sqlite;

using namespace qk::db::translator;

namespace {

// A value for one named parameter. The kind chooses which field is read, so a Text or Date bind
// writes a 0 in the number's place to reach the text, as in {"n", Bind::Text, 0, ""}. Neither
// runner has a branch for Null: the parameter simply keeps its empty value.
struct Bind {
    const char* name;
    enum { Null, Number, Text, Date } kind;
    double number = 0;
    const char* text = "";   // Text; Date as "YYYY-MM-DD HH:MM:SS"
};

// One statement with its binds and its expected result. Cases run in table order on one database
// and see what earlier ones left: nextval gives 1, nextval_again 2, and currval then reads 2,
// while currval_before_nextval needs SQ_U never to have been advanced. Likewise update_alias sets
// row 11 to 'z' for after_update to read, and block then changes row 10 and deletes row 11,
// leaving "10|w" for after_block. A new case that writes to T, U or a sequence can change the
// results of those below it.
struct Case {
    const char* name;
    const char* oracle;
    std::vector<Bind> binds;
    // Rows ";"-separated, columns "|"-separated; NULL for a null; numbers as
    // %.10g writes them, dates as YYYY-MM-DD HH:MM:SS. "!ORA-xxxxx": the
    // statement fails with that code. "" for a statement that returns nothing.
    const char* expected;
};

// The fixture, in Oracle text, run on both databases after the tables exist:
//   T: (1, 'Ana', 2024-01-31 10:00:00, 1.5), (2, 'bruno', 2024-02-29 00:00:00, NULL), (3, NULL, NULL, 0)
//   U: (10, 1, 'x'), (11, 1, 'y')
const Case kCases[] = {
    // '' is NULL.
    {"empty_text_is_null", "SELECT NVL('', 'vazio'), LENGTH('') FROM DUAL", {}, "vazio|NULL"},
    {"empty_text_bound_is_null", "SELECT COUNT(*) FROM TALVO_QKT.T WHERE NOME IS NULL OR NOME = :n", {{"n", Bind::Text, 0, ""}}, "1"},
    // || skips NULLs; NULL || NULL is NULL; numbers as the server writes them.
    {"concat_skips_null", "SELECT 'a' || NULL || 'b', NULL || NULL FROM DUAL", {}, "ab|NULL"},
    {"concat_numbers", "SELECT 'n=' || 1.50 || ';' || 0.5 || ';' || -0.5 || ';' || 100 FROM DUAL", {}, "n=1.5;.5;-.5;100"},
    {"concat_columns", "SELECT NOME || '-' || ID FROM TALVO_QKT.T ORDER BY ID", {}, "Ana-1;bruno-2;-3"},
    // (+) outer joins.
    {"outer_join", "SELECT T.ID, U.OBS FROM TALVO_QKT.T T, TALVO_QKT.U U WHERE U.T_ID(+) = T.ID ORDER BY T.ID, U.OBS",
     {}, "1|x;1|y;2|NULL;3|NULL"},
    {"outer_join_constant", "SELECT T.ID, U.OBS FROM TALVO_QKT.T T, TALVO_QKT.U U WHERE U.T_ID(+) = T.ID AND U.OBS(+) = 'y' ORDER BY T.ID",
     {}, "1|y;2|NULL;3|NULL"},
    // ROWNUM: the first rows of an ordered sub-select; in a select list it numbers the rows.
    {"rownum_le", "SELECT ID FROM (SELECT ID FROM TALVO_QKT.T ORDER BY ID DESC) WHERE ROWNUM <= 2", {}, "3;2"},
    {"rownum_lt", "SELECT ID FROM (SELECT ID FROM TALVO_QKT.T ORDER BY ID DESC) WHERE ROWNUM < 2", {}, "3"},
    {"rownum_eq_one", "SELECT ID FROM (SELECT ID FROM TALVO_QKT.T ORDER BY ID DESC) WHERE ROWNUM = 1", {}, "3"},
    {"rownum_param", "SELECT ID FROM (SELECT ID FROM TALVO_QKT.T ORDER BY ID) WHERE ROWNUM <= (:pagina * 2)",
     {{"pagina", Bind::Number, 1}}, "1;2"},
    {"rownum_in_select_list", "SELECT ROWNUM, ID FROM (SELECT ID FROM TALVO_QKT.T ORDER BY ID DESC) X", {}, "1|3;2|2;3|1"},
    {"rownum_in_union_branch",
     "SELECT ID FROM TALVO_QKT.T WHERE ID > 1 AND ROWNUM = 1 UNION ALL SELECT ID FROM TALVO_QKT.U WHERE ROWNUM = 1",
     {}, "2;10"},
    // Sequences.
    {"nextval", "SELECT TALVO_QKT.SQ_T.NEXTVAL FROM DUAL", {}, "1"},
    {"nextval_again", "SELECT TALVO_QKT.SQ_T.NEXTVAL FROM DUAL", {}, "2"},
    {"currval", "SELECT TALVO_QKT.SQ_T.CURRVAL FROM DUAL", {}, "2"},
    {"nextval_of_no_sequence", "SELECT TALVO_QKT.SQ_NENHUMA.NEXTVAL FROM DUAL", {}, "!ORA-02289"},
    {"nextval_of_a_table", "SELECT TALVO_QKT.T.NEXTVAL FROM DUAL", {}, "!ORA-02289"},
    {"currval_before_nextval", "SELECT TALVO_QKT.SQ_U.CURRVAL FROM DUAL", {}, "!ORA-08002"},
    // Days: d + n, d - n, d - d as a number of days, BETWEEN :d AND :d + 0.99999.
    {"date_plus_days", "SELECT DATA + 1, DATA - 0.5 FROM TALVO_QKT.T WHERE ID = 1", {},
     "2024-02-01 10:00:00|2024-01-30 22:00:00"},
    // 2024-03-01 00:00 - 2024-01-31 10:00 = 29 days 14 hours = 29.58333...
    {"date_minus_date", "SELECT TO_DATE('01/03/2024', 'DD/MM/YYYY') - DATA FROM TALVO_QKT.T WHERE ID = 1", {}, "29.58333333"},
    {"date_param_plus", "SELECT :d + 1 FROM DUAL", {{"d", Bind::Date, 0, "2024-12-31 08:00:00"}}, "2025-01-01 08:00:00"},
    {"between_day_and_end_of_day", "SELECT ID FROM TALVO_QKT.T WHERE DATA BETWEEN :d1 AND :d2 + 0.99999 ORDER BY ID",
     {{"d1", Bind::Date, 0, "2024-01-31 00:00:00"}, {"d2", Bind::Date, 0, "2024-01-31 00:00:00"}}, "1"},
    {"sysdate_today", "SELECT CASE WHEN SYSDATE - TRUNC(SYSDATE) BETWEEN 0 AND 1 THEN 'ok' END FROM DUAL", {}, "ok"},
    // DECODE: NULL matches NULL.
    {"decode_null", "SELECT ID, DECODE(NOME, NULL, 'sem nome', 'Ana', 'A', 'outro') FROM TALVO_QKT.T ORDER BY ID", {},
     "1|A;2|outro;3|sem nome"},
    {"decode_param", "SELECT DECODE(:f, NULL, 0, :f) FROM DUAL", {{"f", Bind::Number, 2.5}}, "2.5"},
    {"decode_without_default", "SELECT DECODE(ID, 1, 'um') FROM TALVO_QKT.T ORDER BY ID", {}, "um;NULL;NULL"},
    // TRUNC / TO_CHAR / TO_DATE masks.
    {"trunc_date", "SELECT TRUNC(DATA), TRUNC(DATA, 'MM'), TRUNC(DATA, 'YYYY') FROM TALVO_QKT.T WHERE ID = 1", {},
     "2024-01-31 00:00:00|2024-01-01 00:00:00|2024-01-01 00:00:00"},
    {"to_char_masks", "SELECT TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI:SS'), TO_CHAR(ID, '09'), TO_CHAR(ID, 'FM09'), "
                      "TO_CHAR(VALOR, 'FM990.00'), TO_CHAR(ID, '00000000') FROM TALVO_QKT.T WHERE ID = 1",
     {}, "31/01/2024 10:00:00| 01|01|1.50| 00000001"},
    {"to_char_number", "SELECT TO_CHAR(VALOR) FROM TALVO_QKT.T ORDER BY ID", {}, "1.5;NULL;0"},
    {"to_date", "SELECT TO_DATE('15/03/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS') FROM DUAL", {}, "2024-03-15 13:45:10"},
    {"to_number", "SELECT TO_NUMBER('12.5') + 1 FROM DUAL", {}, "13.5"},
    // NVL / NVL2.
    {"nvl_nvl2", "SELECT NVL(VALOR, -1), NVL2(NOME, 'tem', 'nao') FROM TALVO_QKT.T ORDER BY ID", {},
     "1.5|tem;-1|tem;0|nao"},
    // SUBSTR(s, 0, n) is SUBSTR(s, 1, n); past the end is NULL.
    {"substr", "SELECT SUBSTR('abcdef', 0, 3), SUBSTR('abcdef', -2), SUBSTR('abc', 5, 1), SUBSTR(12345, 2, 2) FROM DUAL",
     {}, "abc|ef|NULL|23"},
    {"instr", "SELECT INSTR('abcabc', 'b'), INSTR('abcabc', 'b', 3), INSTR('abcabc', 'b', -1), "
              "INSTR('abcabc', 'b', 1, 2), INSTR('abc', 'z') FROM DUAL",
     {}, "2|5|5|5|0"},
    {"text_functions", "SELECT REPLACE('abc', 'b'), LPAD('7', 3, '0'), RPAD('ab', 1), TRIM('  a  '), UPPER('ação'), "
                       "INITCAP('joão da silva') FROM DUAL",
     {}, "ac|007|a|a|AÇÃO|João Da Silva"},
    // ROWID finds the row it was read from.
    {"rowid", "SELECT NOME FROM TALVO_QKT.T WHERE ROWID = (SELECT ROWID FROM TALVO_QKT.T WHERE ID = 2)", {}, "bruno"},
    {"rowid_of_an_alias", "SELECT X.ID FROM TALVO_QKT.T X, TALVO_QKT.U Y WHERE X.ROWID = "
                          "(SELECT ROWID FROM TALVO_QKT.T WHERE NOME = 'Ana') AND Y.T_ID = X.ID AND Y.ID = 10",
     {}, "1"},
    // A number given to a text function is read as its text (a search over a number column).
    {"text_functions_of_numbers", "SELECT UPPER(ID), LOWER(VALOR), INITCAP(ID), LTRIM(VALOR, '1'), REPLACE(ID, '1', 'um') "
                                  "FROM TALVO_QKT.T WHERE UPPER(ID) LIKE :p",
     {{"p", Bind::Text, 0, "1%"}}, "1|1.5|1|.5|um"},
    // LIKE is case-sensitive.
    {"like_case_sensitive", "SELECT COUNT(*) FROM TALVO_QKT.T WHERE NOME LIKE 'a%'", {}, "0"},
    {"like_same_case", "SELECT COUNT(*) FROM TALVO_QKT.T WHERE NOME LIKE 'A%'", {}, "1"},
    // / is real division; zero refuses.
    {"real_division", "SELECT 7 / 2, 1 / 4, 10 / 4 / 5 FROM DUAL", {}, "3.5|0.25|0.5"},
    {"division_by_zero", "SELECT 1 / 0 FROM DUAL", {}, "!ORA-01476"},
    {"division_by_zero_no_row_asks_for", "SELECT 1 / 0 FROM TALVO_QKT.T WHERE ID = 1 / 0 AND 1 = 0", {}, ""},
    // A NUMBER key equals its text form.
    {"number_key_text_literal", "SELECT NOME FROM TALVO_QKT.T WHERE ID = '2'", {}, "bruno"},
    {"number_key_text_param", "SELECT NOME FROM TALVO_QKT.T WHERE ID = :id", {{"id", Bind::Text, 0, "2"}}, "bruno"},
    {"number_param", "SELECT NOME FROM TALVO_QKT.T WHERE ID = :id", {{"id", Bind::Number, 2}}, "bruno"},
    // EXTRACT, ORDER BY with NULLs last ascending and first descending.
    {"extract", "SELECT EXTRACT(YEAR FROM DATA), EXTRACT(MONTH FROM DATA), EXTRACT(DAY FROM DATA) FROM TALVO_QKT.T WHERE ID = 2",
     {}, "2024|2|29"},
    {"order_nulls_last", "SELECT ID FROM TALVO_QKT.T ORDER BY NOME", {}, "1;2;3"},
    {"order_nulls_first_desc", "SELECT ID FROM TALVO_QKT.T ORDER BY NOME DESC", {}, "3;2;1"},
    // Months.
    {"add_months_last_day", "SELECT ADD_MONTHS(DATA, 1), LAST_DAY(DATA), ADD_MONTHS(DATA, -1) FROM TALVO_QKT.T WHERE ID = 2",
     {}, "2024-03-31 00:00:00|2024-02-29 00:00:00|2024-01-31 00:00:00"},
    {"greatest_least_null", "SELECT GREATEST(1, 3, 2), LEAST(2, NULL) FROM DUAL", {}, "3|NULL"},
    {"mod_round_trunc", "SELECT MOD(-7, 3), MOD(7, 0), ROUND(2.5), ROUND(-2.5), TRUNC(2.789, 2) FROM DUAL", {},
     "-1|7|3|-3|2.78"},
    // Set operators and locking reads.
    {"minus", "SELECT ID FROM TALVO_QKT.T MINUS SELECT T_ID FROM TALVO_QKT.U ORDER BY 1", {}, "2;3"},
    {"for_update", "SELECT ID FROM TALVO_QKT.T WHERE ID = 1 FOR UPDATE", {}, "1"},
    {"for_update_of_outer_join",
     "SELECT T.ID, U.OBS FROM TALVO_QKT.T T, TALVO_QKT.U U WHERE U.T_ID(+) = T.ID AND T.ID = 2 FOR UPDATE OF T.NOME", {},
     "2|NULL"},
    // DML forms: UPDATE with an alias, DELETE without FROM, a block with shared binds.
    {"update_alias", "UPDATE TALVO_QKT.U X SET X.OBS = 'z' WHERE X.ID = 11", {}, ""},
    {"after_update", "SELECT OBS FROM TALVO_QKT.U ORDER BY ID", {}, "x;z"},
    {"block", "BEGIN UPDATE TALVO_QKT.U SET OBS = :o WHERE ID = :id; DELETE TALVO_QKT.U WHERE ID = :Id + 1; END;",
     {{"o", Bind::Text, 0, "w"}, {"id", Bind::Number, 10}}, ""},
    {"after_block", "SELECT ID, OBS FROM TALVO_QKT.U ORDER BY ID", {}, "10|w"},
    {"lock_table", "LOCK TABLE TALVO_QKT.T IN EXCLUSIVE MODE", {}, ""},
};

// Ten significant digits hide the small differences between the embedded file's binary floats and
// the server's decimals: 29 days and 14 hours come out as 29.58333333 from both.
std::string Num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// Milliseconds are decoded but not written, so the text has the same whole-second form as the
// expected values.
std::string DateText(qk::TDateTime d) {
    int y, mo, da, h, mi, s, ms;
    qk::DecodeDate(d, y, mo, da);
    qk::DecodeTime(d, h, mi, s, ms);
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, da, h, mi, s);
    return b;
}

// Reads the form that DateText writes, and needs all six fields to be there. A date is a count of
// days with the time as its fraction, so the two parts can be added: 08:00:00 adds a third of a
// day.
qk::TDateTime ParseDate(const std::string& t) {
    int y, mo, d, h, mi, s;
    std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    return qk::EncodeDate(y, mo, d) + qk::EncodeTime(h, mi, s);
}

// Makes parameter names comparable without regard to case, as the block case needs with its :id
// and :Id. The cast is there because toupper is undefined for negative char values.
std::string Upper(std::string s) {
    for (auto& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// The expected text as rows of columns.
std::vector<std::vector<std::string>> Grid(const std::string& text) {
    // Starts with one row of one empty column, so "" gives a single empty cell and "1|x;2" gives
    // {1, x} and {2}. The split is plain: concat_numbers has semicolons inside its one value and
    // falls into four rows here. That does no harm, because the grid only helps Run to recognise
    // dates; results are compared as whole text.
    std::vector<std::vector<std::string>> g(1, std::vector<std::string>(1));
    for (char ch : text) {
        if (ch == ';') g.emplace_back(1);
        else if (ch == '|') g.back().emplace_back();
        else g.back().back() += ch;
    }
    return g;
}

// The length is tested first, which keeps the indexes below it within the text. Only the shape
// counts, as in "2024-02-01 10:00:00"; the digits aren't checked.
bool LooksLikeDate(const std::string& s) { return s.size() == 19 && s[4] == '-' && s[7] == '-' && s[13] == ':'; }

// Nine characters are "ORA-" and its five digits, so a message holding "ORA-01476: ..." becomes
// "!ORA-01476", the way the table writes an expected error. A message with no code comes back
// whole, so that the failed comparison shows it.
std::string OraCode(const std::string& message) {
    size_t at = message.find("ORA-");
    return at == std::string::npos ? message : "!" + message.substr(at, 9);
}

// --- the embedded file

class Embedded {
public:
    // The tables are made with native statements, where the schema and the table are joined by two
    // underscores; the cases reach the same tables as TALVO_QKT.T and TALVO_QKT.U. The database
    // lives in memory, so each Embedded starts with empty tables and new sequences.
    Embedded() {
        db_ = SqliteConnection::Open(":memory:");
        db_->ExecNative("CREATE TABLE TALVO_QKT__T (ID NUMBER(5), NOME VARCHAR2(20), DATA DATE, VALOR NUMBER(10,2))");
        db_->ExecNative("CREATE TABLE TALVO_QKT__U (ID NUMBER(5), T_ID NUMBER(5), OBS VARCHAR2(20))");
        db_->CreateSequence("TALVO_QKT.SQ_T");
        db_->CreateSequence("TALVO_QKT.SQ_U");
    }
    std::string Run(const Case& c) {
        ParamValues params;
        for (const auto& b : c.binds) {
            // The value starts out empty, and that is what a Null bind sends.
            ParamValue p{b.name, {}, false};
            if (b.kind == Bind::Number) p.value = b.number;
            else if (b.kind == Bind::Text) p.value = std::string(b.text);
            else if (b.kind == Bind::Date) {
                p.value = ParseDate(b.text);
                p.isDateTime = true;
            }
            params.push_back(p);
        }
        try {
            // Translated here only to learn whether the statement is a query. The connection is
            // handed the Oracle text itself, so the case also goes through the driver's own
            // handling of it.
            Translation tr = TranslateOracle(c.oracle);
            if (tr.kind != StatementKind::Query) {
                // Anything but a query is run in its own transaction and committed, and gives "",
                // which is what the table expects of it. An error on the way goes to the handler
                // below.
                db_->StartTransaction();
                db_->Execute(c.oracle, params);
                db_->Commit();
                return "";
            }
            auto cur = db_->Query(c.oracle, params);
            std::string out;
            const auto expected = Grid(c.expected);
            size_t row = 0;
            // The rows are read inside the try as well, so an error raised while stepping through
            // them, and not by Query itself, still becomes the case's result.
            while (cur->Next()) {
                if (!out.empty()) out += ";";
                for (size_t i = 0; i < cur->Columns().size(); ++i) {
                    if (i) out += "|";
                    qk::Variant v = cur->Value(i);
                    if (v.IsNull()) out += "NULL";
                    else if (v.type() == qk::Variant::Type::DateTime) out += DateText(v.AsDateTime());
                    else if (v.type() == qk::Variant::Type::Integer || v.type() == qk::Variant::Type::Float) {
                        // A date-valued expression that the embedded driver reads as
                        // its day count (the server describes it as a date).
                        bool date = row < expected.size() && i < expected[row].size() && LooksLikeDate(expected[row][i]);
                        out += date ? DateText(v.AsFloat()) : Num(v.AsFloat());
                    } else {
                        out += v.AsString();
                    }
                }
                ++row;
            }
            return out;
        } catch (const qk::Exception& e) {
            // A failed statement must not leave its transaction open for the next case. The test
            // is needed because queries and failed translations come here without having started
            // one.
            if (db_->InTransaction()) db_->Rollback();
            return OraCode(e.what());
        }
    }
    SqliteConnection& Db() { return *db_; }

private:
    std::unique_ptr<SqliteConnection> db_;
};

// --- the server, through libpq as the driver will speak to it

std::string RunOnServer(PgTestServer& pg, const Case& c) {
    // Unlike Embedded::Run, this sends the translated statements itself. A refusal by the
    // translator is returned with a prefix that no expected result has, so an "!ORA-" case passes
    // only when the error comes from the server.
    Translation tr;
    try {
        tr = TranslateOracle(c.oracle, Dialect::Postgres);
    } catch (const qk::Exception& e) {
        return "translation: " + std::string(e.what());
    }
    std::map<std::string, PgTestServer::Param> byName;
    for (const auto& b : c.binds) {
        PgTestServer::Param p;
        if (b.kind == Bind::Number) { p.text = Num(b.number); p.type = 1700; }
        else if (b.kind == Bind::Text) { if (*b.text) p.text = b.text; }
        else if (b.kind == Bind::Date) { p.text = b.text; p.type = 1114; }
        byName[Upper(b.name)] = p;
    }
    // One transaction holds all the statements of a case, so a block takes effect whole or not at
    // all. LOCK TABLE needs it too: PostgreSQL refuses that command outside a transaction block.
    pg.Exec("BEGIN");
    std::string out;
    for (size_t k = 0; k < tr.statements.size(); ++k) {
        // Skipping with continue keeps k in step with paramNames, which is indexed by the same
        // statement number.
        if (tr.statements[k].empty()) continue;
        std::vector<PgTestServer::Param> params;
        // Each statement has its own ordered list of names, so one bind can serve several: in
        // block, the DELETE takes the same ID of 10 as the UPDATE and removes row 11. The lookup
        // relies on the keys having been put in upper case above.
        for (const auto& n : tr.paramNames.at(k)) params.push_back(byName[n]);
        auto r = pg.Run(tr.statements[k], params);
        if (!r.ok) {
            // After an error PostgreSQL rejects further commands until the transaction ends, so
            // without the rollback the following cases would fail as well. When the message has no
            // ORA code, the translated statement is added to it to help find the cause.
            pg.Exec("ROLLBACK");
            return OraCode(r.message) + (r.message.find("ORA-") == std::string::npos ? " [" + tr.statements[k] + "]" : "");
        }
        if (tr.kind != StatementKind::Query) continue;
        for (const auto& row : r.rows) {
            if (!out.empty()) out += ";";
            for (size_t i = 0; i < row.size(); ++i) {
                if (i) out += "|";
                Oid t = r.types[i];
                if (!row[i]) out += "NULL";
                else if (t == 1700 || t == 20 || t == 21 || t == 23 || t == 700 || t == 701) out += Num(std::stod(*row[i]));
                else out += *row[i];
            }
        }
    }
    pg.Exec("COMMIT");
    return out;
}

// Written in Oracle SQL, so loading the rows already uses the translator. Row 3 gives its name as
// '', which has to be stored as NULL: decode_null, concat_columns and the two ordering cases
// depend on that.
const char* kFixture[] = {
    "INSERT INTO TALVO_QKT.T (ID, NOME, DATA, VALOR) VALUES (1, 'Ana', TO_DATE('31/01/2024 10:00:00', 'DD/MM/YYYY HH24:MI:SS'), 1.5)",
    "INSERT INTO TALVO_QKT.T (ID, NOME, DATA, VALOR) VALUES (2, 'bruno', TO_DATE('29/02/2024', 'DD/MM/YYYY'), NULL)",
    "INSERT INTO TALVO_QKT.T (ID, NOME, DATA, VALOR) VALUES (3, '', NULL, 0)",
    "INSERT INTO TALVO_QKT.U (ID, T_ID, OBS) VALUES (10, 1, 'x')",
    "INSERT INTO TALVO_QKT.U (ID, T_ID, OBS) VALUES (11, 1, 'y')",
};

TEST(OracleSemantics, EmbeddedFileGivesTheResultsWorkedOutByHand) {
    Embedded db;
    for (const char* f : kFixture) db.Db().Execute(f, {});
    // A mismatch doesn't stop the loop, so one run reports all the cases that differ. Because they
    // share the database, an early failure that leaves other data behind can cause later ones.
    for (const Case& c : kCases) EXPECT_EQ(db.Run(c), c.expected) << c.name << ": " << c.oracle;
}

TEST(OracleSemantics, ServerGivesWhatTheEmbeddedFileGives) {
    std::string why;
    auto pg = PgTestServer::Connect(why);
    if (!pg) GTEST_SKIP() << why;
    // Clears what an interrupted run may have left, so that the tables start empty and the
    // sequences start again from 1.
    pg->Exec("DROP SCHEMA IF EXISTS talvo_qkt CASCADE");
    pg->Exec("CREATE SCHEMA talvo_qkt");
    // The column types stand in for the Oracle ones. With timestamp(0) the server keeps whole
    // seconds, which matches the text form used for dates in the expected results.
    pg->Exec("CREATE TABLE talvo_qkt.t (id numeric, nome text, data timestamp(0), valor numeric)");
    pg->Exec("CREATE TABLE talvo_qkt.u (id numeric, t_id numeric, obs text)");
    pg->Exec("CREATE SEQUENCE talvo_qkt.sq_t");
    pg->Exec("CREATE SEQUENCE talvo_qkt.sq_u");
    for (const char* f : kFixture) {
        Case c{"fixture", f, {}, ""};
        // Stops the test at the first row that can't be loaded, since the cases mean nothing
        // without the fixture. A successful INSERT returns "".
        ASSERT_EQ(RunOnServer(*pg, c), "") << f;
    }
    // A second embedded database goes through the same cases in step with the server, so that
    // sequences and changed rows stand at the same point on both sides at each comparison.
    Embedded embedded;
    for (const char* f : kFixture) embedded.Db().Execute(f, {});
    for (const Case& c : kCases) {
        std::string onServer = RunOnServer(*pg, c);
        EXPECT_EQ(onServer, c.expected) << c.name << ": " << c.oracle;
        EXPECT_EQ(onServer, embedded.Run(c)) << c.name;
    }
    pg->Exec("DROP SCHEMA talvo_qkt CASCADE");
}

TEST(OracleSemantics, ServerSysdateFollowsTheSessionsClockOffset) {
    std::string why;
    auto pg = PgTestServer::Connect(why);
    if (!pg) GTEST_SKIP() << why;
    // The driver's SetServerClockOffset(2.5) sets qk.clock_offset: SYSDATE is
    // the server's local time plus 2.5 days (216000 s), to the second.
    pg->Exec("SELECT set_config('qk.clock_offset', '2.5', false)");
    Translation tr = TranslateOracle("SELECT SYSDATE FROM DUAL", Dialect::Postgres);
    // Naming pg_catalog picks the built-in minus, whatever operators the search path offers.
    // Subtracting two timestamps with it gives an interval, from which extract(epoch ...) takes
    // the seconds.
    auto r = pg->Run("SELECT extract(epoch FROM (s.d OPERATOR(pg_catalog.-) localtimestamp)) FROM (" + tr.statements[0] +
                     ") s(d)");
    ASSERT_TRUE(r.ok) << r.message;
    // SYSDATE holds whole seconds while localtimestamp keeps the fraction, so the difference may
    // miss 216000 by part of a second; at 0.7 s past the second, a truncated SYSDATE gives
    // 215999.3.
    EXPECT_NEAR(std::stod(*r.rows.at(0).at(0)), 216000.0, 1.0);
    pg->Exec("SELECT set_config('qk.clock_offset', '', false)");
}

} // namespace
