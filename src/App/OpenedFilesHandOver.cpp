#include "App/OpenedFilesHandOver.h"

#include "Common/Utils/MediaImport/ImportFailureCause.h"
#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/ReadableFile.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Services/Logger.h"
#include "Video/TemporaryFolder.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>
#include <variant>

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNoteExtension = ".list";
// The store hands out its waiting imports oldest first, so each file of a
// hand-over is dated a millisecond after the one before it: the batch they form
// keeps the order they were given in. The note keeps the next file's date, so a
// hand-over taken up at the next launch goes on in the same order.
constexpr double kSecondsBetweenFiles = 0.001;

// A note is the hand-over's date and then its files, each ended by a NUL: the
// one byte no file path holds, so any name the desktop passes comes back whole.
std::string encodeNote(Date createdAt, const std::vector<fs::path>& files) {
    char date[32];
    const auto end = std::to_chars(date, date + sizeof date, createdAt.secondsSince1970()).ptr;
    std::string text(date, end);
    text.push_back('\0');
    for (const fs::path& file : files) {
        text += file.native();
        text.push_back('\0');
    }
    return text;
}

std::optional<std::pair<Date, std::vector<fs::path>>> decodeNote(std::string_view text) {
    const auto end = text.find('\0');
    if (end == std::string_view::npos || !text.ends_with('\0')) return std::nullopt;
    double seconds = 0;
    const auto date = text.substr(0, end);
    if (auto [at, error] = std::from_chars(date.data(), date.data() + date.size(), seconds);
        error != std::errc{} || at != date.data() + date.size())
        return std::nullopt;
    std::vector<fs::path> files;
    for (std::size_t from = end + 1; from < text.size();) {
        const auto next = text.find('\0', from);
        if (next > from) files.emplace_back(std::string(text.substr(from, next - from)));
        from = next + 1;
    }
    return std::pair{Date::fromSecondsSince1970(seconds), std::move(files)};
}

// The copy the store takes, its error naming the side that failed: the user's
// file when it cannot be read, the copy when it cannot be written.
std::expected<void, FileError> copyFileTo(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::copy_file(from, to, error);
    if (!error) return {};
    const bool readable = ::access(from.c_str(), R_OK) == 0;
    return std::unexpected(FileError::fromErrorCode(error, readable ? "copy" : "read", readable ? to : from));
}

} // namespace

// One hand-over's files not yet queued, and the list on disk that holds them.
struct OpenedFilesHandOver::Noted {
    fs::path note;
    Date createdAt;
    std::vector<fs::path> files;

    // The list on disk follows; an empty one goes. A list that cannot be
    // written leaves the hand-over to this run alone.
    void write() const {
        std::error_code ignored;
        if (files.empty()) {
            fs::remove(note, ignored);
            return;
        }
        if (auto made = createDirectories(note.parent_path()); !made) return;
        if (auto written = writeFileAtomically(note, encodeNote(createdAt, files)); !written)
            Logger::shared().error("Could not note the files handed over: " + written.error().message);
    }
};

OpenedFilesHandOver::OpenedFilesHandOver(const PendingImportStore& store, AppPaths paths)
    : store_(&store), paths_(std::move(paths)) {}

OpenedFilesHandOver OpenedFilesHandOver::live() {
    return OpenedFilesHandOver(MediaImportClient::sharedStore(), AppPaths::shared());
}

std::optional<std::string> OpenedFilesHandOver::importURL(const std::optional<std::string>& bundleIdentifier) {
    if (!bundleIdentifier || bundleIdentifier->empty()) return std::nullopt;
    return *bundleIdentifier + "://import";
}

fs::path OpenedFilesHandOver::notesFolder() const { return paths_.applicationSupport() / "OpenedFiles"; }

int OpenedFilesHandOver::enqueue(const std::vector<fs::path>& files, Date createdAt, std::stop_token stop,
                                 const FailureSink& failed) const {
    if (files.empty()) return 0;
    Noted noted{notesFolder() / (UUID::random().uuidString() + std::string(kNoteExtension)), createdAt, files};
    noted.write();
    return queueNoted(std::move(noted), stop, failed);
}

int OpenedFilesHandOver::resume(std::stop_token stop, const FailureSink& failed) const {
    std::vector<Noted> notes;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(notesFolder(), error)) {
        if (entry.path().extension() != kNoteExtension) continue;
        auto text = readTextFile(entry.path());
        auto decoded = text ? decodeNote(*text) : std::nullopt;
        if (!decoded) {
            // Nothing in it can be taken up; left there, it would be tried at every launch.
            Logger::shared().error("Dropped an unreadable list of files handed over: " + entry.path().filename().string());
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
            continue;
        }
        notes.push_back(Noted{entry.path(), decoded->first, std::move(decoded->second)});
    }
    std::ranges::stable_sort(notes, {}, [](const Noted& n) { return n.createdAt.secondsSince1970(); });
    int queued = 0;
    for (Noted& noted : notes) {
        if (stop.stop_requested()) break;
        queued += queueNoted(std::move(noted), stop, failed);
    }
    return queued;
}

int OpenedFilesHandOver::queueNoted(Noted noted, std::stop_token stop, const FailureSink& failed) const {
    int queued = 0;
    while (!noted.files.empty() && !stop.stop_requested()) {
        const fs::path file = noted.files.front();
        const auto failure = enqueueOne(file, noted.createdAt);
        noted.files.erase(noted.files.begin());
        noted.createdAt = noted.createdAt.addingSeconds(kSecondsBetweenFiles);
        noted.write();
        if (!failure) ++queued;
        else if (failed) failed(*failure);
    }
    return queued;
}

std::optional<OpenedFilesHandOver::Failure> OpenedFilesHandOver::enqueueOne(const fs::path& file, Date createdAt) const {
    const std::string name = file.filename().string();
    const auto fail = [&name](const std::string& reason, ImportFailureKind kind) {
        Logger::shared().error("Could not import " + name + ": " + reason);
        return Failure{name, kind};
    };
    // Checked before anything is made for it: a folder or a dangling link is named, not copied.
    if (const auto notAFile = whyNotReadableFile(file)) return fail(describe(*notAFile), ImportFailureKind::unreadable);
    auto folder = makeTemporaryFolder(paths_);
    if (!folder) return fail(folder.error().message, importFailureKind(folder.error()));
    // Named as the user named it: the store keeps that name as the original's.
    const fs::path copy = *folder / name;
    if (auto copied = copyFileTo(file, copy); !copied) {
        removeContainingFolder(copy, paths_);
        return fail(copied.error().message, importFailureKind(copied.error(), file));
    }
    auto queued = store_->enqueue(copy, MediaImportSource::openIn, std::nullopt, createdAt);
    removeContainingFolder(copy, paths_);
    if (!queued) return fail(describe(queued.error()), importFailureKind(queued.error(), file));
    return std::nullopt;
}

} // namespace tw
