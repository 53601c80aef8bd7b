/*
 * Registers a SQLite VFS that forwards file calls to the system's VFS but answers SQLITE_FULL to
 * writes while a store's limits say the disk is full. noRoomVfs records the store's path and
 * limits in a shared registry and returns the VFS name. SQLite then opens files through xOpen,
 * which places a File in front of the system's own file object. On each xWrite the file's name is
 * looked up in the registry, so a change of the flag acts on files already open.
 */
#include "Platform/ModelStore/detail/NoRoomVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tw::detail {

namespace {

constexpr const char* kName = "tintwell-no-room";

// The limits of each store file opened through the layer, by its path.
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::weak_ptr<const StoreLimits>>> stores;

    // Matches by prefix, so an entry for "/data/a.db" also covers "/data/a.db-journal" and
    // "/data/a.db-wal". An entry whose limits are gone no longer blocks anything, and with several
    // entries for one path a single full one is enough.
    bool isFull(const char* file) {
        // SQLite passes a null name for temporary files, which belong to no store.
        if (!file) return false;
        std::lock_guard lock(mutex);
        for (const auto& [path, limits] : stores)
            if (std::strncmp(file, path.c_str(), path.size()) == 0)
                if (auto held = limits.lock(); held && held->diskFull.load()) return true;
        return false;
    }
};

Registry& registry() {
    // Never deleted, so a file written or closed during static destruction still finds it.
    static Registry* shared = new Registry();
    return *shared;
}

sqlite3_vfs* systemVfs = nullptr;

// The system's file, followed in memory by ours.
struct File {
    // Must stay the first member: SQLite knows only this base, and own() casts its pointer back to
    // File.
    sqlite3_file base;
    const char* name;
    // The system's file object starts right behind this struct, in the room that szOsFile asks
    // SQLite to allocate.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* own(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
sqlite3_file* real(sqlite3_file* file) { return own(file)->real(); }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), out, amount, offset);
}
int xWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
    // Checked before the system is called, so a refused write leaves the file untouched. Reads,
    // locks, syncs and truncation still pass, which lets SQLite roll back.
    if (registry().isFull(own(f)->name)) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), in, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); }
int xUnlock(sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return real(f)->pMethods->xUnfetch(real(f), offset, page); }

const sqlite3_io_methods kMethods = {3,          xClose,       xRead,     xWrite,       xTruncate,
                                     xSync,      xFileSize,    xLock,     xUnlock,      xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap,   xFetch,    xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* ours = own(file);
    // Only the pointer is kept; SQLite guarantees the name stays valid until xClose.
    ours->name = name;
    // Cleared first, because SQLite calls xClose even after a failed open if pMethods is set.
    ours->base.pMethods = nullptr;
    const int opened = systemVfs->xOpen(systemVfs, name, ours->real(), flags, outFlags);
    // Only a file the system opened is closed through us.
    if (opened == SQLITE_OK && ours->real()->pMethods) ours->base.pMethods = &kMethods;
    return opened;
}

sqlite3_vfs* layer() {
    static sqlite3_vfs* made = [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        // Starts as a copy, so deleting files, resolving paths and the like keep the system's
        // functions; only opening is replaced.
        auto* vfs = new sqlite3_vfs(*systemVfs);
        vfs->zName = kName;
        vfs->szOsFile = static_cast<int>(sizeof(File)) + systemVfs->szOsFile;
        vfs->pAppData = nullptr;
        vfs->xOpen = xOpen;
        sqlite3_vfs_register(vfs, /*makeDefault*/ 0);
        return vfs;
    }();
    return made;
}

} // namespace

const char* noRoomVfs(const std::filesystem::path& store, std::shared_ptr<const StoreLimits> limits) {
    (void)layer();
    std::error_code error;
    // SQLite gives xOpen a full path, so a relative one stored here would not match. If it cannot
    // be made absolute, the path is kept as given.
    const auto absolute = std::filesystem::absolute(store, error);
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    // Entries of closed stores are swept here, so the list does not grow with each store opened
    // and released.
    std::erase_if(shared.stores, [](const auto& entry) { return entry.second.expired(); });
    shared.stores.emplace_back((error ? store : absolute).string(), std::move(limits));
    return kName;
}

} // namespace tw::detail
