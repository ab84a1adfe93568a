#pragma once
// quirmak-host's command line: the commands, callable from tests.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace qk::host {

// print-invoice opens no window: the refusal of a layout that previews its
// report when no output option says where it goes.
inline constexpr const char* kMsgPreviewSemSaida =
    "Esta nota é mostrada na visualização da impressão, que o comando print-invoice não abre: "
    "indique onde gravá-la com --pdf ARQ, --capture ARQ ou --port ARQ.";

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitError = 2;     // bad input, refused statement, missing or wrong database

// Runs the command line (the arguments after the program name). Writes the
// results to `out` and one Portuguese line per error to `err`; never throws.
// "gui" needs the process's QApplication; main() creates it.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// True when the command line asks for the main window or prints an invoice
// (main() then creates the QApplication first).
bool NeedsGui(const std::vector<std::string>& args);
// print-invoice runs without a display: the Qt platform becomes "offscreen"
// when the process has no display.
void PrepareHeadless(const std::vector<std::string>& args);

// Whether the process can show windows (a display, or a Qt platform chosen in
// QT_QPA_PLATFORM). When it cannot, writes the error line to `err`.
bool GuiDisplayAvailable(std::ostream& err);

// The usage text of --help.
std::string UsageText();

// Options common to every command.
struct HostOptions {
    std::string user = "DEMO";            // session user (--user; default: the setting database/user_name, else DEMO)
    double company = 1;                   // session company (--company)
    double serverClockOffset = 0;         // days the server clock runs ahead (--server-clock-offset)
    int language = 1;                     // interface language handed to the libraries (--language)
    bool modeless = false;                // open: show the screen modelessly (--modeless)
    std::string openAtStart;              // gui: entry point opened modelessly at start (--open)
    std::string capture, pdf, port;       // print-invoice: where the report goes (--capture, --pdf, --port)
    // print-invoice: the client, carrier and rural property of the host's invoice form
    // (--cliente, --transportadora, --propriedade; -1: the invoice's own).
    double cliente = -1, transportadora = -1, propriedade = -1;
};

// The session user when --user is not given: the setting database/user_name,
// else the demo database's user.
std::string DefaultUser();

// Opens the database at `path` as the host does: through the connection
// factory ("SERVER NAME" = path, "USER NAME" = the user), then the session
// set-up (language parameters and the company).
std::unique_ptr<db::Connection> OpenHostConnection(const std::string& path, const HostOptions& options);

// Leaves the connection parameters for the libraries in the session table
// (rows "*BDE*<name>" with the value in C_VALUE, in order by N_VALUE):
// SERVER NAME, USER NAME, PASSWORD (the setting database/password), DEFAULT
// COMPANY, LANGUAGE.
void LeaveHandOverRows(db::Connection& connection, const std::string& path, const HostOptions& options,
                       int language = 1);

// Runs one Oracle statement on the connection through the dataset layer: a
// SELECT (or WITH) is opened and its rows written as text (header line of
// column names, then one line per row, values as shown on screen, separated
// by " | "); anything else is executed and the rows affected reported
// ("Instrução executada." for a PL/SQL block).
void RunStatement(db::Connection& connection, const std::string& statement, std::ostream& out);

// The database of "gui" without a file (the desktop entry's way in): the
// setting database/server_name when set, else the user's demo database
// (DemoDatabasePath), made with kMateriaisDemoIniciais generated materials
// the first time (its steps go to `err`).
std::string GuiDatabase(const HostOptions& options, std::ostream& err);
// $XDG_DATA_HOME/quirmak/demo.db (~/.local/share/quirmak/demo.db).
std::string DemoDatabasePath();
// Enough materials to page through in the supplies catalogue.
inline constexpr int64_t kMateriaisDemoIniciais = 350;

// The "gui" command: the main window on the open database (needs a QApplication).
int RunGui(const std::string& path, const HostOptions& options, std::ostream& err);

// The "open" command: loads the entry point's library, hands it the
// connection (DBSync), opens the screen (modal: returns when it closes;
// modeless: runs until its windows close), then LibExit and unload. An error
// raised in the library is written to `err` and gives kExitError; a silent
// abort gives kExitError with no message.
int RunOpen(const std::string& path, const std::string& entryPoint, const HostOptions& options, std::ostream& err);

} // namespace qk::host
