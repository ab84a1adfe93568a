// The private run-time folder that the process takes when its session gives
// none (so Qt does not warn about XDG_RUNTIME_DIR on the terminal).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/application.h"
#include "tests/support/env_var.h"

namespace {

// Because lstat does not follow links, a link reports its own type and not that of the folder
// behind it. A path that cannot be read gives 0, which then fails the S_ISDIR check.
mode_t Mode(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode;
}

TEST(RuntimeDir, PrivateFolderWhenTheSessionHasNone) {
    enum class Before { Nothing, LooseFolder, Link, File, SessionHasOne };
    struct Case {
        const char* what;
        Before before;
        bool ownName;   // the folder used is <temp>/runtime-<uid> (else a fresh runtime-<uid>-XXXXXX)
    };
    const Case cases[] = {
        {"nothing there: made with 0700", Before::Nothing, true},
        {"our folder left open to others: closed to 0700", Before::LooseFolder, true},
        {"a link in its place: not followed", Before::Link, false},
        {"a file in its place: another name", Before::File, false},
        {"the session's own: kept", Before::SessionHasOne, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temp, elsewhere;
        ASSERT_TRUE(temp.isValid() && elsewhere.isValid());
        // The result is compared as text below, so links within the temporary path are resolved
        // first.
        const std::string tmp = QDir(temp.path()).canonicalPath().toStdString();
        const std::string own = tmp + "/runtime-" + std::to_string(getuid());
        EnvVar tmpdir("TMPDIR", tmp.c_str());
        EnvVar runtime("XDG_RUNTIME_DIR", c.before == Before::SessionHasOne ? elsewhere.path().toUtf8().constData() : nullptr);
        switch (c.before) {
        // mkdir's mode is cut down by the umask: under 077 the folder would start as 0700 and the
        // case would prove nothing. The chmod makes it 0755 whatever the umask.
        case Before::LooseFolder: ASSERT_EQ(mkdir(own.c_str(), 0755), 0); chmod(own.c_str(), 0755); break;
        case Before::Link:
            // QTemporaryDir makes its folder private, so it is opened to 0755 here; a chmod that
            // went through the link would then show as 0700 in the last check.
            chmod(elsewhere.path().toUtf8().constData(), 0755);
            ASSERT_EQ(symlink(elsewhere.path().toUtf8().constData(), own.c_str()), 0); break;
        case Before::File: {
            QFile f(QString::fromStdString(own));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            break;
        }
        default: break;
        }

        const std::string dir = qk::ui::PrepareRuntimeDir();
        EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR").toStdString(), dir);
        if (c.before == Before::SessionHasOne) {
            EXPECT_EQ(dir, elsewhere.path().toStdString());
            EXPECT_FALSE(QFile::exists(QString::fromStdString(own)));
            continue;
        }
        // rfind with position 0 tests only the start of the string, so a result of 0 means that
        // dir begins with own and a hyphen.
        if (c.ownName) EXPECT_EQ(dir, own);
        else EXPECT_EQ(dir.rfind(own + "-", 0), 0u) << dir;
        const mode_t m = Mode(dir);
        EXPECT_TRUE(S_ISDIR(m)) << dir;
        // The mask drops the file type and keeps the permission bits with setuid, setgid and
        // sticky: 040700 becomes 0700.
        EXPECT_EQ(m & 07777, mode_t(0700)) << std::oct << (m & 07777);
        if (c.before == Before::Link) EXPECT_EQ(Mode(elsewhere.path().toStdString()) & 07777, mode_t(0755));   // untouched
    }
}

} // namespace
