#pragma once
// Windows-1252 codec for files exchanged with banks and printers.
#include <string>
#include <string_view>

namespace qk {

// UTF-8 → Windows-1252 bytes; characters without a code become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// Windows-1252 bytes → UTF-8 (the five undefined bytes map to U+FFFD).
std::string Cp1252ToUtf8(std::string_view bytes);
// Text file contents → UTF-8: a UTF-8 byte-order mark means UTF-8 (mark removed),
// anything else is read as Windows-1252.
std::string DecodeTextFile(std::string_view bytes);

} // namespace qk
