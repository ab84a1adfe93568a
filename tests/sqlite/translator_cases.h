#pragma once
// Oracle text → SQLite text: the case table's row and the comparison of texts
// shared by the translator's test files (one per pass).
#include <gtest/gtest.h>

#include <string>
#include "platform/db/translator/oracle_translator.h"
#include "tests/translator/translation_text.h"

namespace qk::db::sqlite::testing {

inline std::string One(const std::string& oracle) {
    translator::Translation t = translator::TranslateOracle(oracle);
    EXPECT_EQ(t.statements.size(), 1u) << oracle;
    return t.statements.empty() ? std::string() : Norm(t.statements[0]);
}

struct Case {
    const char* name;
    const char* oracle;
    const char* sqlite;
};

class TranslationCases : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        translator::RoutineRegistry::Register("TALVO.PKG_TALVO.GET_EMPRESA");
        translator::RoutineRegistry::Register("talvo.pkg_talvo.get_no_insert");
        translator::RoutineRegistry::Register("TALVO.SET_NLS_PARAMETERS");
        translator::RoutineRegistry::Register("TALVO.PKG_TALVO.SET_EMPRESA");
    }
};

inline std::string CaseName(const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); }

} // namespace qk::db::sqlite::testing
