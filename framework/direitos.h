#pragma once
// The session user's insert, update and delete rights on the current screen,
// read in one statement over the server's rights functions: 1 denies, 0 or
// null allows. The list and detail forms read them.
#include <string>

namespace qk::db {
class TSession;
}

namespace qk::framework {

inline constexpr const char* kSqlDireitos =
    "SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL";

// What a save or delete says when the user lacks the right for it.
inline constexpr const char* kMsgSemDireito = "Usuário sem permissão para executar esta operação.";

struct TDireitos {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Runs the rights statement on "Data_Base" (of `session`, the default session
// when null). Raises what the statement raises.
TDireitos LeDireitos(qk::db::TSession* session = nullptr);

} // namespace qk::framework
