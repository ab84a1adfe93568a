// Parameter lists, statement parameters and the parser of ":name" markers.
#include <gtest/gtest.h>
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/strings.h"

using namespace qk;
using namespace qk::db;

// Names compare without case, and when a name occurs twice the earlier line wins, so ANA hides
// BRUNO.
TEST(StringList, ValuesTakeTheFirstMatchingLineWithoutRegardToCase)
{
    TStringList l;
    l.Add("SERVER NAME=/data/talvo.db");
    l.Add("user name=ANA");
    l.Add("USER NAME=BRUNO");
    l.Add("LANGUAGE=");
    EXPECT_EQ(l.Values("USER NAME"), "ANA");
    EXPECT_EQ(l.Values("User Name"), "ANA");
    // Values gives "" both for a name with an empty value and for a name that is absent; only
    // IndexOfName tells them apart, 3 against -1.
    EXPECT_EQ(l.Values("LANGUAGE"), "");
    EXPECT_EQ(l.Values("PASSWORD"), "");
    EXPECT_EQ(l.IndexOfName("language"), 3);
    EXPECT_EQ(l.IndexOfName("PASSWORD"), -1);
    EXPECT_EQ(l.Names(0), "SERVER NAME");
    EXPECT_EQ(l.ValueFromIndex(0), "/data/talvo.db");
    // The whole line is rewritten with the caller's spelling of the name, so "user name=ANA"
    // becomes "USER NAME=CARLA" and the later duplicate stays hidden.
    l.SetValues("USER NAME", "CARLA");   // replaces the first match only
    EXPECT_EQ(l[1], "USER NAME=CARLA");
    EXPECT_EQ(l[2], "USER NAME=BRUNO");
}

TEST(StringList, TextJoinsAndSplitsLines)
{
    TStringList l;
    // "\r\n", a lone "\r" and "\n" each end one line, and the final "\n" does not open a fourth,
    // empty one.
    l.SetText("select *\r\nfrom DUAL\rwhere 1 = 1\n");
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l[1], "from DUAL");
    EXPECT_EQ(l.Text(), "select *\nfrom DUAL\nwhere 1 = 1\n");
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Text(), "");
}

TEST(StringList, CommaTextQuotesItemsWithBlanksCommasOrQuotes)
{
    TStringList l;
    l.Add("CODIGO");
    l.Add("NOME desc");
    l.Add("A\"B");
    // An item with a blank or a quote is wrapped in quotes and its inner quotes are doubled: A"B
    // becomes "A""B".
    EXPECT_EQ(l.CommaText(), "CODIGO,\"NOME desc\",\"A\"\"B\"");
    TStringList r;
    r.SetCommaText("CODIGO,\"NOME desc\",\"A\"\"B\"");
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(r[1], "NOME desc");
    EXPECT_EQ(r[2], "A\"B");
}

TEST(StringList, OnChangingMayRefuseAChange)
{
    TStringList l;
    l.Add("A=1");
    // The handler is set after the first Add, which must succeed. It runs before the list changes,
    // so its exception leaves the count at 1.
    l.OnChanging = [] { throw Exception("fechado"); };
    EXPECT_THROW(l.Add("B=2"), Exception);
    EXPECT_EQ(l.Count(), 1);
}

struct ParseCase {
    const char* sql;
    std::vector<std::string> names;
};

class ParseParams : public ::testing::TestWithParam<ParseCase> {};

// Names come out in order of first appearance, without repeats that differ only in case, and in
// their first spelling: :A, :b, :c, :a with the last two compared to the first gives one "A".
// Neither ":=" nor "::" starts a marker.
TEST_P(ParseParams, FindsTheMarkersOutsideQuotesAndComments)
{
    EXPECT_EQ(ParseParamNames(GetParam().sql), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, ParseParams,
    ::testing::Values(
        ParseCase{"select * from t where a = :A and b = :b and c = :a", {"A", "b"}},
        ParseCase{"select ':x' from t where y = :y", {"y"}},
        ParseCase{"select 'it''s :no' from t where y = :yes", {"yes"}},
        ParseCase{"-- :c\nselect :d from dual", {"d"}},
        ParseCase{"/* :e */ select :f /*PRG# 1731*/ from dual", {"f"}},
        ParseCase{"begin x := :v; end;", {"v"}},
        ParseCase{"select to_char(d, 'HH24:MI') from t where k = :k1", {"k1"}},
        ParseCase{"select \"A:B\" from t where x=:X_1", {"X_1"}},
        ParseCase{"SELECT C FROM T WHERE K = :1", {"1"}},
        ParseCase{"select a::b from t", {}},
        ParseCase{"select :\"Nome Longo\" from dual", {"Nome Longo"}},
        ParseCase{"BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;", {"empresa"}},
        ParseCase{"where M.SITUACAO = DECODE(:SITUACAO, 'T', M.SITUACAO, :SITUACAO)\nand ROWNUM <= (:PAGINA_INDEX * 100)",
                  {"SITUACAO", "PAGINA_INDEX"}}));

TEST(Params, ParamByNameIgnoresCaseAndNamesTheMissingOne)
{
    TParams p;
    p.CreateParam("Empresa");
    p.ParamByName("EMPRESA").SetAsFloat(7);
    EXPECT_DOUBLE_EQ(p.ParamByName("empresa").AsFloat(), 7);
    // A try block instead of EXPECT_THROW, because the message must quote the name as the caller
    // wrote it.
    try {
        p.ParamByName("CODIGO");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Parâmetro 'CODIGO' não encontrado");
    }
}

TEST(Params, TypedValuesBindConvertedToTheirType)
{
    TParam p("D");
    p.SetAsDateTime(45358.5);   // 07/03/2024 12:00
    ParamValue v = p.ToParamValue();
    // The value travels as a plain Float, so this flag is what marks it as a date.
    EXPECT_TRUE(v.isDateTime);
    EXPECT_EQ(v.value.type(), Variant::Type::Float);
    EXPECT_DOUBLE_EQ(v.value.AsFloat(), 45358.5);

    TParam s("S");
    // A type declared beforehand survives SetValue, so the integer 123 binds as the text "123";
    // without one, as with N below, the type follows the value.
    s.SetDataType(TFieldType::ftString);
    s.SetValue(Variant(int64_t(123)));
    EXPECT_EQ(s.ToParamValue().value, Variant("123"));

    TParam n("N");
    n.SetValue(Variant(2.5));
    EXPECT_EQ(n.DataType(), TFieldType::ftFloat);
    n.Clear();
    EXPECT_TRUE(n.IsNull());
    EXPECT_TRUE(n.ToParamValue().value.IsNull());
}

TEST(Query, ParametersFollowTheStatementAndKeepTheirValues)
{
    TQuery q;
    q.SQL().Add("select * from ITEM where ID = :id");
    ASSERT_EQ(q.ParamCount(), 1);
    q.ParamByName("ID").SetAsFloat(3);
    // Changing the SQL rebuilds the parameters: id keeps its 3, :Id matches it and adds nothing,
    // and nome starts out null.
    q.SQL().Add("and NOME = :nome and ID <> :Id");
    ASSERT_EQ(q.ParamCount(), 2);
    EXPECT_EQ(q.Params()[0].Name(), "id");
    EXPECT_EQ(q.Params()[1].Name(), "nome");
    EXPECT_DOUBLE_EQ(q.ParamByName("id").AsFloat(), 3);
    EXPECT_TRUE(q.ParamByName("NOME").IsNull());
    // Once the new text has no markers, the old parameters and their values are gone, and looking
    // one up raises.
    q.SQL().Clear();
    q.SQL().Add("select 1 from dual");
    EXPECT_EQ(q.ParamCount(), 0);
    EXPECT_THROW(q.ParamByName("id"), EDatabaseError);
}
