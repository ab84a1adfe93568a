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
bool PastaPrivada(const std::string& pasta) {
    struct stat st {};
    if (lstat(pasta.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 07777) != 0700 && chmod(pasta.c_str(), 0700) != 0) return false;
    return true;
}

// The system's folder for temporary files, as Qt takes it: $TMPDIR without a
// trailing "/", else /tmp.
std::string PastaTemporaria() {
    std::string t;
    if (const char* e = std::getenv("TMPDIR"); e && *e) t = e;
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    return t.empty() ? std::string("/tmp") : t;
}

} // namespace

std::string PrepareRuntimeDir() {
    if (const char* atual = std::getenv("XDG_RUNTIME_DIR"); atual && *atual) return atual;
    const std::string prefixo = PastaTemporaria() + "/runtime-" + std::to_string(getuid());
    std::string pasta = prefixo;
    if (mkdir(pasta.c_str(), 0700) != 0 && errno != EEXIST) pasta.clear();
    if (!pasta.empty() && !PastaPrivada(pasta)) pasta.clear();
    if (pasta.empty()) {
        std::vector<char> modelo(prefixo.begin(), prefixo.end());
        for (char c : std::string("-XXXXXX")) modelo.push_back(c);
        modelo.push_back('\0');
        if (!mkdtemp(modelo.data())) return {};
        pasta = modelo.data();
    }
    setenv("XDG_RUNTIME_DIR", pasta.c_str(), 1);
    return pasta;
}

} // namespace qk
