/*
 * Puts a thin layer between SQLite and the system's file access, so that writes to one store can
 * be refused on demand. Installing it makes the layer SQLite's default; each file opened through
 * it carries the system's own file behind a small header. Calls on that file are forwarded, and
 * only a write looks at the switch first. The switch is shared by all such files, while the mark
 * saying whether it applies is set per file at opening.
 */
#include "Journeys/FullStore.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace tw::journey {

namespace {

std::atomic<bool> storeIsFull{false};
sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs fillingVfs;

// A file of the system's, behind ours: our header first, its own state after.
struct FillingFile {
    // Must stay the first member: SQLite holds only a pointer to this part, and filling() casts it
    // back to the whole.
    sqlite3_file base;
    bool isProjectsStore;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FillingFile* filling(sqlite3_file* file) { return reinterpret_cast<FillingFile*>(file); }
sqlite3_file* real(sqlite3_file* file) { return filling(file)->real(); }

bool refuses(sqlite3_file* file) { return filling(file)->isProjectsStore && storeIsFull.load(); }

int fileClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fileRead(sqlite3_file* f, void* into, int amount, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), into, amount, at);
}
int fileWrite(sqlite3_file* f, const void* from, int amount, sqlite3_int64 at) {
    // Refused before any byte reaches the file, even when the write would not make it longer.
    // Reads, locks and truncation still go through.
    if (refuses(f)) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), from, amount, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** at) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, at);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleting) { return real(f)->pMethods->xShmUnmap(real(f), deleting); }
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int amount, void** pages) {
    return real(f)->pMethods->xFetch(real(f), at, amount, pages);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* pages) { return real(f)->pMethods->xUnfetch(real(f), at, pages); }

const sqlite3_io_methods fillingMethods = {
    3,           fileClose,          fileRead,         fileWrite,    fileTruncate,   fileSync,
    fileSize,    fileLock,           fileUnlock,       fileCheckReservedLock, fileControl, fileSectorSize,
    fileDeviceCharacteristics,       fileShmMap,       fileShmLock,  fileShmBarrier, fileShmUnmap,
    fileFetch,   fileUnfetch,
};

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    FillingFile* ours = filling(file);
    // SQLite closes a file whose methods are set even if opening it failed, so they stay null
    // until the system's open succeeds.
    ours->base.pMethods = nullptr;
    // SQLite passes a null name for temporary files; those are never refused.
    ours->isProjectsStore = name && std::strstr(name, "default.store") != nullptr;
    const int opened = systemVfs->xOpen(systemVfs, name, ours->real(), flags, outFlags);
    if (opened == SQLITE_OK && ours->real()->pMethods) ours->base.pMethods = &fillingMethods;
    return opened;
}

} // namespace

void installFullStoreSwitch() {
    // After the first call the default is our own layer; finding it again here would make openFile
    // call itself without end.
    if (systemVfs) return;
    systemVfs = sqlite3_vfs_find(nullptr);
    fillingVfs = *systemVfs;
    fillingVfs.zName = "tintwell-filling";
    // SQLite allocates this many bytes per file. With a 16-byte header, the system's state starts
    // at byte 16 and still has its full size.
    fillingVfs.szOsFile = static_cast<int>(sizeof(FillingFile)) + systemVfs->szOsFile;
    fillingVfs.xOpen = openFile;
    sqlite3_vfs_register(&fillingVfs, /*makeDflt*/ 1);
}

// Read at each write, so it also takes effect on files already open through the layer.
void setStoreFull(bool full) { storeIsFull.store(full); }

} // namespace tw::journey
