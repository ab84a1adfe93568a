/*
 * Gives a database test a PostgreSQL database of its own, talking to the server through libpq
 * directly. The environment variable's address leads to the maintenance database, where a clone's
 * constructor creates its database from a template and its destructor drops it. The clone's
 * address is the same connection string with the database name replaced. Each piece of SQL runs on
 * a connection opened and closed for it, so no session state carries over from one call to the
 * next.
 */
#include "tests/support/test_server.h"

#include "platform/db/postgres/server_address.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

namespace qk::testing {
namespace {

struct Finish {
    void operator()(PGconn* c) const { PQfinish(c); }
};

} // namespace

std::string TestServer() {
    const char* v = std::getenv("QUIRMAK_TEST_PG");
    return v ? std::string(v) : std::string();
}

std::string WithDatabase(const std::string& address, const std::string& dbname) {
    char* erro = nullptr;
    PQconninfoOption* opts = PQconninfoParse(address.c_str(), &erro);
    if (!opts) {
        std::string m = erro ? erro : "texto inválido";
        PQfreemem(erro);
        throw std::runtime_error("QUIRMAK_TEST_PG inválido: " + m);
    }
    std::string out;
    // The parser returns its whole option list, with null values for those the text didn't give.
    // From "host=h dbname=postgres user=u" only host and user are copied, and the new dbname is
    // added last.
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (std::string(o->keyword) == "dbname" || !o->val || !*o->val) continue;
        out += std::string(o->keyword) + "=" + qk::db::postgres::QuotedValue(o->val) + " ";
    }
    PQconninfoFree(opts);
    return out + "dbname=" + qk::db::postgres::QuotedValue(dbname);
}

void RunOnServerDatabase(const std::string& address, const std::string& sql) {
    if (address.empty()) throw std::runtime_error("QUIRMAK_TEST_PG não definido");
    std::unique_ptr<PGconn, Finish> c(PQconnectdb(address.c_str()));
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("sem conexão com o servidor de testes: ") + PQerrorMessage(c.get()));
    PGresult* r = PQexec(c.get(), sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    // The message belongs to the result, so it is copied before PQclear frees it.
    const std::string erro = ok ? "" : PQresultErrorMessage(r);
    PQclear(r);
    if (!ok) throw std::runtime_error(erro);
}

ServerDatabaseClone::ServerDatabaseClone(const std::string& templateName) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // Process id, counter and random number keep runs and clones apart, as in "qk_t_4711_0_52817".
    // Lower case matters: CREATE DATABASE folds an unquoted name, while the address carries it
    // exactly as written.
    name_ = "qk_t_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd() % 100000);
    // The name is ours, made of letters, digits and "_"; the template is one of the constants.
    RunOnMaintenanceDatabase("CREATE DATABASE " + name_ + " TEMPLATE " + templateName);
    address_ = WithDatabase(TestServer(), name_);
}

ServerDatabaseClone::~ServerDatabaseClone() {
    // An exception must not leave a destructor, so a database that can't be dropped becomes a test
    // failure instead.
    try {
        RunOnMaintenanceDatabase("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& forced) {
        // FORCE may not end a process of no role of ours (a background
        // worker); a plain DROP waits a moment for those to go.
        try {
            RunOnMaintenanceDatabase("DROP DATABASE IF EXISTS " + name_);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "o banco de testes " << name_ << " não foi apagado: " << forced.what() << e.what();
        }
    }
}

} // namespace qk::testing
