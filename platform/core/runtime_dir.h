#pragma once
// The private run-time folder of a process started without one.
#include <string>

namespace qk {

// Gives the process a private run-time folder when the session has none
// (XDG_RUNTIME_DIR unset, as when running as root or from a service), so that
// Qt neither warns about it on the terminal nor shares a folder with another
// user: <temp>/runtime-<uid> (temp: $TMPDIR, else /tmp), made with mode 0700,
// or a fresh one when that name is taken by something that is not our own
// private folder. Call it before the QApplication is built. Returns the folder
// (the session's own when it had one), or empty when none could be made.
std::string PrepareRuntimeDir();

} // namespace qk
