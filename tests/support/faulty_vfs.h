/*
 * Puts a VFS of its own in front of SQLite's default one and forwards file calls to it, answering
 * some reads and writes with an error code instead. The constructor registers it as the default,
 * so connections opened afterwards without naming a VFS pass through Open. Open decides by name
 * whether a file is subject to faults; which fault applies is looked up again on each read or
 * write. Connections opened through it must be closed before the object goes, since their files
 * point to its method table.
 */
#pragma once
// A disk that fails on request, for tests: an SQLite VFS over the default one
// that makes reads or writes of the files whose name contains a given text
// fail with an I/O error or a full disk, while a FaultyDisk object lives.
//
//   FaultyDisk disk;                                   // the process's default VFS from now on
//   disk.Fail("demo.db", FaultyDisk::Fault::ReadError);   // reads of demo.db* fail
//   ... the statement under test ...
//   disk.Heal();
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace qk::testing {

class FaultyDisk {
public:
    enum class Fault { None, ReadError, WriteError, Full };

    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        // The copy keeps the default's other callbacks (delete, access, time and so on), so just
        // the fields set below differ.
        vfs_ = *real_;
        vfs_.zName = "qk_faulty_disk";
        // SQLite allocates szOsFile bytes per open file: our File header first, then room for the
        // default VFS's own file structure.
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        methods_ = {};
        Self() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        Self() = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Files opened from now on whose name contains `part` fail so.
    void Fail(const std::string& part, Fault fault) {
        std::lock_guard<std::mutex> lock(mutex_);
        part_ = part;
        fault_ = fault;
    }
    // With Fault::None, files already open and marked faulty work again too; the empty text leaves
    // files opened later unmarked.
    void Heal() { Fail({}, Fault::None); }

private:
    struct File {
        // Must stay the first member: SQLite hands back a sqlite3_file pointer, which Of casts to
        // File.
        sqlite3_file base;
        sqlite3_file* real;
        bool faulty;
    };

    // The I/O methods receive just the file, and lambdas used as C callbacks cannot capture, so
    // they reach the object through this pointer. It holds one object, so one FaultyDisk may live
    // at a time.
    static FaultyDisk*& Self() {
        static FaultyDisk* self = nullptr;
        return self;
    }
    Fault FaultOf(const File* f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f->faulty ? fault_ : Fault::None;
    }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyDisk*>(vfs->pAppData);
        File* f = Of(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->faulty = false;
        // SQLite passes a null name for temporary files; those are not marked faulty.
        if (name) {
            std::lock_guard<std::mutex> lock(self->mutex_);
            // A substring match: "demo.db" also takes in "demo.db-journal" and "demo.db-wal". The
            // mark is fixed here, so a later Fail with another text does not change it for an open
            // file.
            f->faulty = !self->part_.empty() && std::strstr(name, self->part_.c_str()) != nullptr;
        }
        // The default VFS gets its own structure, not `vfs`, whose pAppData now holds this object.
        int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || !f->real->pMethods) {
            file->pMethods = nullptr;
            return rc;
        }
        self->Methods(f->real->pMethods);
        file->pMethods = &self->methods_;
        return rc;
    }

    void Methods(const sqlite3_io_methods* real) {
        // iVersion is 0 until the first successful open fills the table.
        if (methods_.iVersion) return;
        methods_ = *real;
        methods_.xClose = [](sqlite3_file* f) {
            int rc = Of(f)->real->pMethods->xClose(Of(f)->real);
            f->pMethods = nullptr;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
            if (Self()->FaultOf(Of(f)) == Fault::ReadError) return SQLITE_IOERR_READ;
            return Of(f)->real->pMethods->xRead(Of(f)->real, out, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
            switch (Self()->FaultOf(Of(f))) {
            case Fault::WriteError: return SQLITE_IOERR_WRITE;
            case Fault::Full: return SQLITE_FULL;
            // None and ReadError both land here, so writes still reach the disk while reads fail.
            default: return Of(f)->real->pMethods->xWrite(Of(f)->real, in, n, at);
            }
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Of(f)->real->pMethods->xTruncate(Of(f)->real, size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return Of(f)->real->pMethods->xSync(Of(f)->real, flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Of(f)->real->pMethods->xFileSize(Of(f)->real, size);
        };
        methods_.xLock = [](sqlite3_file* f, int l) { return Of(f)->real->pMethods->xLock(Of(f)->real, l); };
        methods_.xUnlock = [](sqlite3_file* f, int l) { return Of(f)->real->pMethods->xUnlock(Of(f)->real, l); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Of(f)->real->pMethods->xCheckReservedLock(Of(f)->real, out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Of(f)->real->pMethods->xFileControl(Of(f)->real, op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return Of(f)->real->pMethods->xSectorSize(Of(f)->real); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Of(f)->real->pMethods->xDeviceCharacteristics(Of(f)->real);
        };
        // The shared-memory methods, which WAL mode uses, exist from version 2 on. They pass
        // straight through, whatever the fault.
        if (methods_.iVersion >= 2) {
            methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Of(f)->real->pMethods->xShmMap(Of(f)->real, region, size, extend, out);
            };
            methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Of(f)->real->pMethods->xShmLock(Of(f)->real, offset, n, flags);
            };
            methods_.xShmBarrier = [](sqlite3_file* f) { Of(f)->real->pMethods->xShmBarrier(Of(f)->real); };
            methods_.xShmUnmap = [](sqlite3_file* f, int del) {
                return Of(f)->real->pMethods->xShmUnmap(Of(f)->real, del);
            };
        }
        if (methods_.iVersion >= 3) {
            methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                // No memory-mapped reads: every read goes through xRead.
                *out = nullptr;
                (void)f, (void)at, (void)n;
                return SQLITE_OK;
            };
            // xFetch hands out no mapped page, so there is nothing to release.
            methods_.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
        }
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    // Guards part_ and fault_, which a test may change while another thread uses the database.
    std::mutex mutex_;
    std::string part_;
    Fault fault_ = Fault::None;
};

} // namespace qk::testing
