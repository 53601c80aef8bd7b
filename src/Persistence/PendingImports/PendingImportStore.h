#pragma once

#include "Common/Utils/MediaImport/Records/MediaImportSource.h"
#include "Common/Utils/MediaImport/Records/PendingImport.h"
#include "Persistence/PendingImports/PendingImportStoreError.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UUID.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Photos and videos handed to the app wait here, each as a media file
// "<id>.<ext>" with a record "<id>.json" ("<id>.claimed" once an importer took
// it; "<id>.partial" while the media is being placed). All coordination runs
// through the file system: records are written atomically after their media
// carries its final name, and a claim is a rename, which only one caller can win.
// The store keeps nothing in memory.
//
// Other programs of the app group write records too, so a record is used only
// when it is exactly what this store writes: stored under its own id, naming the
// media file "<id>.<ext>" of that id with a lower-case photo or video extension.
// Any other record is unreadable: no listing gives it, its name is never
// followed, and the sweep deletes the record alone once it is seven days old.
class PendingImportStore {
public:
    using MakeID = std::function<UUID()>;

    static constexpr double kRecordLifetimeSeconds = 7 * 24 * 3600; // waiting records expire after this
    static constexpr double kStaleFileSeconds = 3600;                // files without a record go after this

    explicit PendingImportStore(std::filesystem::path directory, MakeID makeID = UUID::random);

    // PendingImports in the app group's container (Bundle::main(), AppPaths::shared()).
    static std::optional<std::filesystem::path> appGroupDirectory();

    const std::filesystem::path& directory() const { return directory_; }

    // Moves the file in (copying it when it cannot be moved, then deleting the
    // source where possible) and writes its record. The only operation that reports errors.
    std::expected<PendingImport, PendingImportStoreError> enqueue(const std::filesystem::path& fileAt,
                                                                  MediaImportSource source,
                                                                  std::optional<std::string> sourceApp,
                                                                  Date createdAt) const;
    // The waiting imports whose media file exists, oldest first (ties in listing order).
    std::vector<PendingImport> pendingImports() const;
    // True only for the caller whose rename of the waiting record succeeded.
    bool claim(const PendingImport& import) const;
    // Done: the claimed record and the media file go.
    void complete(const PendingImport& import) const;
    // Dropped: its records and its media file go.
    void remove(const PendingImport& import) const;
    // Claims left behind (an importer that stopped half-way) wait again, or go
    // when their media file is gone.
    void releaseClaims() const;
    // Deletes records older than seven days with their media, and placed files
    // that no record names once they are an hour old.
    void sweep(Date now) const;
    // The usable records with that extension ("json" or "claimed"), in listing order.
    std::vector<PendingImport> records(std::string_view withExtension) const;

    // Whether the record names the media file this store would have written for it.
    static bool namesItsOwnMediaFile(const PendingImport& import);

private:
    struct RecordFile;
    std::vector<RecordFile> recordFiles(std::string_view withExtension) const;
    std::filesystem::path path(const UUID& id, std::string_view extension) const;
    void deleteMedia(const PendingImport& import) const;

    std::filesystem::path directory_;
    MakeID makeID_;
};

} // namespace tw
