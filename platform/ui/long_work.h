#pragma once
// Long database work on a screen: a busy cursor at once and, when the work
// lasts, a progress dialog whose "Cancelar" stops the statement.
//
//   RunLongWork(connection, "Consultando o banco de dados...", [&] { rows = ReadAllRows(connection.Query(...)); });
//
// Where the statement runs: on a thread of its own, while this (the screens')
// thread shows the dialog in a local event loop. The screens' thread cannot
// both wait inside SQLite and paint a dialog or take a click, and SQLite's
// progress callback cannot safely run the event loop (an event that reached
// the connection from inside a step would break it). So `work` uses the
// connection and nothing else (no dataset, no widget); the dialog is
// application-modal, so the user cannot start other work meanwhile; and the
// connection lets one thread at a time in (anything of the screens that
// still reaches it waits for the work). "Cancelar" calls
// Connection::Cancel(), again until the work ends: the statement fails with
// ORA-01013, which RunLongWork raises here as it raises any failure of the work.
#include <functional>
#include <string>

#include "platform/db/connection.h"

namespace qk::ui {

// How long work runs before the progress dialog shows (a quick list never flashes one).
inline constexpr int kLongWorkDialogDelayMs = 400;

// Runs `work` as above (directly when there is no application or this is not
// its thread) and raises what it raised.
void RunLongWork(db::Connection& connection, const std::string& text, const std::function<void()>& work);

} // namespace qk::ui
