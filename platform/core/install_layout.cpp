/*
 * Derives the installed folders from the running program's own location by path arithmetic alone,
 * without checking that they exist.
 */
#include "platform/core/install_layout.h"

#include <system_error>

// Set by platform/core/CMakeLists.txt from the configured installation folders.
#ifndef QK_PLUGIN_DIR_FROM_BIN
#define QK_PLUGIN_DIR_FROM_BIN "../lib/quirmak"
#endif
#ifndef QK_DATA_DIR_FROM_BIN
#define QK_DATA_DIR_FROM_BIN "../share/quirmak"
#endif

namespace qk {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path InstalledPluginDir(const std::filesystem::path& exeDir) {
    // Folds the ".." textually: with the default, "/usr/bin" gives "/usr/lib/quirmak", while an
    // empty exeDir leaves a relative path.
    return (exeDir / QK_PLUGIN_DIR_FROM_BIN).lexically_normal();
}

std::filesystem::path InstalledDataDir(const std::filesystem::path& exeDir) {
    return (exeDir / QK_DATA_DIR_FROM_BIN).lexically_normal();
}

} // namespace qk
