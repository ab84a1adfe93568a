// The test fixture's server half: the clone's address, and clones that are
// fresh, apart from each other, and gone once the test ends.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/test_server.h"

namespace qk::testing {
namespace {

std::map<std::string, std::string> Options(const std::string& address) {
    std::map<std::string, std::string> out;
    char* erro = nullptr;
    PQconninfoOption* opts = PQconninfoParse(address.c_str(), &erro);
    if (!opts) {
        ADD_FAILURE() << address << ": " << (erro ? erro : "");
        PQfreemem(erro);
        return out;
    }
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (o->val && *o->val) out[o->keyword] = o->val;
    PQconninfoFree(opts);
    return out;
}

TEST(TestServerAddress, TheCloneKeepsEverythingButTheDatabase) {
    struct Caso {
        const char* address;
        std::map<std::string, std::string> expected;
    } casos[] = {
        {"host=/tmp/x dbname=postgres user=quirmak", {{"host", "/tmp/x"}, {"user", "quirmak"}, {"dbname", "qk_1"}}},
        // A URI: the socket folder written %-encoded, a parameter after "?".
        {"postgresql://quirmak@%2Ftmp%2Fx/postgres?connect_timeout=5",
         {{"host", "/tmp/x"}, {"user", "quirmak"}, {"connect_timeout", "5"}, {"dbname", "qk_1"}}},
        // Values that need quoting survive the trip.
        {"host='/tmp/a b' user='o\\'neil' password='p w'",
         {{"host", "/tmp/a b"}, {"user", "o'neil"}, {"password", "p w"}, {"dbname", "qk_1"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Options(WithDatabase(c.address, "qk_1")), c.expected);
    }
}

// Raises unless `condition` (server SQL) holds on the database at `address`.
void ExpectOn(const std::string& address, const std::string& condition) {
    EXPECT_NO_THROW(RunOnServerDatabase(
        address, "DO $$BEGIN IF NOT (" + condition + ") THEN RAISE EXCEPTION 'falso: %', $q$" + condition +
                     "$q$; END IF; END$$"))
        << condition;
}

TEST(TestServerClone, FreshApartAndGoneAfterTheTest) {
    if (!OnServer()) GTEST_SKIP() << "sem servidor de testes (QUIRMAK_TEST_PG)";
    std::string nomeA;
    {
        ServerDatabaseClone a, b;
        nomeA = a.Name();
        EXPECT_NE(a.Name(), b.Name());
        EXPECT_EQ(Options(a.Address())["dbname"], a.Name());
        // The template's own: orafce.
        ExpectOn(a.Address(), "EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'orafce')");
        RunOnServerDatabase(a.Address(), "CREATE TABLE public.so_no_a (x int)");
        ExpectOn(a.Address(), "to_regclass('public.so_no_a') IS NOT NULL");
        ExpectOn(b.Address(), "to_regclass('public.so_no_a') IS NULL");
        // A connection left open does not keep the clone from going.
        std::unique_ptr<PGconn, void (*)(PGconn*)> aberta(PQconnectdb(a.Address().c_str()), PQfinish);
        ASSERT_EQ(PQstatus(aberta.get()), CONNECTION_OK) << PQerrorMessage(aberta.get());
    }
    ExpectOn(TestServer(), "NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = '" + nomeA + "')");
}

} // namespace
} // namespace qk::testing
