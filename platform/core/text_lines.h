#pragma once
// Splitting text into lines and writing lines as Windows text.
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// Splits on CR LF, CR or LF. A final line break does not add an empty line.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines as views into `text`, which must outlive them.
std::vector<std::string_view> SplitLineViews(std::string_view text);
// Joins with CR LF after every line (also the last), as TStringList.SaveToFile does.
std::string JoinLinesCRLF(const std::vector<std::string>& lines);

// Reads and writes whole files; throw qk::Exception with the file name on failure.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

} // namespace qk
