#include "platform/db/postgres/server_wire.h"

#include <libpq-fe.h>

namespace qk::db::postgres {
namespace {

Result Own(PGresult* r) { return Result(r, PQclear); }

bool Send(PGconn* c, const Command& cmd) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
    for (const BoundValue& p : cmd.params) {
        values.push_back(p.data ? p.data->data() : nullptr);
        lengths.push_back(p.data ? int(p.data->size()) : 0);
        formats.push_back(p.format);
        types.push_back(p.type);
    }
    const int n = int(cmd.params.size());
    switch (cmd.kind) {
    case Command::Kind::Text:
        return PQsendQueryParams(c, cmd.sql.c_str(), n, n ? types.data() : nullptr, n ? values.data() : nullptr,
                                 n ? lengths.data() : nullptr, n ? formats.data() : nullptr, 0) == 1;
    case Command::Kind::Prepare:
        return PQsendPrepare(c, cmd.name.c_str(), cmd.sql.c_str(), int(cmd.types.size()),
                             cmd.types.empty() ? nullptr : cmd.types.data()) == 1;
    case Command::Kind::Prepared:
        return PQsendQueryPrepared(c, cmd.name.c_str(), n, n ? values.data() : nullptr, n ? lengths.data() : nullptr,
                                   n ? formats.data() : nullptr, 0) == 1;
    }
    return false;
}

} // namespace

bool Succeeded(const pg_result* r) {
    if (!r) return false;
    switch (PQresultStatus(r)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return true;
    default:
        return false;
    }
}

Wire::Wire(pg_conn* conn) : conn_(conn) {
    // Notices (warnings, NOTICE from routines) are not the user's business.
    PQsetNoticeReceiver(conn_, [](void*, const PGresult*) {}, nullptr);
}

Wire::~Wire() {
    if (conn_) PQfinish(conn_);
}

bool Wire::Broken() const { return PQstatus(conn_) == CONNECTION_BAD; }

std::vector<Result> Wire::Run(const std::vector<Command>& commands) {
    std::vector<Result> results(commands.size());
    if (commands.empty()) return results;
    ++rounds_;
    if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && PQenterPipelineMode(conn_) != 1) return results;
    int syncs = 0;
    bool sent = true;
    for (size_t i = 0; i < commands.size() && sent; ++i) {
        sent = Send(conn_, commands[i]);
        if (sent && (commands[i].syncAfter || i + 1 == commands.size())) {
            sent = PQpipelineSync(conn_) == 1;
            ++syncs;
        }
    }
    if (!sent) {
        // A command libpq would not send: what went before still ends with a
        // synchronisation point; the refused command keeps a null result.
        if (Broken() || PQpipelineSync(conn_) != 1) return results;
        ++syncs;
    }
    // Every command's result, then the end of its results (null); a
    // synchronisation point's own result after the last command before it.
    size_t i = 0;
    for (int seen = 0; seen < syncs && !Broken();) {
        PGresult* r = PQgetResult(conn_);
        if (!r) continue;   // the end of one command's results
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            ++seen;
            continue;
        }
        if (i < results.size() && !results[i]) {
            results[i] = Own(r);
            // Several results for one command (not sent by this driver): the first one counts.
            while (PGresult* more = PQgetResult(conn_)) PQclear(more);
            ++i;
        } else {
            PQclear(r);
        }
    }
    if (!Broken()) PQexitPipelineMode(conn_);
    return results;
}

Result Wire::RunScript(const std::string& sql) {
    ++rounds_;
    if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF) PQexitPipelineMode(conn_);
    if (PQsendQuery(conn_, sql.c_str()) != 1) return nullptr;
    Result first, last;
    while (PGresult* r = PQgetResult(conn_)) {
        Result owned = Own(r);
        if (!Succeeded(r) && !first) first = owned;
        last = owned;
    }
    return first ? first : last;
}

} // namespace qk::db::postgres
