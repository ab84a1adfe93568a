#pragma once
// The libpq connection of the server driver, and the one way it talks: a
// round of commands sent together (libpq's pipeline mode) whose results are
// all read before the round ends, so one round is one trip to the server
// however many commands it holds.
//
//   std::vector<postgres::Command> round = {postgres::Command::Text("SAVEPOINT qk_stmt"), …};
//   auto results = wire.Run(round);   // one result per command, in order
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/postgres/server_values.h"

struct pg_conn;
struct pg_result;

namespace qk::db::postgres {

using Result = std::shared_ptr<pg_result>;

struct Command {
    enum class Kind { Text, Prepare, Prepared } kind = Kind::Text;
    std::string sql;                  // Text, Prepare
    std::string name;                 // Prepare, Prepared: the prepared statement
    std::vector<BoundValue> params;   // Text, Prepared
    std::vector<Oid> types;           // Prepare
    // A synchronisation point after this command: outside a transaction block
    // the commands since the previous one commit (or roll back) together.
    bool syncAfter = false;

    static Command Text(std::string sql, std::vector<BoundValue> params = {}) {
        Command c;
        c.sql = std::move(sql);
        c.params = std::move(params);
        return c;
    }
};

// True for a result that reports success.
bool Succeeded(const pg_result* r);

class Wire {
public:
    explicit Wire(pg_conn* conn);
    ~Wire();   // closes the connection
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;

    // Sends the commands (a synchronisation point after the last one) and
    // reads every result: one per command, in order; a command skipped after
    // an earlier failure gets its "aborted" result, and every command after a
    // lost connection a null one.
    std::vector<Result> Run(const std::vector<Command>& commands);
    // Server SQL as it is (the simple protocol: several statements, no
    // parameters); the first failure, else the last result.
    Result RunScript(const std::string& sql);

    pg_conn* Connection() const { return conn_; }
    bool Broken() const;
    uint64_t Rounds() const { return rounds_; }

private:
    pg_conn* conn_;
    uint64_t rounds_ = 0;
};

} // namespace qk::db::postgres
