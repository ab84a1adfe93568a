// Where the installed programs find their libraries and data: below the
// prefix, relative to the programs' folder (the default folders: bin, lib,
// share).
#include <gtest/gtest.h>

#include "platform/core/install_layout.h"

namespace {

TEST(InstallLayout, FoldersBelowThePrefixOfTheProgramsFolder) {
    struct Caso {
        const char* programas;
        const char* bibliotecas;
        const char* dados;
        const char* porque;
    } casos[] = {
        {"/usr/bin", "/usr/lib/quirmak", "/usr/share/quirmak", "the Debian package"},
        {"/usr/local/bin", "/usr/local/lib/quirmak", "/usr/local/share/quirmak", "cmake --install, default prefix"},
        {"/tmp/x/movido/bin", "/tmp/x/movido/lib/quirmak", "/tmp/x/movido/share/quirmak", "a prefix moved as a whole"},
        {"/opt/q/bin/", "/opt/q/lib/quirmak", "/opt/q/share/quirmak", "a folder given with its trailing /"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porque);
        EXPECT_EQ(qk::InstalledPluginDir(c.programas), c.bibliotecas);
        EXPECT_EQ(qk::InstalledDataDir(c.programas), c.dados);
    }
}

TEST(InstallLayout, ExecutableDirIsTheRunningProgramsFolder) {
    const auto dir = qk::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "core_tests"));
}

} // namespace
