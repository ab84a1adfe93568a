#pragma once
// The address of a database server, as the connection parameter "SERVER NAME"
// gives it: a URI (postgresql://user@host:5432/talvo?sslmode=verify-full) or
// a libpq key=value string (host=db.firma port=5432 dbname=talvo). Anything
// else is the path of an embedded database file.
//
// The password never travels through messages: RedactedServerAddress is what
// a message, a title or a log may show (no password, no ?query part, only the
// host, port, database and user of a key=value string).
//
//   if (IsServerAddress(serverName)) conn = PostgresConnection::Open(serverName, options);
//   throw Exception("… " + RedactedServerAddress(serverName));
#include <string>
#include <utility>
#include <vector>

namespace qk::db::postgres {

bool IsServerAddress(const std::string& serverName);
// A value as a key=value string writes it: quoted (with \ before ' and \) when
// it is empty or has a blank, a quote or a backslash.
std::string QuotedValue(const std::string& value);
std::string RedactedServerAddress(const std::string& serverName);

// libpq's connection keywords for an address (dbname expanded by libpq),
// with the caller's password and connect time limit where the address does
// not set them. Raises qk::EDatabaseError, in Portuguese and without echoing
// the address, when libpq cannot read it.
struct ServerConnectParams {
    std::vector<std::pair<std::string, std::string>> keywords;
};
ServerConnectParams ConnectParamsFor(const std::string& serverName, const std::string& password,
                                     double connectTimeoutS);

} // namespace qk::db::postgres
