#pragma once
// Where a program finds the files installed with it. An installation keeps the
// programs in <prefix>/bin, the plug-in libraries in <prefix>/lib/quirmak and
// the data files (grid translations, examples) in <prefix>/share/quirmak, as
// the build was configured (GNUInstallDirs). The folders are kept relative to
// the programs' folder, so a prefix that is moved or unpacked elsewhere as a
// whole still works.
//
//     const auto dados = qk::InstalledDataDir(qk::ExecutableDir());   // /usr/share/quirmak
#include <filesystem>

namespace qk {

// The running program's folder (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path ExecutableDir();

// The plug-in libraries' folder of an installation whose programs are in `exeDir`.
std::filesystem::path InstalledPluginDir(const std::filesystem::path& exeDir);

// The data files' folder of an installation whose programs are in `exeDir`.
std::filesystem::path InstalledDataDir(const std::filesystem::path& exeDir);

} // namespace qk
