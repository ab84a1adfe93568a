// Hostile statement texts (a typed filter criterion can be anything): long
// chains of every construct translate, rewrites nested too deep are refused, and
// the deepest nesting accepted translates on a worker thread with a small stack.
// (That the time grows with the length of the text is bench/translator's.)
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>

#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"
#include "tests/sqlite/translator_chains.h"

using qk::db::translator::TranslateOracle;
using qk::db::sqlite::testing::Chain;

namespace {

// Runs f on a thread with the given stack size; false when f threw.
bool OnSmallStack(size_t stackBytes, const std::function<void()>& f) {
    struct Job {
        const std::function<void()>* f;
        bool ok = false;
    } job{&f};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t t;
    int rc = pthread_create(&t, &attr, [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        try {
            (*j->f)();
            j->ok = true;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        return nullptr;
    }, &job);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(rc, 0);
    if (rc == 0) pthread_join(t, nullptr);
    return job.ok;
}

} // namespace

// Every construct repeated four times as often as bench/translator's shorter text translates
// (the benchmark times the two lengths: no test here measures a time).
TEST(TranslatorLimits, LongChainsOfEveryConstructTranslate) {
    for (const auto& c : qk::db::sqlite::testing::kChains) {
        SCOPED_TRACE(c.name);
        const std::string big = Chain(c.head, c.link, 4 * c.n, c.tail);
        EXPECT_FALSE(TranslateOracle(big).statements.empty());
    }
}

TEST(TranslatorLimits, LongChainsTranslate) {
    // 8 KB of divisions: one QK_DIV call of 100 arguments, then calls that add
    // 99 more each: 2001 operands need 1 + ceil(1901 / 99) = 21 calls.
    std::string out = TranslateOracle(Chain("SELECT A", " / A", 2000, " FROM T")).statements.at(0);
    size_t calls = 0;
    for (size_t p = out.find("QK_DIV("); p != std::string::npos; p = out.find("QK_DIV(", p + 1)) ++calls;
    EXPECT_EQ(calls, 21u);
    EXPECT_EQ(out.rfind("SELECT QK_DIV(QK_DIV(", 0), 0u);

    // 20 000 subtractions stay as they are.
    std::string minus = Chain("SELECT A", " - A", 20000, " FROM T");
    EXPECT_EQ(TranslateOracle(minus).statements.at(0), minus);
}

TEST(TranslatorLimits, RewritesNestedTooDeepAreRefused) {
    // Thousands of nested rewrites could never run: refused with the translator's error (how
    // long the refusal takes is bench/translator's).
    for (int i = 0; i < qk::db::sqlite::testing::kTooDeep; ++i)
        EXPECT_THROW(TranslateOracle(qk::db::sqlite::testing::TooDeep(i)), qk::EDatabaseError) << i;
}

TEST(TranslatorLimits, DeepestNestingTranslatesOnASmallStack) {
    // 100 levels of parentheses are the deepest accepted.
    auto wrap = [&](const std::string& open, const std::string& inner, const std::string& close, int depth = 100) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += inner;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"parentheses", "SELECT " + wrap("(", "1", ")") + " FROM DUAL"},
        {"calls_with_operators", "SELECT " + wrap("NVL(A || ", "B / 2 - SYSDATE", ", 'x') / 3") + " FROM T"},
        {"sub_selects", wrap("SELECT A FROM T, U WHERE T.ID = U.ID(+) AND ROWNUM <= 1 AND B IN (", "SELECT 1 FROM DUAL",
                             ") ORDER BY A")},
        {"outer_join_conditions_in_groups", "SELECT 1 FROM A, B WHERE " + wrap("(", "A.X = B.X(+)", ")", 99)},
        // CASE nests without parentheses, as deep as they may.
        {"case_in_case", "SELECT " + wrap("CASE WHEN A = 1 THEN ", "B || C / 2", " END") + " FROM T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(OnSmallStack(256 * 1024, [&] { TranslateOracle(c.text); }));
    }
}
