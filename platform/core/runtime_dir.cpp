#include "platform/core/runtime_dir.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace qk {

namespace {

// A folder that only this user can enter: ours, a real folder (not a link),
// mode 0700 (tightened when it was looser).
bool PrivateDir(const std::string& dir) {
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 07777) != 0700 && chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

// The system's folder for temporary files, as Qt takes it: $TMPDIR without a
// trailing "/", else /tmp.
std::string TempDir() {
    std::string t;
    if (const char* e = std::getenv("TMPDIR"); e && *e) t = e;
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    return t.empty() ? std::string("/tmp") : t;
}

} // namespace

std::string PrepareRuntimeDir() {
    if (const char* current = std::getenv("XDG_RUNTIME_DIR"); current && *current) return current;
    const std::string prefix = TempDir() + "/runtime-" + std::to_string(getuid());
    std::string dir = prefix;
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) dir.clear();
    if (!dir.empty() && !PrivateDir(dir)) dir.clear();
    if (dir.empty()) {
        std::vector<char> pattern(prefix.begin(), prefix.end());
        for (char c : std::string("-XXXXXX")) pattern.push_back(c);
        pattern.push_back('\0');
        if (!mkdtemp(pattern.data())) return {};
        dir = pattern.data();
    }
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    return dir;
}

} // namespace qk
