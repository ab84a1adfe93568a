#include "platform/core/text_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/errors.h"
#include "platform/core/quoting.h"

namespace qk {

namespace {

// Calls line(view) for each line of text, split on CR LF, CR or LF.
template <class F>
void EachLine(std::string_view text, F&& line)
{
    if (text.empty())
        return;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // The next CR and the next LF at or after `start`, found with memchr (line ends are far
    // apart) and searched again only once passed, so a file with one kind of line end is not
    // scanned to its end for the other kind at every line.
    auto next = [end](const char* from, char c) {
        const void* p = std::memchr(from, c, size_t(end - from));
        return p ? static_cast<const char*>(p) : end;
    };
    const char* start = begin;
    const char* cr = next(start, '\r');
    const char* lf = next(start, '\n');
    while (start < end) {
        if (cr < start)
            cr = next(start, '\r');
        if (lf < start)
            lf = next(start, '\n');
        const char* i = cr < lf ? cr : lf;
        line(std::string_view(start, size_t(i - start)));
        if (i == end)
            return;
        if (*i == '\r' && i + 1 < end && i[1] == '\n')
            ++i;
        start = i + 1;
    }
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    EachLine(text, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

std::vector<std::string_view> SplitLineViews(std::string_view text)
{
    std::vector<std::string_view> lines;
    EachLine(text, [&](std::string_view l) { lines.push_back(l); });
    return lines;
}

std::string JoinLinesCRLF(const std::vector<std::string>& lines)
{
    std::string out;
    size_t total = 0;
    for (const auto& l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string ReadFileBytes(const std::string& path)
{
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ec))
        throw Exception("Não foi possível abrir o arquivo " + Quoted(path));
    // Read in one piece of the file's size (no growing buffer and copy: return files reach
    // tens of megabytes); whatever follows (a file that grew, a stream without a size) after it.
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        bytes.resize(size_t(size));
        in.read(bytes.data(), size);
        bytes.resize(size_t(in.gcount()));
    }
    in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
    if (!in.bad() && in.peek() != std::char_traits<char>::eof()) {
        std::ostringstream ss;
        ss << in.rdbuf();
        bytes += ss.str();
    }
    if (in.bad())
        throw Exception("Erro ao ler o arquivo " + Quoted(path));
    return bytes;
}

void WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Exception("Não foi possível criar o arquivo " + Quoted(path));
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    if (!out)
        throw Exception("Erro ao gravar o arquivo " + Quoted(path));
}

} // namespace qk
