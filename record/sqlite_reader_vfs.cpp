/*
 * Wraps the process's default SQLite VFS in one that opens write-ahead logs and main journals for
 * reading only and refuses deletions; other calls go straight through. ReaderVfsName() registers
 * the wrapper on its first call and gives the name to open a database with, or null when SQLite
 * did not accept it. The forwarders take the default VFS from pAppData and pass that one on, since
 * its functions expect their own structure.
 */
#include "sqlite_reader_vfs.h"

#include <sqlite3.h>

namespace vr52lq::record {
namespace {
constexpr const char* kName = "vr52lq-leitor";

sqlite3_vfs* real(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// Everything but the main file is opened only if it is there, and for
// reading: a log SQLite would otherwise create is reported missing instead.
int openForReading(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 && (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    // The default VFS fills in `file` with its own methods, so later reads, locks and shared
    // memory bypass this wrapper.
    return real(vfs)->xOpen(real(vfs), name, file, flags, outFlags);
}

// An error, not SQLITE_OK, so that SQLite does not go on as if the file were gone.
int deleteNothing(sqlite3_vfs*, const char*, int) { return SQLITE_READONLY; }
int forwardAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) { return real(vfs)->xAccess(real(vfs), name, flags, out); }
int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return real(vfs)->xFullPathname(real(vfs), name, size, out);
}
void* dlOpen(sqlite3_vfs* vfs, const char* name) { return real(vfs)->xDlOpen(real(vfs), name); }
void dlError(sqlite3_vfs* vfs, int size, char* out) { real(vfs)->xDlError(real(vfs), size, out); }
void (*dlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void)
{
    return real(vfs)->xDlSym(real(vfs), library, symbol);
}
void dlClose(sqlite3_vfs* vfs, void* library) { real(vfs)->xDlClose(real(vfs), library); }
int randomness(sqlite3_vfs* vfs, int size, char* out) { return real(vfs)->xRandomness(real(vfs), size, out); }
int forwardSleep(sqlite3_vfs* vfs, int microseconds) { return real(vfs)->xSleep(real(vfs), microseconds); }
int currentTime(sqlite3_vfs* vfs, double* now) { return real(vfs)->xCurrentTime(real(vfs), now); }
int lastError(sqlite3_vfs* vfs, int size, char* out)
{
    return real(vfs)->xGetLastError ? real(vfs)->xGetLastError(real(vfs), size, out) : 0;
}
int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    // The member exists only from version 2 of the structure on, so iVersion is tested before it
    // is read.
    if (real(vfs)->iVersion >= 2 && real(vfs)->xCurrentTimeInt64)
        return real(vfs)->xCurrentTimeInt64(real(vfs), now);
    // Days become milliseconds: 2440587.5, the Unix epoch as a Julian day, gives 210866760000000.
    double days = 0;
    const int rc = real(vfs)->xCurrentTime(real(vfs), &days);
    *now = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

// Registered once; SQLite keeps the pointer for the life of the process.
sqlite3_vfs* registered()
{
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs made{};
        made.iVersion = 2;
        // The default VFS builds its file object in memory SQLite allocates by this size; a
        // smaller value would let it overrun.
        made.szOsFile = base->szOsFile;
        made.mxPathname = base->mxPathname;
        made.zName = kName;
        made.pAppData = base;
        made.xOpen = openForReading;
        made.xDelete = deleteNothing;
        made.xAccess = forwardAccess;
        made.xFullPathname = fullPathname;
        made.xDlOpen = dlOpen;
        made.xDlError = dlError;
        made.xDlSym = dlSym;
        made.xDlClose = dlClose;
        made.xRandomness = randomness;
        made.xSleep = forwardSleep;
        made.xCurrentTime = currentTime;
        made.xGetLastError = lastError;
        made.xCurrentTimeInt64 = currentTimeInt64;
        return made;
    }();
    // The 0 leaves the default VFS in place, so only connections that name this one use it. A
    // failed registration is remembered, not retried.
    static const int rc = sqlite3_vfs_register(&vfs, 0);
    return rc == SQLITE_OK ? &vfs : nullptr;
}
} // namespace

const char* ReaderVfsName()
{
    return registered() != nullptr ? kName : nullptr;
}

} // namespace vr52lq::record
