#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridIntent.h"

#include <QMenu>

namespace tw {

// Where a project's menu opens: its card's context menu animates Delete, the
// caption's more menu deletes without animation.
enum class ProjectMenuPlace { contextMenu, moreMenu };

// Each entry's QAction carries the symbol it shows as the property "symbol"
// and its role ("cancel" or "destructive") as "role".
inline constexpr const char* kMenuSymbolProperty = "symbol";
inline constexpr const char* kMenuRoleProperty = "role";

// Select, Duplicate, Change media, Delete, with dividers between the groups.
void fillProjectMenu(QMenu& menu, const ProjectData& project, ProjectMenuPlace place, ProjectsGridSend send);
// Select, Export, Add, Rename, Ungroup, Delete: the same in both places.
void fillBatchMenu(QMenu& menu, const ProjectsGridItem::batch& batch, ProjectsGridSend send);

} // namespace tw
