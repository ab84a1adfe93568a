#include "platform/db/sqlite/file_locks.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace qk::db::sqlite {

namespace {

// Registered beside "unix" once the locks are installed: every copy of this
// code in the process (the host and each plug-in library carry one) sees it.
constexpr const char* kMarkerVfs = "qk-file-locks";

using OpenFn = int (*)(const char*, int, int);
using CloseFn = int (*)(int);
using FcntlFn = int (*)(int, int, ...);

// SQLite's own calls, as they were before ours replaced them.
OpenFn g_open = nullptr;
CloseFn g_close = nullptr;
FcntlFn g_fcntl = nullptr;
bool g_mine = false;

using FileId = std::pair<dev_t, ino_t>;

struct LockFile {
    int fd = -1;     // the descriptor every lock of the file goes through
    int users = 0;   // SQLite's descriptors of the file still open
};

struct Table {
    std::mutex mutex;
    std::unordered_map<int, FileId> byFd;   // SQLite's descriptors
    std::map<FileId, LockFile> files;
};

// Never destroyed: a connection held by a global closes its files after the
// static objects are gone.
Table& Files() {
    static Table* t = new Table;
    return *t;
}

// The descriptor that carries the locks of the file SQLite opened as `fd`: a
// description of our own, so that nothing the rest of the process opens or
// closes touches it. Read-write when possible, so that a read-write
// connection can lock after a read-only one opened the file first.
int OpenLockDescriptor(int fd) {
    int rw = -1;
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
        rw = ::open(path, O_RDWR | O_CLOEXEC);
    } else {
        rw = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    }
    if (rw < 0) return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (rw < 3) {
        // Never one of the standard descriptors, which a stray write could hit.
        int high = ::fcntl(rw, F_DUPFD_CLOEXEC, 3);
        ::close(rw);
        return high;
    }
    return rw;
}

// With the table's mutex held.
void Forget(Table& t, int fd) {
    auto it = t.byFd.find(fd);
    if (it == t.byFd.end()) return;
    auto f = t.files.find(it->second);
    t.byFd.erase(it);
    if (f == t.files.end() || --f->second.users > 0) return;
    // SQLite's last descriptor of the file: whatever it still held goes, as a
    // POSIX close would drop it.
    struct flock all {};
    all.l_type = F_UNLCK;
    all.l_whence = SEEK_SET;
    ::fcntl(f->second.fd, F_OFD_SETLK, &all);
    ::close(f->second.fd);
    t.files.erase(f);
}

int LockOpen(const char* path, int flags, int mode) {
    int fd = g_open(path, flags, mode);
    if (fd < 0) return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fd;   // directories take no locks
    Table& t = Files();
    std::lock_guard<std::mutex> lock(t.mutex);
    Forget(t, fd);   // a stale entry, should anyone have closed SQLite's descriptor behind its back
    const FileId id{st.st_dev, st.st_ino};
    LockFile& f = t.files[id];
    if (f.fd < 0) {
        f.fd = OpenLockDescriptor(fd);
        if (f.fd < 0) {
            // Without its lock descriptor the file cannot be locked safely: refuse it.
            const int err = errno;
            t.files.erase(id);
            g_close(fd);
            errno = err;
            return -1;
        }
    }
    ++f.users;
    t.byFd[fd] = id;
    return fd;
}

int LockClose(int fd) {
    {
        Table& t = Files();
        std::lock_guard<std::mutex> lock(t.mutex);
        Forget(t, fd);
    }
    return g_close(fd);
}

int LockFcntl(int fd, int cmd, ...) {
    // As the C library reads it: one argument, an int or a pointer.
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK) {
        int lockFd = -1;
        {
            Table& t = Files();
            std::lock_guard<std::mutex> lock(t.mutex);
            auto it = t.byFd.find(fd);
            auto f = it == t.byFd.end() ? t.files.end() : t.files.find(it->second);
            if (f != t.files.end()) lockFd = f->second.fd;
        }
        // The lock descriptor stays open while `fd` is: only SQLite's last
        // close of the file closes it.
        if (lockFd >= 0) {
            auto* request = static_cast<struct flock*>(arg);
            struct flock ofd = *request;
            ofd.l_pid = 0;
            const int ofdCmd = cmd == F_SETLK ? F_OFD_SETLK : cmd == F_SETLKW ? F_OFD_SETLKW : F_OFD_GETLK;
            const int rc = ::fcntl(lockFd, ofdCmd, &ofd);
            if (rc == 0 && cmd == F_GETLK) *request = ofd;
            return rc;
        }
    }
    return g_fcntl(fd, cmd, arg);
}

bool MarkerRegistered() { return sqlite3_vfs_find(kMarkerVfs) != nullptr; }

} // namespace

void InstallFileLocks() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* unixVfs = sqlite3_vfs_find("unix");
        if (!unixVfs || unixVfs->iVersion < 3 || !unixVfs->xSetSystemCall) return;
        sqlite3_mutex* m = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_APP1);
        sqlite3_mutex_enter(m);
        if (!MarkerRegistered()) {
            g_open = reinterpret_cast<OpenFn>(unixVfs->xGetSystemCall(unixVfs, "open"));
            g_close = reinterpret_cast<CloseFn>(unixVfs->xGetSystemCall(unixVfs, "close"));
            g_fcntl = reinterpret_cast<FcntlFn>(unixVfs->xGetSystemCall(unixVfs, "fcntl"));
            if (g_open && g_close && g_fcntl &&
                unixVfs->xSetSystemCall(unixVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&LockOpen)) == SQLITE_OK &&
                unixVfs->xSetSystemCall(unixVfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&LockClose)) == SQLITE_OK &&
                unixVfs->xSetSystemCall(unixVfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&LockFcntl)) == SQLITE_OK) {
                // The marker is "unix" under another name: harmless should anyone open through it.
                static sqlite3_vfs marker = *unixVfs;
                marker.zName = kMarkerVfs;
                marker.pNext = nullptr;
                sqlite3_vfs_register(&marker, 0);
                g_mine = true;
            } else if (g_open && g_close && g_fcntl) {
                unixVfs->xSetSystemCall(unixVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(g_open));
                unixVfs->xSetSystemCall(unixVfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(g_close));
                unixVfs->xSetSystemCall(unixVfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(g_fcntl));
            }
        }
        sqlite3_mutex_leave(m);
        if (!g_mine) return;
        // SQLite now calls into this module for the rest of the process: a
        // plug-in library that installed the locks must never be unloaded.
        // (For the executable itself this finds nothing and does nothing.)
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&LockOpen), &info) && info.dli_fname)
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
}

bool FileLocksInstalled() { return MarkerRegistered(); }

size_t FileLocksOpenFiles() {
    if (!g_mine) return 0;
    Table& t = Files();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.files.size();
}

} // namespace qk::db::sqlite
