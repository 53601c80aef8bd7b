#include "Common/Utils/MediaImport/FilesImporter.h"

#include "Common/Utils/MediaImport/Records/MediaKind.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // The close's own error counts: a full volume may show only there.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string extensionOf(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext.empty() ? ext : ext.substr(1);
}

std::optional<std::int64_t> regularFileSize(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

int createExclusive(const fs::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

bool tryClone(const fs::path& from, const fs::path& to) {
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.isOpen()) return false;
    FileDescriptor destination(createExclusive(to));
    if (!destination.isOpen()) return false;
    return ::ioctl(destination.get(), FICLONE, source.get()) == 0 && destination.close() == 0;
}

// Paces the reports: the first progress event reports, later ones only once
// the interval has passed since the last report.
class ProgressPacer {
public:
    ProgressPacer(std::int64_t fileSize, const FilesImporter::OnProgress& report,
                  const FilesImportEnvironment& environment)
        : fileSize_(fileSize), report_(report), environment_(environment) {}

    void copied(std::int64_t bytes) {
        if (fileSize_ < 1 || !report_) return;
        const auto now = environment_.now ? environment_.now() : std::chrono::steady_clock::now();
        if (hasReported_ && now - last_ < FilesImporter::kProgressInterval) return;
        hasReported_ = true;
        last_ = now;
        report_(std::min(1.0, static_cast<double>(bytes) / static_cast<double>(fileSize_)));
    }

private:
    std::int64_t fileSize_;
    const FilesImporter::OnProgress& report_;
    const FilesImportEnvironment& environment_;
    bool hasReported_ = false;
    std::chrono::steady_clock::time_point last_{};
};

// The bytes, chunk by chunk; an errno, or ECANCELED once the flag is set.
// What stopped a copy: errno, and whether the write (not the read) met it.
struct CopyStop {
    int error = 0;
    bool inWrite = false;
};

CopyStop copyBytes(int source, int destination, const FilesImporter::CancelFlag& cancellation, ProgressPacer& pacer,
                   std::size_t chunkSize, const FileWrites& writes) {
    std::vector<std::byte> buffer(std::max<std::size_t>(chunkSize, 1));
    std::int64_t copied = 0;
    for (;;) {
        if (cancellation.load()) return {ECANCELED};
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return {errno};
        }
        if (got == 0) return {};
        if (const int error = writes.writeAll(destination, std::span(buffer).first(static_cast<std::size_t>(got))))
            return {error, true};
        copied += got;
        pacer.copied(copied);
    }
}

fs::path workingFolder(const FilesImportEnvironment& environment) {
    return environment.temporaryDirectory / FilesImporter::kWorkingFolderName;
}

std::expected<void, FilesImportFailure> fromStore(std::expected<PendingImport, PendingImportStoreError> added) {
    if (added) return {};
    return std::unexpected(std::visit([](auto& e) { return FilesImportFailure(std::move(e)); }, added.error()));
}

} // namespace

std::optional<std::uint64_t> FilesImporter::temporaryVolume(const FilesImportEnvironment& environment) {
    if (!environment.volumeOf) return std::nullopt;
    // The area is made on first use; until then its nearest existing parent
    // stands for its volume.
    fs::path probe = environment.temporaryDirectory;
    std::error_code error;
    while (!probe.empty() && !fs::exists(probe, error) && probe != probe.parent_path()) probe = probe.parent_path();
    return environment.volumeOf(probe);
}

bool FilesImporter::isOnTemporaryVolume(const fs::path& url, const FilesImportEnvironment& environment) {
    const auto temporary = temporaryVolume(environment);
    const auto volume = environment.volumeOf ? environment.volumeOf(url) : std::nullopt;
    return temporary && volume && *temporary == *volume;
}

bool FilesImporter::probeClone(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return false;
    const std::string name = ".clone-probe-" + UUID::random().uuidString();
    const fs::path source = folder / name;
    const fs::path clone = folder / (name + "-clone");
    bool clones = false;
    {
        FileDescriptor file(createExclusive(source));
        if (!file.isOpen()) return false;
        // A clone of an empty file proves nothing on some file systems: give it a block's worth.
        const std::vector<char> block(4096, 'x');
        clones = ::write(file.get(), block.data(), block.size()) == static_cast<ssize_t>(block.size()) &&
                 file.close() == 0;
    }
    clones = clones && tryClone(source, clone);
    removeQuietly(clone);
    removeQuietly(source);
    return clones;
}

void FilesImporter::removeTemporaryCopies(const FilesImportEnvironment& environment) {
    removeQuietly(workingFolder(environment));
}

std::expected<void, FilesImportFailure> FilesImporter::coordinatedRead(
    const fs::path& url, CancelFlag& cancellation, std::stop_token stop,
    const std::function<std::expected<void, FilesImportFailure>(const fs::path&)>& body) {
    std::stop_callback onCancel(stop, [&cancellation] { cancellation.store(true); });
    if (cancellation.load()) return std::unexpected(ImportCancelled{});
    return body(url);
}

std::expected<void, FilesImportFailure> FilesImporter::copyFile(const fs::path& from, const fs::path& to,
                                                                const CancelFlag& cancellation,
                                                                const OnProgress& progress,
                                                                const FilesImportEnvironment& environment) {
    if (environment.allowsClone && tryClone(from, to)) return {};
    removeQuietly(to);
    const std::int64_t size = regularFileSize(from).value_or(0);
    if (environment.hasRoomFor && !environment.hasRoomFor(size))
        return std::unexpected(FilesImportError::insufficientFreeSpace);

    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.isOpen()) return std::unexpected(FileError::fromErrno(errno, "read", from));
    FileDescriptor destination(createExclusive(to));
    if (!destination.isOpen()) return std::unexpected(FileError::fromErrno(errno, "copy", to));
    ProgressPacer pacer(size, progress, environment);
    CopyStop stop = copyBytes(source.get(), destination.get(), cancellation, pacer, environment.chunkSize,
                              environment.writes);
    // A full disk may show only when the written blocks are flushed at the close.
    if (stop.error == 0) stop = {destination.close(), true};
    if (stop.error == 0) return {};
    removeQuietly(to);
    if (stop.error == ECANCELED || cancellation.load()) return std::unexpected(ImportCancelled{});
    // Named by the side that failed: the user's file, or the copy being written.
    if (stop.inWrite) return std::unexpected(FileError::fromErrno(stop.error, "write", to));
    return std::unexpected(FileError::fromErrno(stop.error, "copy", from));
}

std::expected<void, FilesImportFailure> FilesImporter::importIntoPendingStore(const fs::path& url, const OnStart& onStart,
                                                                              const OnProgress& onProgress,
                                                                              std::stop_token stop,
                                                                              const FilesImportEnvironment& environment) {
    const std::string fileName = url.filename().string();
    const std::optional<MediaKind> kind = mediaKind(extensionOf(url));
    if (!kind || !isBareFileName(fileName)) return std::unexpected(PendingImportError::unsupportedType(fileName));

    // The desktop keeps no cloud placeholders that a read would download.
    if (onStart) onStart(false, regularFileSize(url));

    if (kind->isVideo && !isOnTemporaryVolume(url, environment)) {
        const bool readable = environment.loadVideoPreview && environment.loadVideoPreview(url).has_value();
        if (!readable) return std::unexpected(MediaImportError::unsupportedVideo(fileName));
    }
    if (stop.stop_requested()) return std::unexpected(ImportCancelled{});

    const fs::path folder = workingFolder(environment) / (environment.makeID ? environment.makeID() : UUID::random()).uuidString();
    if (auto made = createDirectories(folder); !made) return std::unexpected(made.error());
    const fs::path destination = folder / fileName;

    CancelFlag cancellation{false};
    auto copied = coordinatedRead(url, cancellation, stop, [&](const fs::path& readable) {
        return copyFile(readable, destination, cancellation, onProgress, environment);
    });
    if (copied && stop.stop_requested()) copied = std::unexpected(ImportCancelled{});
    if (copied) {
        if (!environment.store) copied = std::unexpected(FileError::make(FileErrorCode::notFound, "import", url, "no pending-import store"));
        else copied = fromStore(environment.store->enqueue(destination, MediaImportSource::files, std::nullopt,
                                                           environment.date ? environment.date() : Date::now()));
    }
    removeQuietly(folder);
    return copied;
}

} // namespace tw
