// Hostile statement texts (a typed filter criterion can be anything): the
// translation time grows with the length of the text, and the deepest nesting
// accepted translates on a worker thread with a small stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/core/errors.h"
#include "platform/db/translator/oracle_translator.h"

using qk::db::TranslateOracle;

namespace {

std::string Chain(const std::string& head, const std::string& link, int n, const std::string& tail) {
    std::string s = head;
    for (int i = 0; i < n; ++i) s += link;
    return s + tail;
}

double Seconds(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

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

struct ChainCase {
    const char* name;
    const char* head;
    const char* link;
    const char* tail;
    int n;
};

} // namespace

TEST(TranslatorLimits, TimeGrowsWithTheLengthOfTheText) {
    // Four times the operators (items, blocks) may take about four times as
    // long; a pass that went back over the text or shifted the rest of it per
    // operator would take sixteen times as long.
    const ChainCase cases[] = {
        {"division", "SELECT A", " / A", " FROM T WHERE B = 1", 4000},
        {"subtraction", "SELECT A", " - A", " FROM T WHERE B = 1", 4000},
        {"concatenation", "SELECT A", " || A", " FROM T WHERE B = 1", 4000},
        {"product", "SELECT A", " * A", " FROM T WHERE B = 1", 4000},
        // Each pair nests a call: fewer of them stay accepted.
        {"sum_then_concat", "SELECT A", " + A || B", " FROM T WHERE B = 1", 90},
        {"sysdate_operands", "SELECT A", " - SYSDATE", " FROM T", 4000},
        {"sysdate_items", "SELECT A", ", SYSDATE", " FROM T", 4000},
        {"rownum_items", "SELECT A", ", ROWNUM", " FROM T", 4000},
        {"order_by_items", "SELECT A FROM T ORDER BY A", ", B DESC", "", 4000},
        {"schema_tables", "SELECT 1 FROM T", ", TALVO.X", "", 4000},
        {"set_items", "UPDATE T X SET X.A = 1", ", X.B = 2", " WHERE 1 = 1", 4000},
        {"union_blocks", "SELECT 1 FROM DUAL", " UNION SELECT A FROM T WHERE ROWNUM <= 1 ORDER BY 1", "", 2000},
        {"outer_joins", "SELECT A FROM T, U WHERE 1 = 1", " AND T.A = U.A(+)", "", 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string small = Chain(c.head, c.link, c.n, c.tail);
        std::string big = Chain(c.head, c.link, 4 * c.n, c.tail);
        // Best of three, so that a busy machine (tests run in parallel) does
        // not pass for a quadratic pass.
        double ts = 1e9, tb = 1e9;
        for (int i = 0; i < 3; ++i) {
            ts = std::min(ts, Seconds([&] { TranslateOracle(small); }));
            tb = std::min(tb, Seconds([&] { TranslateOracle(big); }));
        }
        EXPECT_LT(tb, 10.0);   // a guard only: the ratio is the measure
        EXPECT_LT(tb, 10 * std::max(ts, 0.05)) << ts << " s for " << c.n << ", " << tb << " s for " << 4 * c.n;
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

TEST(TranslatorLimits, RewritesNestedTooDeepAreRefusedQuickly) {
    // (A - B) || C, then that - B || C ...: each pair nests a call; thousands
    // of them could never run and are refused with the translator's error.
    // So is CASE nested deeper than parentheses may be.
    const std::string texts[] = {
        Chain("SELECT A", " - B || C", 20000, " FROM T"),
        Chain("SELECT ", "CASE WHEN A = 1 THEN ", 20000, "1" + Chain("", " END", 20000, " FROM T")),
        Chain("SELECT ", "CASE WHEN A = 1 THEN ", 101, "1" + Chain("", " END", 101, " FROM T")),
    };
    for (const auto& text : texts) {
        double t = Seconds([&] { EXPECT_THROW(TranslateOracle(text), qk::EDatabaseError); });
        EXPECT_LT(t, 10.0);
    }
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
