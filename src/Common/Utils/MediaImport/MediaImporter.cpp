#include "Common/Utils/MediaImport/MediaImporter.h"

#include "App/Analytics/Analytics.h"
#include "Common/Utils/MediaImport/OrphanCleanupTask.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Media/ImageGenerator.h"
#include "Platform/Services/CrashReporter.h"
#include "Video/CompositionPixelTransfer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tw {

namespace fs = std::filesystem;

namespace {

SharedImage share(PixelBuffer pixels) { return std::make_shared<const PixelBuffer>(std::move(pixels)); }

void removeQuietly(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

void touch(const fs::path& file, Date when) {
    using namespace std::chrono;
    const auto since1970 = duration_cast<system_clock::duration>(duration<double>(when.secondsSince1970()));
    std::error_code ignored;
    fs::last_write_time(file, file_clock::from_sys(system_clock::time_point(since1970)), ignored);
}

// Never over an existing file: the name is new, so a file there is someone
// else's. File systems without the no-replace flag get the checked rename.
int renameWithoutReplacing(const fs::path& source, const fs::path& destination) {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(destination, ec))) return EEXIST;
    fs::rename(source, destination, ec);
    return ec ? ec.value() : 0;
}

// Across volumes no link can be made: the bytes are copied to a hidden
// sibling first and renamed into place, so the destination never holds half
// a file. The parked file stays until the import is complete.
int copyAcrossVolumes(const fs::path& source, const fs::path& destination) {
    const fs::path partial = destination.parent_path() / ("." + destination.filename().string() + ".partial");
    std::error_code ec;
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    const int error = ec ? ec.value() : renameWithoutReplacing(partial, destination);
    if (error != 0) removeQuietly(partial);
    return error;
}

bool isSameFile(const fs::path& a, const fs::path& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool sameContents(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const auto size = fs::file_size(a, ec);
    if (ec || fs::file_size(b, ec) != size || ec) return false;
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    std::vector<char> x(1 << 20), y(1 << 20);
    while (first && second) {
        first.read(x.data(), static_cast<std::streamsize>(x.size()));
        second.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (first.gcount() != second.gcount() || !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
            return false;
    }
    return first.eof() && second.eof();
}

// A file already at an import's own name was put there by an earlier try of
// the same import that was cut short: the same file linked, or a whole copy.
// Anything else there is someone else's and stays.
bool isPlacedEarlier(const fs::path& source, const fs::path& destination) {
    return isSameFile(source, destination) || sameContents(source, destination);
}

// The project an earlier try saved over this media before it was cut short.
std::optional<ProjectData> projectOver(const ProjectsRepositoryProtocol& repository, const fs::path& media) {
    auto projects = repository.fetchProjects();
    if (!projects) return std::nullopt;
    for (ProjectData& project : *projects)
        if (project.type.url() == media) return std::move(project);
    return std::nullopt;
}

std::string failureDomain(const MediaImportFailure& error) {
    if (const auto* store = std::get_if<ProjectStoreError>(&error)) return store->domain();
    return "FileError";
}

std::int64_t failureCode(const MediaImportFailure& error) {
    if (const auto* store = std::get_if<ProjectStoreError>(&error)) return store->code();
    if (const auto* file = std::get_if<FileError>(&error)) return static_cast<std::int64_t>(file->code);
    return 0;
}

} // namespace

// What an import has done so far, for the failure path to undo.
struct MediaImporter::Attempt {
    std::optional<fs::path> movedTo;
    // The media was in Documents already: a run that stopped half-way placed it.
    bool resumed = false;
};

MediaImporter::Services MediaImporter::Services::live() {
    Services services;
    services.awaitLaunchCleanup = [] {
        if (auto task = orphanCleanupTask(); task && task->valid()) task->wait();
    };
    services.reportMediaImported = [](std::string_view source, bool isVideo) {
        Analytics::report(Analytics::mediaImported{std::string(source), isVideo},
                          {AnalyticsServiceType::firebase, AnalyticsServiceType::amplitude});
    };
    services.crashReporter = &CrashReporter::shared();
    services.now = Date::now;
    services.makeID = UUID::random;
    return services;
}

MediaImporter::MediaImporter(PendingImportStore store, std::shared_ptr<const ProjectsRepositoryProtocol> projectsRepository,
                             fs::path documentsDirectory, Services services)
    : store_(std::move(store)), projectsRepository_(std::move(projectsRepository)),
      documentsDirectory_(std::move(documentsDirectory)), services_(std::move(services)) {
    if (!services_.now) services_.now = Date::now;
    if (!services_.makeID) services_.makeID = UUID::random;
}

std::string importedMediaFileName(const UUID& id, std::string_view parkedFileName) {
    const auto dot = parkedFileName.rfind('.');
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : parkedFileName.substr(dot + 1);
    return id.uuidString() + "." + std::string(ext);
}

bool MediaImporter::isDraining() const {
    std::lock_guard guard(lock_);
    return isDraining_;
}

bool MediaImporter::hasPending() {
    std::lock_guard guard(lock_);
    if (!isDraining_) store_.releaseClaims();
    return !store_.pendingImports().empty();
}

void MediaImporter::prepareDrain() {
    // Waited for before taking the lock: the sweep may take a while, and a
    // probe meanwhile needs nothing from it.
    if (services_.awaitLaunchCleanup) services_.awaitLaunchCleanup();
    std::lock_guard guard(lock_);
    store_.releaseClaims();
    store_.sweep(services_.now());
    isDraining_ = true;
}

std::optional<MediaImportOutcome> MediaImporter::importNext(bool preparesForEditor) {
    std::lock_guard guard(lock_);
    for (const PendingImport& record : store_.pendingImports()) {
        if (store_.claim(record)) return importPending(record, preparesForEditor);
    }
    isDraining_ = false;
    return std::nullopt;
}

// The parked file is linked in, not moved: until the project is saved and
// the record completed, the store still holds the whole import, so a run cut
// short at any point leaves an item that the next drain takes up again.
std::expected<void, FileError> MediaImporter::moveIntoDocuments(const fs::path& source, const fs::path& destination) const {
    if (auto made = createDirectories(documentsDirectory_); !made) return std::unexpected(made.error());
    int error = ::link(source.c_str(), destination.c_str()) == 0 ? 0 : errno;
    if (error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == ENOSYS)
        error = copyAcrossVolumes(source, destination);
    if (error == EEXIST && isPlacedEarlier(source, destination)) return {};
    if (error != 0) return std::unexpected(FileError::fromErrno(error, "move", source));
    return {};
}

std::expected<ImportedMedia, MediaImportFailure> MediaImporter::importMedia(const PendingImport& record,
                                                                            bool preparesForEditor,
                                                                            Attempt& attempt) const {
    // The store hands out only records naming their own media file; a name
    // from another program is still never followed out of the store.
    if (!isBareFileName(record.fileName))
        return std::unexpected(FileError::make(FileErrorCode::invalidFileName, "move", record.fileName,
                                               "not a bare file name"));
    // With the projects store out of use nothing could be saved: the file is
    // not even moved in, and the failure names the store.
    if (auto problem = projectsRepository_->libraryProblem()) return std::unexpected(ProjectStoreError(*problem));
    const fs::path source = store_.directory() / record.fileName;
    // Named after the record, so taking up an import that was cut short finds
    // what its earlier try placed instead of making a second copy.
    const fs::path destination = documentsDirectory_ / importedMediaFileName(record.id, record.fileName);
    std::error_code ec;
    const bool wasThere = fs::exists(fs::symlink_status(destination, ec));
    if (auto placed = moveIntoDocuments(source, destination); !placed) return std::unexpected(placed.error());
    attempt.movedTo = destination;
    attempt.resumed = wasThere;
    touch(destination, services_.now());
    // Cut short after its save, the import has only its record left to complete.
    if (attempt.resumed)
        if (auto stored = projectOver(*projectsRepository_, destination))
            return ImportedMedia{std::move(*stored), record.originalFileName, nullptr, false};

    ImportedMedia media{ProjectData::make(record.isVideo ? ProjectType::video(destination) : ProjectType::image(destination),
                                          services_.makeID(), services_.now()),
                        record.originalFileName, nullptr, false};
    // A photo needs only its preview here, whoever asks: the editor reads the
    // photo itself when it opens, so a drain of many photos never holds one
    // at full size.
    if (!record.isVideo) {
        media.project.previewImage = downsampledImage(destination);
        if (!media.project.previewImage) return std::unexpected(MediaImportError::unreadableImage(record.originalFileName));
    } else if (preparesForEditor) {
        auto preview = loadVideoPreview(destination);
        if (!preview) return std::unexpected(MediaImportError::unsupportedVideo(record.originalFileName));
        media.project.videoDuration = preview->duration;
        media.project.previewImage = preview->thumbnail;
    }
    media.isPreviewDeferred = record.isVideo && !preparesForEditor;
    if (auto saved = projectsRepository_->saveProject(media.project); !saved) return std::unexpected(saved.error());
    return media;
}

MediaImportOutcome MediaImporter::importPending(const PendingImport& record, bool preparesForEditor) {
    Attempt attempt;
    auto media = importMedia(record, preparesForEditor, attempt);
    if (!media) return fail(record, attempt, std::move(media.error()));
    store_.complete(record);
    if (services_.reportMediaImported) services_.reportMediaImported(rawValue(record.source), record.isVideo);
    return MediaImportOutcome{MediaImportOutcome::imported{std::move(*media)}};
}

MediaImportOutcome MediaImporter::fail(const PendingImport& record, const Attempt& attempt, MediaImportFailure error) const {
    if (attempt.movedTo) removeQuietly(*attempt.movedTo);
    store_.remove(record);
    report(record, error);
    return MediaImportOutcome{MediaImportOutcome::failed{record.originalFileName, std::move(error)}};
}

void MediaImporter::report(const PendingImport& record, const MediaImportFailure& error) const {
    if (!services_.crashReporter) return;
    const std::string source(rawValue(record.source));
    if (const auto* rejected = std::get_if<MediaImportError>(&error)) {
        services_.crashReporter->log("Media import rejected (" + record.uti + ", " + source +
                                     "): " + rejected->errorDescription());
        return;
    }
    services_.crashReporter->recordError(failureDomain(error), failureCode(error), describe(error),
                                         {{"operation", "media_import"}, {"source", source}, {"uti", record.uti}});
}

namespace {

// Whether the clip's last frame decodes. A clip cut short keeps the index of
// its whole length, and its first frame, but the frames past the cut are gone:
// taken as good, it would stop part-way through every play and every export.
bool lastFrameDecodes(const Asset& asset) {
    const auto tracks = asset.tracks(MediaType::video);
    if (tracks.empty()) return false;
    const MediaTimeRange range = tracks.front().timeRange;
    const double end = range.start.seconds() + range.duration.seconds();
    const float rate = tracks.front().nominalFrameRate;
    // Half a frame before the end, inside the last frame.
    const double frame = rate > 0 ? 1.0 / rate : 1.0 / 30;
    if (!(end > frame)) return true; // a clip of a frame or so: its first frame was its last
    ImageGenerator generator(asset);
    generator.requestedTimeToleranceBefore = MediaTime::zero;
    generator.requestedTimeToleranceAfter = MediaTime::zero;
    generator.maximumSize = {64, 64};
    return generator.copyImage(MediaTime::makeWithSeconds(end - frame / 2, 600000)).has_value();
}

} // namespace

std::optional<VideoPreview> MediaImporter::loadVideoPreview(const fs::path& url) {
    auto asset = Asset::open(url);
    if (!asset || !hasPlayableVideo(*asset)) return std::nullopt;
    SharedImage thumbnail = videoThumbnail(*asset);
    if (!thumbnail || !lastFrameDecodes(*asset)) return std::nullopt;
    std::optional<double> duration;
    if (asset->duration().isNumeric()) duration = asset->duration().seconds();
    return VideoPreview{std::move(thumbnail), duration};
}

bool MediaImporter::hasPlayableVideo(const Asset& asset) {
    for (const AssetTrack& track : asset.tracks(MediaType::video)) {
        if (track.isEnabled && track.naturalSize.width > 0 && track.naturalSize.height > 0) return true;
    }
    return false;
}

SharedImage MediaImporter::videoThumbnail(const Asset& asset) {
    ImageGenerator generator(asset);
    generator.appliesPreferredTrackTransform = true;
    generator.maximumSize = {static_cast<double>(kPreviewMaxPixelSize), static_cast<double>(kPreviewMaxPixelSize)};
    auto frame = generator.copyImage(MediaTime::zero);
    if (!frame) return nullptr;
    auto pixels = decodeToWorkingSpace(frame->image);
    if (!pixels) return nullptr;
    return share(std::move(*pixels));
}

SharedImage MediaImporter::downsampledImage(const fs::path& url) {
    ImageDecodeOptions options;
    options.maxPixelSize = kPreviewMaxPixelSize;
    auto decoded = decodeImage(url, options);
    if (!decoded) return nullptr;
    return share(std::move(decoded->pixels));
}

} // namespace tw
