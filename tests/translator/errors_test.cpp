// The translator's own refusals: a Portuguese sentence that says what is
// wrong and what the user can do, then the technical detail; the same on both
// dialects.
#include <gtest/gtest.h>

#include <string>
#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"

using namespace qk::db;

using namespace qk::db::translator;

namespace {

// The statement is a std::string because the two "too deep" rows build theirs at run time. The
// name becomes part of the test's name, so it must be unique and made of letters, digits and "_".
struct Case {
    const char* name;
    std::string oracle;
    const char* sentence;   // the start of the Portuguese sentence
    const char* detail;     // the technical detail that follows it
};

// Nested(2) gives "SELECT ((1)) FROM DUAL": n counts the levels of parentheses.
std::string Nested(int n) { return "SELECT " + std::string(size_t(n), '(') + "1" + std::string(size_t(n), ')') + " FROM DUAL"; }
// Each CASE sits in the THEN branch of the one before, and the ENDs close them together: Cases(2)
// gives "CASE WHEN A = 1 THEN CASE WHEN A = 1 THEN 1 END END" between SELECT and FROM DUAL.
std::string Cases(int n) {
    std::string s = "SELECT ";
    for (int i = 0; i < n; ++i) s += "CASE WHEN A = 1 THEN ";
    s += "1";
    for (int i = 0; i < n; ++i) s += " END";
    return s + " FROM DUAL";
}

// The two depth rows use 101, one level past the limit; TranslatorLimits checks that 100 still
// passes. Change both when the limit moves.
const Case kCases[] = {
    {"unclosed_quote", "SELECT 'abc FROM DUAL", "Um texto entre aspas simples não foi fechado",
     "ORA-01756: quoted string not properly terminated"},
    {"unclosed_double_quote", "SELECT \"abc FROM DUAL", "Um nome entre aspas duplas não foi fechado",
     "ORA-01740: missing double quote in identifier"},
    {"missing_right_parenthesis", "SELECT (1 FROM DUAL", "Falta fechar um parêntese", "ORA-00907: missing right parenthesis"},
    {"extra_right_parenthesis", "SELECT 1) FROM DUAL", "Há um parêntese fechado sem o parêntese aberto",
     "ORA-00933: SQL command not properly ended"},
    {"parentheses_too_deep", Nested(101), "O comando tem parênteses um dentro do outro em mais de 100 níveis. Simplifique o critério",
     "parentheses nested more than 100 deep"},
    {"case_too_deep", Cases(101), "O comando tem CASE dentro de CASE em mais de 100 níveis. Simplifique o critério",
     "CASE nested more than 100 deep"},
    {"operator_without_operand", "SELECT A / FROM T", "Falta um valor antes ou depois de um operador",
     "ORA-00936: missing expression"},
    {"empty", "  ", "O comando está vazio", "ORA-00900: invalid SQL statement"},
    {"outer_join_in_or", "SELECT 1 FROM A, B WHERE A.ID = B.ID(+) OR A.K = 1", "Uma condição com (+) não pode estar dentro de OR",
     "ORA-01719"},
    {"outer_join_with_ansi_join", "SELECT 1 FROM A JOIN C ON C.X = A.X, B WHERE A.ID = B.ID(+)",
     "A junção externa com (+) não pode ser usada junto com JOIN", "ORA-25156"},
    {"outer_join_needs_its_table", "SELECT 1 FROM A, B, C WHERE A.ID = ID(+)",
     "A coluna marcada com (+) precisa dizer de que tabela é", "ORA-00904"},
    {"block_with_loop", "BEGIN LOOP NULL; END LOOP; END;", "Este bloco PL/SQL tem um comando que o sistema não executa",
     "ORA-06550: PL/SQL statement not supported: LOOP"},
    {"block_with_declare", "DECLARE X NUMBER; BEGIN NULL; END;", "Blocos PL/SQL com DECLARE não são executados aqui",
     "ORA-06550"},
    {"rownum_with_grouping_over_joins", "SELECT COUNT(*) FROM A, B WHERE A.ID = B.ID AND ROWNUM <= 5",
     "ROWNUM junto com agrupamento, totais ou DISTINCT só pode ser usado com uma tabela", "ROWNUM together with grouping"},
};

class TranslatorErrors : public ::testing::TestWithParam<Case> {};

TEST_P(TranslatorErrors, SayInPortugueseWhatToDoThenTheDetail) {
    const Case& c = GetParam();
    for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
        try {
            TranslateOracle(c.oracle, d);
            // This doesn't end the test, so the other dialect is still tried and a refusal missing
            // on both is reported twice.
            ADD_FAILURE() << "no error for " << c.oracle;
        } catch (const qk::EDatabaseError& e) {
            std::string m = e.what();
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the message begins with the sentence.
            EXPECT_EQ(m.rfind(c.sentence, 0), 0u) << m;
            size_t at = m.find(c.detail);
            EXPECT_NE(at, std::string::npos) << m;
            // The detail must come after the sentence, not inside it. The check above is still
            // needed: npos is the largest size_t, so a missing detail would pass this comparison.
            EXPECT_GT(at, std::string(c.sentence).size()) << m;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, TranslatorErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The accepting side of the limit: exactly 100 levels must translate, into a single statement, on
// both dialects. Only the translation is tested here; nothing is run.
TEST(TranslatorLimits, AHundredLevelsStillTranslate) {
    for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
        EXPECT_EQ(TranslateOracle(Nested(100), d).statements.size(), 1u);
        EXPECT_EQ(TranslateOracle(Cases(100), d).statements.size(), 1u);
    }
}

} // namespace
