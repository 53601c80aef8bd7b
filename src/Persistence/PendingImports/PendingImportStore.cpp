/*
 * Keeps each handed-over import as two files in one folder, a media file and a JSON record, that
 * share the import's id as their stem. The record's extension is the state of the import: enqueue
 * writes it as json, claim renames it to claimed, releaseClaims renames it back, and complete
 * deletes it together with the media. No list is held in memory, so every call reads the folder
 * afresh. sweep clears expired records and files left without one.
 */
#include "Persistence/PendingImports/PendingImportStore.h"

#include "Common/Utils/MediaImport/Records/MediaKind.h"
#include "Persistence/FileSystem/AppGroupDirectory.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {

// A waiting record, a record taken by claim, and a media file still on its way in. sweep tells the
// files apart by these extensions.
constexpr std::string_view kRecord = "json";
constexpr std::string_view kClaimed = "claimed";
constexpr std::string_view kPartial = "partial";

// Changes A to Z and leaves every other byte alone, so the result does not depend on the locale.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// The extension without its dot.
std::string extensionOf(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext.empty() ? ext : ext.substr(1);
}

// Gives nothing after any error, even one in mid-listing. sweep relies on this: in a partial list
// a media file could appear without its record and be taken for an orphan.
std::vector<fs::path> list(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) entries.push_back(it->path());
    if (ec) entries.clear();
    return entries;
}

void deleteQuietly(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

// Looks at the entry itself and does not follow a link, so a link whose target is gone still
// counts as present.
bool isPresent(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// The date counts seconds from 1970 on the system clock, while file times use a clock that may
// start elsewhere, so the value is converted between the two. modificationDate goes the opposite
// way.
fs::file_time_type fileTime(Date date) {
    using namespace std::chrono;
    const auto since1970 = duration_cast<system_clock::duration>(duration<double>(date.secondsSince1970()));
    return file_clock::from_sys(system_clock::time_point(since1970));
}

std::optional<Date> modificationDate(const fs::path& file) {
    using namespace std::chrono;
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    const auto since1970 = file_clock::to_sys(time).time_since_epoch();
    return Date::fromSecondsSince1970(duration<double>(since1970).count());
}

} // namespace

// A record file that could be read as JSON and has a date. When usable is empty, the names in it
// did not fit, and the entry serves sweep alone, which can let it expire by its date.
struct PendingImportStore::RecordFile {
    fs::path file;
    std::optional<PendingImport> usable; // the record, when it is exactly what the store writes
    std::optional<Date> createdAt;       // known also for a record refused only for its names
};

// An empty makeID falls back to random ids; a caller can pass its own to get ids it knows.
PendingImportStore::PendingImportStore(fs::path directory, MakeID makeID)
    : directory_(std::move(directory)), makeID_(makeID ? std::move(makeID) : MakeID(UUID::random)) {}

std::optional<fs::path> PendingImportStore::appGroupDirectory() {
    return pendingImportsAppGroupDirectory(Bundle::main(), AppPaths::shared());
}

// Accepts the id, one dot and a lower-case extension that mediaKind knows. For an id X, "X.JPG"
// fails on its case, "X.a.jpg" on the second dot and "X." on the empty extension. Anything that
// builds a path from a record's file name depends on this check, as it keeps the path inside the
// folder and on the import's own file.
bool PendingImportStore::namesItsOwnMediaFile(const PendingImport& import) {
    const std::string prefix = import.id.uuidString() + ".";
    if (!isBareFileName(import.fileName) || !import.fileName.starts_with(prefix)) return false;
    const std::string ext = import.fileName.substr(prefix.size());
    if (ext.empty() || ext.find('.') != std::string::npos || ext != lowercased(ext)) return false;
    return mediaKind(ext).has_value();
}

fs::path PendingImportStore::path(const UUID& id, std::string_view extension) const {
    return directory_ / (id.uuidString() + "." + std::string(extension));
}

// Takes the file over in a fixed order: first under a partial name, then under its final name, and
// the record last. A reader that finds the record therefore finds complete media beside it, and
// one that looks earlier sees no import. The type and folder checks come first, so a refused file
// stays where it was.
std::expected<PendingImport, PendingImportStoreError> PendingImportStore::enqueue(const fs::path& fileAt,
                                                                                  MediaImportSource source,
                                                                                  std::optional<std::string> sourceApp,
                                                                                  Date createdAt) const {
    // Lower case is needed here because namesItsOwnMediaFile refuses anything else: IMG.JPG is
    // stored as the id followed by ".jpg".
    const std::string ext = lowercased(extensionOf(fileAt));
    const std::optional<MediaKind> kind = mediaKind(ext);
    if (!kind) return std::unexpected(PendingImportError::unsupportedType(fileAt.filename().string()));
    // A folder named like a photo would otherwise be moved in whole.
    std::error_code ec;
    if (fs::is_directory(fileAt, ec))
        return std::unexpected(FileError::make(FileErrorCode::isDirectory, "import", fileAt, "a folder is not a photo or video"));
    if (auto made = createDirectories(directory_); !made) return std::unexpected(made.error());

    const UUID id = makeID_();
    const std::string fileName = id.uuidString() + "." + ext;
    const fs::path partial = path(id, kPartial);
    fs::rename(fileAt, partial, ec);
    if (ec) {
        // Another volume, or a source we may read but not move: copy it in instead.
        std::error_code copyError;
        fs::copy_file(fileAt, partial, fs::copy_options::overwrite_existing, copyError);
        if (copyError) return std::unexpected(FileError::fromErrorCode(copyError, "copy", fileAt));
        // The source goes once the copy is complete. If it cannot be deleted, the import still
        // goes on and the source stays behind.
        deleteQuietly(fileAt);
    }
    // The sweep's one-hour rule then counts from the hand-over, not the file's own date.
    fs::last_write_time(partial, fileTime(createdAt), ec);
    // Both names lie in the same folder, so this is a plain rename and the final name never shows
    // a half-copied file. It also keeps the date just set.
    fs::rename(partial, directory_ / fileName, ec);
    if (ec) return std::unexpected(FileError::fromErrorCode(ec, "rename", partial));

    PendingImport record;
    record.id = id;
    record.fileName = fileName;
    // The stored file is named by its id, so the user's own file name survives in the record
    // alone.
    record.originalFileName = fileAt.filename().string();
    record.uti = kind->type.identifier();
    record.isVideo = kind->isVideo;
    record.source = source;
    record.sourceApp = std::move(sourceApp);
    record.createdAt = createdAt;
    auto text = record.encode();
    if (!text) return std::unexpected(text.error());
    if (auto written = writeFileAtomically(path(id, kRecord), *text); !written)
        return std::unexpected(written.error());
    return record;
}

// Skips files that cannot be read, parsed or understood as a record, and keeps those whose names
// alone are wrong, with usable left empty.
std::vector<PendingImportStore::RecordFile> PendingImportStore::recordFiles(std::string_view withExtension) const {
    std::vector<RecordFile> found;
    for (const fs::path& entry : list(directory_)) {
        if (extensionOf(entry) != withExtension) continue;
        auto text = readTextFile(entry);
        if (!text) continue;
        auto document = json::parse(*text);
        if (!document || !document->is_object()) continue;
        // Read the rest of the record apart from its file name, so a record refused
        // only for its names still has a date and can expire.
        const auto name = document->find("fileName");
        if (name == document->end() || !name->is_string()) continue;
        Json withoutName = *document;
        withoutName["fileName"] = "placeholder";
        auto record = PendingImport::fromJson(withoutName);
        if (!record) continue;
        RecordFile file{entry, std::nullopt, record->createdAt};
        record->fileName = name->get<std::string>();
        // The record must lie under its own id, because claim, complete and remove build their
        // paths from the id and would otherwise act on a different file.
        if (entry.stem().string() == record->id.uuidString() && namesItsOwnMediaFile(*record))
            file.usable = std::move(*record);
        found.push_back(std::move(file));
    }
    return found;
}

std::vector<PendingImport> PendingImportStore::records(std::string_view withExtension) const {
    std::vector<PendingImport> usable;
    for (RecordFile& file : recordFiles(withExtension)) {
        if (file.usable) usable.push_back(std::move(*file.usable));
    }
    return usable;
}

// Oldest first. Imports with equal dates keep the order in which the system listed them. A record
// whose media is gone is left out but not deleted here.
std::vector<PendingImport> PendingImportStore::pendingImports() const {
    std::vector<PendingImport> waiting;
    for (PendingImport& record : records(kRecord)) {
        if (isPresent(directory_ / record.fileName)) waiting.push_back(std::move(record));
    }
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const PendingImport& a, const PendingImport& b) { return a.createdAt < b.createdAt; });
    return waiting;
}

// The rename is the claim itself: it takes the json name away, so when two callers try for one
// import, the second finds no file to rename and gets false. A caller must not go on with the
// import after false.
bool PendingImportStore::claim(const PendingImport& import) const {
    std::error_code ec;
    fs::rename(path(import.id, kRecord), path(import.id, kClaimed), ec);
    return !ec;
}

// The import comes from the caller, so its file name is checked again before anything is deleted
// by it.
void PendingImportStore::deleteMedia(const PendingImport& import) const {
    if (namesItsOwnMediaFile(import)) deleteQuietly(directory_ / import.fileName);
}

// The claim goes before the media. A stop in between leaves a media file without a record, which
// sweep removes once it is stale, and releaseClaims has nothing left to offer again.
void PendingImportStore::complete(const PendingImport& import) const {
    deleteQuietly(path(import.id, kClaimed));
    deleteMedia(import);
}

// Works in either state, waiting or claimed, since deleting a file that is not there is ignored.
void PendingImportStore::remove(const PendingImport& import) const {
    deleteQuietly(path(import.id, kRecord));
    deleteQuietly(path(import.id, kClaimed));
    deleteMedia(import);
}

// Puts every usable claim back among the waiting imports, or drops it when its media is gone. It
// does not ask whether a claim is still being worked on, so it must run when no import is under
// way.
void PendingImportStore::releaseClaims() const {
    for (const PendingImport& record : records(kClaimed)) {
        if (isPresent(directory_ / record.fileName)) {
            std::error_code ignored;
            fs::rename(path(record.id, kClaimed), path(record.id, kRecord), ignored);
        } else {
            deleteQuietly(path(record.id, kClaimed));
        }
    }
}

// Works in two passes: records by their creation date, then the remaining files by their
// modification date. The limits are strict, so a record exactly as old as its lifetime stays, and
// so does one dated in the future.
void PendingImportStore::sweep(Date now) const {
    const auto expired = [now](Date createdAt) { return now.secondsSince(createdAt) > kRecordLifetimeSeconds; };
    for (const RecordFile& file : recordFiles(kRecord)) {
        if (!file.createdAt || !expired(*file.createdAt)) continue;
        if (file.usable) remove(*file.usable);
        else deleteQuietly(file.file); // its names are not ours to follow
    }
    // A usable claim is left alone at any age, since its import may be under way and releaseClaims
    // can return it. A claim with wrong names is passed over by releaseClaims, so it has to expire
    // here.
    for (const RecordFile& file : recordFiles(kClaimed)) {
        if (!file.usable && file.createdAt && expired(*file.createdAt)) deleteQuietly(file.file);
    }

    // Listed after the deletions above, so a record just removed no longer protects its media by
    // its id.
    const std::vector<fs::path> entries = list(directory_); // empty when it cannot be listed
    std::set<std::string> knownIDs;
    for (const fs::path& entry : entries) {
        const std::string ext = extensionOf(entry);
        if (ext == kRecord || ext == kClaimed) knownIDs.insert(entry.stem().string());
    }
    for (const fs::path& entry : entries) {
        const std::string ext = extensionOf(entry);
        if (ext == kRecord || ext == kClaimed) continue;
        // With X.json or X.claimed present, X.jpg stays at any age; alone, it goes once older than
        // kStaleFileSeconds. That wait gives enqueue time to write the record, which comes after
        // the media. A partial file is judged by age even when its id is known.
        if (ext != kPartial && knownIDs.contains(entry.stem().string())) continue;
        const std::optional<Date> modified = modificationDate(entry);
        if (!modified || now.secondsSince(*modified) > kStaleFileSeconds) deleteQuietly(entry);
    }
}

} // namespace tw
