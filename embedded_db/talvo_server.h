#pragma once
// The TALVO database on a PostgreSQL server: opening it (with its schema
// version check) and installing it in a new database (quirmak-host init-db).
//
// An administrator makes the database and, as a superuser, runs in it
// CREATE EXTENSION orafce (orafce cannot be created by anyone else); the
// firm's role, which is not a superuser, then installs TALVO into it:
//
//   InstallTalvoServerDatabase("postgresql://talvo@db.firma/talvo", senha, frame::Setting);
//   auto c = OpenTalvoServerDatabase("postgresql://talvo@db.firma/talvo", senha, frame::Setting);
//
// Messages name the server without its password (db::postgres::RedactedServerAddress).
#include <functional>
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace qk::db::postgres {
class PostgresConnection;
}

namespace qk::embedded_db {

// Reads a setting by key (frame::Setting above this module); empty: defaults.
using SettingReader = std::function<std::string(const std::string& key)>;

// Opens the TALVO database at a server's address and checks its schema
// version; a database of an earlier version is brought up to date in one
// transaction. Every server connection of the process gets the session tables
// and keeps the session's settings across rollbacks. Raises
// qk::EDatabaseError in Portuguese when the server cannot be reached, when the
// database has no TALVO (saying to run init-db), has a version this program
// cannot use or cannot be brought up to date.
std::unique_ptr<db::Connection> OpenTalvoServerDatabase(const std::string& address, const std::string& password,
                                                        const SettingReader& setting = {});

// Refuses, with qk::Exception in Portuguese saying what the administrator must
// do, a database that is not empty (anything but what extensions brought) or
// lacks orafce. Changes nothing.
void CheckNewServerDatabase(db::postgres::PostgresConnection& connection);

// init-db on a server: CheckNewServerDatabase, then, in one transaction, the
// compatibility schema, every schema step and the demo data.
void InstallTalvoServerDatabase(const std::string& address, const std::string& password,
                                const SettingReader& setting = {});

} // namespace qk::embedded_db
