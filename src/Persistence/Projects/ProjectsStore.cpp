#include "Persistence/Projects/ProjectsStore.h"

#include "Persistence/Projects/OrphanedFileSweep.h"
#include "Platform/ModelStore/ModelConfiguration.h"
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/Services/CrashReporter.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tw::projects_store {

namespace {

ProjectsRepository::MakeMapper mapperOver(std::filesystem::path documents) {
    return [documents = std::move(documents)] { return ProjectDataModelMapper(documents); };
}

// The store could not be opened: a stand-in that keeps the app usable while
// refusing every operation with the problem, so nothing reads as an empty
// library and nothing is saved anywhere.
std::shared_ptr<ProjectsRepository> makeRefusingRepository(const std::filesystem::path& documents,
                                                           CrashReporter& reporter, ProjectLibraryProblem problem) {
    ModelConfiguration configuration = ModelConfiguration::inMemory("projects (unavailable)");
    configuration.allowsSave = false;
    auto container = ModelContainer::open(schema(), configuration, migrationPlan());
    if (!container) {
        reporter.recordError("ModelStoreError", static_cast<std::int64_t>(container.error().code),
                             container.error().message);
        std::abort(); // only a broken build can fail to open an in-memory store of a fixed schema
    }
    ProjectsRepository::Options options{false, &reporter, false, std::move(problem)};
    return std::make_shared<ProjectsRepository>(std::move(*container), mapperOver(documents), documents,
                                                std::move(options));
}

// A folder under the system's temporary folder, removed with everything in
// it when the last handle goes.
// When no folder can be made, the path names one that does not exist, so
// every write fails loudly instead of landing in the working directory.
struct ScratchFolder {
    std::filesystem::path path;
    bool isOwned = false;

    ScratchFolder() {
        std::error_code error;
        auto base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / "tintwell-projects-XXXXXX").string();
        isOwned = ::mkdtemp(pattern.data()) != nullptr;
        path = isOwned ? std::filesystem::path(pattern) : base / "tintwell-projects-unavailable" / "Documents";
    }
    ~ScratchFolder() {
        std::error_code error;
        if (isOwned) std::filesystem::remove_all(path, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

bool isWritable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// Opening a store writes its journal and index files beside it: with less
// room than that on the disk, a store that fails to open failed for the room.
bool diskIsFull(const std::filesystem::path& folder) {
    constexpr std::uintmax_t kRoomToOpen = 1024 * 1024;
    std::error_code error;
    const auto space = std::filesystem::space(folder, error);
    return !error && space.available < kRoomToOpen;
}

std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

ConnectionSettings& settings() {
    static ConnectionSettings shared;
    return shared;
}

struct ScratchRepository {
    ScratchFolder documents;
    std::optional<ProjectsRepository> repository;
};

} // namespace

Schema schema() { return Schema{1, {ProjectDataModel::entity().description()}}; }

MigrationPlan migrationPlan() { return {}; }

std::filesystem::path storeFile(const AppPaths& paths) { return paths.applicationSupport() / "default.store"; }

void setConnectionSettings(ConnectionSettings given) {
    std::lock_guard lock(settingsMutex());
    settings() = std::move(given);
}

ConnectionSettings connectionSettings() {
    std::lock_guard lock(settingsMutex());
    return settings();
}

std::expected<ModelContainer, ModelStoreError> openContainer(const std::filesystem::path& file) {
    const ConnectionSettings current = connectionSettings();
    ModelConfiguration configuration = ModelConfiguration::atPath(file);
    configuration.limits = current.limits;
    configuration.busyTimeout = current.busyTimeout;
    return ModelContainer::open(schema(), std::move(configuration), migrationPlan());
}

std::shared_ptr<ProjectsRepository> makeLiveRepository(const AppPaths& paths, CrashReporter& reporter) {
    const auto documents = paths.documents();
    if (auto made = paths.ensureFolder(AppFolder::documents); !made)
        reporter.recordError("FileError", static_cast<std::int64_t>(made.error().code), made.error().message);
    const auto file = storeFile(paths);
    auto opened = [&]() -> std::expected<OpenedStore, ProjectLibraryProblem> {
        if (auto folder = paths.ensureFolder(AppFolder::applicationSupport); !folder)
            return std::unexpected(ProjectLibraryProblem{ProjectLibraryProblem::Kind::cannotWrite, file,
                                                         folder.error().message});
        return openLiveStore(file, documents);
    }();
    if (!opened) {
        reporter.log("Failed to create ModelContainer");
        reporter.recordError("ProjectLibraryProblem", static_cast<std::int64_t>(opened.error().kind),
                             opened.error().message());
        return makeRefusingRepository(documents, reporter, std::move(opened.error()));
    }
    return std::make_shared<ProjectsRepository>(std::move(opened->container), mapperOver(documents), documents,
                                                ProjectsRepository::Options{true, &reporter, opened->isNew, {}});
}

std::expected<OpenedStore, ProjectLibraryProblem> openLiveStore(const std::filesystem::path& file,
                                                                const std::filesystem::path& documents) {
    using Kind = ProjectLibraryProblem::Kind;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    const bool existed = std::filesystem::exists(status);
    if (existed && !std::filesystem::is_regular_file(status))
        return std::unexpected(ProjectLibraryProblem{Kind::cannotOpen, file, "not a file"});
    const bool isEmpty = existed && std::filesystem::file_size(file, error) == 0 && !error;
    // SQLite takes an empty file for a new store. Beside media that no record
    // would name any more, that is a library lost, not a first launch.
    if (isEmpty && folderHoldsMedia(documents))
        return std::unexpected(ProjectLibraryProblem{Kind::cannotOpen, file, "the file is empty"});
    auto container = openContainer(file);
    if (!container) {
        const auto code = container.error().code;
        const bool writable = existed && isWritable(file) && isWritable(file.parent_path());
        // A store held or starved of room is likely whole: it is named for
        // the cause, which reopening the program once that is gone mends.
        const Kind kind = code == ModelStoreErrorCode::busy                                          ? Kind::inUse
                          : code == ModelStoreErrorCode::full || diskIsFull(file.parent_path())     ? Kind::diskFull
                          : writable                                                                ? Kind::cannotOpen
                                                                                                    : Kind::cannotWrite;
        return std::unexpected(ProjectLibraryProblem{kind, file, container.error().message});
    }
    return OpenedStore{std::move(*container), !existed || isEmpty};
}

std::shared_ptr<ProjectsRepository> makeScratchRepository(CrashReporter* reporter) {
    auto container = ModelContainer::open(schema(), ModelConfiguration::inMemory("projects (scratch)"), migrationPlan());
    if (!container) std::abort(); // only a broken build can fail to open an in-memory store of a fixed schema
    auto owner = std::make_shared<ScratchRepository>();
    const auto documents = owner->documents.path;
    owner->repository.emplace(std::move(*container), mapperOver(documents), documents,
                              ProjectsRepository::Options{true, reporter});
    return std::shared_ptr<ProjectsRepository>(owner, &*owner->repository);
}

} // namespace tw::projects_store
