#pragma once
// SQLite's file locks, kept whatever else the process does with the same files.
//
// SQLite's unix layer locks with POSIX record locks, which belong to the
// process and the file: closing ANY descriptor of a database file in the
// process drops every lock the process holds on it. A file dialog that peeks
// into demo.db, a QFileInfo or a MIME sniffer is enough; another process then
// takes the file for its own, deletes our write-ahead log and the commits of
// both are lost.
//
// InstallFileLocks() makes SQLite's byte-range locks open-file-description
// locks (F_OFD_*) taken through one descriptor per file that only this layer
// holds: they still belong to the process as a whole (every connection of the
// process shares them, as SQLite expects), they conflict with the locks of
// other processes (OFD or POSIX, e.g. the sqlite3 shell), and no close() by
// anyone else in the process can drop them. Every other fcntl passes through.
//
// Call it before the first SQLite file opens (SqliteConnection::Open does).
// It acts once per process, even when several modules each carry a copy of
// this code: the first copy to install it serves the whole process and stays
// loaded for the rest of the process's life.
#include <cstddef>

namespace qk::db::sqlite {

void InstallFileLocks();

// Tests: whether the locks are in place, and how many files the layer holds a
// lock descriptor for (0 when it is not installed by this copy).
bool FileLocksInstalled();
size_t FileLocksOpenFiles();

} // namespace qk::db::sqlite
