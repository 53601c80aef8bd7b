#pragma once

#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/UUID.h"

#include <functional>
#include <variant>

namespace tw {

// How a control's send is animated on the projects screen: the store's plain
// send, the default animation, the screen's spring, or with animations off.
enum class SendAnimation { plain, animated, spring, disabled };

// What a tile, its menus and the empty state ask of the projects feature. Each
// case names the feature's action of the same name and carries its payload;
// ProjectsGridStoreBindings turns them into those actions.
namespace GridIntents {
struct projectSelected { ProjectData value; };
struct toggleProjectSelection { UUID value; };
struct batchTapped { UUID value; };
struct toggleBatchSelection { UUID value; };
struct selectTapped {};
struct copyProject { ProjectData value; };
struct changeMedia { ProjectData value; };
struct deleteProject { ProjectData value; };
struct exportBatchTapped { UUID value; };
struct addClipsTapped { UUID value; };
struct renameBatchTapped { UUID value; };
struct ungroupBatchTapped { UUID value; };
struct deleteBatchTapped { UUID value; };
} // namespace GridIntents

using ProjectsGridIntent =
    std::variant<GridIntents::projectSelected, GridIntents::toggleProjectSelection, GridIntents::batchTapped,
                 GridIntents::toggleBatchSelection, GridIntents::selectTapped, GridIntents::copyProject,
                 GridIntents::changeMedia, GridIntents::deleteProject, GridIntents::exportBatchTapped,
                 GridIntents::addClipsTapped, GridIntents::renameBatchTapped, GridIntents::ungroupBatchTapped,
                 GridIntents::deleteBatchTapped>;

using ProjectsGridSend = std::function<void(ProjectsGridIntent intent, SendAnimation animation)>;

} // namespace tw
