#pragma once

#include "Persistence/Projects/ProjectsRepository.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/ModelStore/MigrationPlan.h"
#include "Platform/ModelStore/ModelStoreError.h"
#include "Platform/ModelStore/Schema.h"

#include "Platform/ModelStore/ModelConfiguration.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>

namespace tw {

class CrashReporter;

// Where the projects store lives and how it is opened.
namespace projects_store {

// Version 1: the one entity ProjectDataModel.
Schema schema();
// No steps yet. A later version adds one step per version here, each run in
// its own transaction, so stores written by this build are brought up to date.
MigrationPlan migrationPlan();
// "default.store" in the app's Application Support folder.
std::filesystem::path storeFile(const AppPaths& paths);

// How every connection of the app's store file is set up. A run that must
// meet a store with no room or one another program holds sets its own before
// the store is first opened; a normal run keeps these.
struct ConnectionSettings {
    std::shared_ptr<const StoreLimits> limits;
    std::chrono::milliseconds busyTimeout{5000};
};
void setConnectionSettings(ConnectionSettings settings);
ConnectionSettings connectionSettings();

std::expected<ModelContainer, ModelStoreError> openContainer(const std::filesystem::path& file);

struct OpenedStore {
    ModelContainer container;
    bool isNew = false; // there was no file, or an empty one
};

// Opens the store file the app keeps its projects in. A file that is there
// but does not open (damaged, cut short, not a store) is left exactly as it
// is and fails as cannotOpen; so does an empty file while `documents` holds
// media. A file or folder that cannot be written fails as cannotWrite; a
// store another program holds past the wait, as inUse; one that cannot be
// opened for want of room on its disk, as diskFull.
std::expected<OpenedStore, ProjectLibraryProblem> openLiveStore(const std::filesystem::path& file,
                                                                const std::filesystem::path& documents);

// The app's repository: the store file beside the app's other stores, over
// the app's own Documents folder. When the store cannot be opened, the
// problem is recorded ("Failed to create ModelContainer") and the repository
// stands on a stand-in that fails every operation with it and never sweeps,
// so the app still starts, says what is wrong and touches nothing on disk.
std::shared_ptr<ProjectsRepository> makeLiveRepository(const AppPaths& paths, CrashReporter& reporter);

// A repository of its own for tests and previews: an in-memory store that
// saves like the real one, over a fresh temporary Documents folder that goes
// away with the repository. Never the user's store or files.
std::shared_ptr<ProjectsRepository> makeScratchRepository(CrashReporter* reporter = nullptr);

} // namespace projects_store

} // namespace tw
