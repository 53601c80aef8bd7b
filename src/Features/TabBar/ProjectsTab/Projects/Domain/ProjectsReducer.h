#pragma once

#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Common/Utils/Network/NetworkMonitorClient.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"
#include "Persistence/BatchGroups/BatchGroupsRepositoryKey.h"
#include "Persistence/Projects/ProjectsRepositoryKey.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Dependencies/DependencyValues.h"

namespace tw {

// The projects tab: the list of projects and batches, imports from the photo
// library and from files, the editors on a navigation stack, and the screens it
// presents. Its body, for every action in order: the binding step, then the
// core wrapped (inside out) by the editor stack, the permission screen, export,
// batch export and what's new, so a child sees its own action before the core.
struct ProjectsReducer {
    using State = ProjectsReducerState;
    using Action = ProjectsReducerAction;
    using Path = ProjectsPath;

    enum class CancelID {
        originalVideoDownload,
        importBanner,
        pickerImport,
        pickerImportSlow,
        filesImportWork,
        filesImportSlow,
        batchThumbnails,
        batchImport,
        deferredClipPreparation,
    };

    // Resolved from the current dependency values each time they are read.
    Dependency<ProjectsRepositoryKey> projectsRepository;
    Dependency<NetworkMonitorClientKey> networkMonitor;
    Dependency<MediaImportClient> mediaImport;
    Dependency<BatchGroupsRepositoryKey> batchGroupsRepository;

    Effect<Action> reduce(State& state, const Action& action) const;

    // The core step alone, without the binding step and the children.
    static Effect<Action> reduceCore(State& state, const Action& action);
};

} // namespace tw
