#include "Persistence/Projects/ProjectsStore.h"

#include "Platform/ModelStore/ModelConfiguration.h"
#include "Platform/ModelStore/ModelContainer.h"
#include "Platform/Services/CrashReporter.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tw::projects_store {

namespace {

ProjectsRepository::MakeMapper mapperOver(std::filesystem::path documents) {
    return [documents = std::move(documents)] { return ProjectDataModelMapper(documents); };
}

// The store could not be opened: an empty stand-in that keeps the app usable
// while refusing to pretend anything is saved.
std::shared_ptr<ProjectsRepository> makeRefusingRepository(const std::filesystem::path& documents,
                                                           CrashReporter& reporter) {
    ModelConfiguration configuration = ModelConfiguration::inMemory("projects (unavailable)");
    configuration.allowsSave = false;
    auto container = ModelContainer::open(schema(), configuration, migrationPlan());
    if (!container) {
        reporter.recordError("ModelStoreError", static_cast<std::int64_t>(container.error().code),
                             container.error().message);
        std::abort(); // only a broken build can fail to open an in-memory store of a fixed schema
    }
    return std::make_shared<ProjectsRepository>(std::move(*container), mapperOver(documents), documents,
                                                ProjectsRepository::Options{false, &reporter});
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

struct ScratchRepository {
    ScratchFolder documents;
    std::optional<ProjectsRepository> repository;
};

} // namespace

Schema schema() { return Schema{1, {ProjectDataModel::entity().description()}}; }

MigrationPlan migrationPlan() { return {}; }

std::filesystem::path storeFile(const AppPaths& paths) { return paths.applicationSupport() / "default.store"; }

std::expected<ModelContainer, ModelStoreError> openContainer(const std::filesystem::path& file) {
    return ModelContainer::open(schema(), ModelConfiguration::atPath(file), migrationPlan());
}

std::shared_ptr<ProjectsRepository> makeLiveRepository(const AppPaths& paths, CrashReporter& reporter) {
    const auto documents = paths.documents();
    if (auto made = paths.ensureFolder(AppFolder::documents); !made)
        reporter.recordError("FileError", static_cast<std::int64_t>(made.error().code), made.error().message);
    auto container = [&]() -> std::expected<ModelContainer, ModelStoreError> {
        if (auto folder = paths.ensureFolder(AppFolder::applicationSupport); !folder)
            return std::unexpected(ModelStoreError::make(ModelStoreErrorCode::openFailed, "open",
                                                         storeFile(paths).string(), folder.error().message));
        return openContainer(storeFile(paths));
    }();
    if (!container) {
        reporter.log("Failed to create ModelContainer");
        reporter.recordError("ModelStoreError", static_cast<std::int64_t>(container.error().code),
                             container.error().message);
        return makeRefusingRepository(documents, reporter);
    }
    return std::make_shared<ProjectsRepository>(std::move(*container), mapperOver(documents), documents,
                                                ProjectsRepository::Options{true, &reporter});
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
