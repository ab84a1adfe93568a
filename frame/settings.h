#pragma once
// Deployment settings: database login, role password, service addresses.
// Read from the environment (QUIRMAK_<KEY>, upper case, "/" and "." as "_")
// or from the INI file named by QUIRMAK_SETTINGS (default
// ~/.config/Quirmak/quirmak.ini), in that order. Nothing here is ever logged.
#include <string>

namespace qk::frame {

// key: "database/role_password", "database/server_name", …
std::string Setting(const std::string& key, const std::string& defaultValue = {});

} // namespace qk::frame
