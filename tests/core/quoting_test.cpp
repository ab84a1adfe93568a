// Quotes by what they are for: SQL values, SQL names, values named in messages.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/quoting.h"

namespace qk {
namespace {

// One text with its three expected quoted forms; why labels the row when a check fails. The texts
// are std::string so that a row can hold a NUL byte, where a C string would end.
struct QuotingCase {
    const char* why;
    std::string text;
    std::string literal, identifier, message;
};

// Only the quote character that encloses the text is doubled: 12" pol keeps its single " in a
// literal but becomes "12"" pol" as a name. Quoted doubles nothing, so its result is for reading,
// not for parsing back.
const QuotingCase kQuotingCases[] = {
    {"plain text: only the enclosing quotes", "PARAFUSO", "'PARAFUSO'", "\"PARAFUSO\"", "\"PARAFUSO\""},
    {"empty text still gives a pair of quotes", "", "''", "\"\"", "\"\""},
    {"a single quote is doubled in a literal only", "D'Ávila", "'D''Ávila'", "\"D'Ávila\"", "\"D'Ávila\""},
    {"a double quote is doubled in a name only", "12\" pol", "'12\" pol'", "\"12\"\" pol\"", "\"12\" pol\""},
    {"a value that tries to close the literal stays inside it", "x' OR '1'='1",
     "'x'' OR ''1''=''1'", "\"x' OR '1'='1\"", "\"x' OR '1'='1\""},
    {"a name that tries to close the quoted name stays inside it", "A\"; DROP TABLE T; --",
     "'A\"; DROP TABLE T; --'", "\"A\"\"; DROP TABLE T; --\"", "\"A\"; DROP TABLE T; --\""},
    {"quotes only: each one doubled", "''", "''''''", "\"''\"", "\"''\""},
    {"a NUL would end the statement: dropped in SQL, kept in a message", std::string("a\0b", 3), "'ab'",
     "\"ab\"", std::string("\"a\0b\"", 5)},
    {"letter case and accents kept", "Preço Médio", "'Preço Médio'", "\"Preço Médio\"", "\"Preço Médio\""},
};

TEST(Quoting, EachKindOfQuoteAsItsReaderNeeds)
{
    for (const QuotingCase& c : kQuotingCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SqlLiteral(c.text), c.literal);
        EXPECT_EQ(SqlIdentifier(c.text), c.identifier);
        EXPECT_EQ(Quoted(c.text), c.message);
    }
}

} // namespace
} // namespace qk
