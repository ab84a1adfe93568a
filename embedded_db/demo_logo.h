#pragma once
// The demo company's logo, drawn when a demo database is created.
#include <string>

namespace qk::embedded_db {

// A 96 x 48 PNG image (bytes of the file).
std::string DemoLogoPng();

} // namespace qk::embedded_db
