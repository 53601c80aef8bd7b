#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridValues.h"
#include "Persistence/Records/SharedImage.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// Everything a tile's card draws, as plain values: the screen paints exactly
// this, so tests read the look instead of pixels.
struct GridCardLook {
    // What sits in the card's top-leading corner.
    enum class Corner { none, videoSymbol, stackBadge, selectionMark };

    SharedImage preview;                      // a picture held in memory (a fresh edit or import)
    // Else the stored preview, read for the card when it is drawn; with
    // neither the gray tile shows.
    std::optional<std::filesystem::path> previewFile;
    bool isMarked = false;                    // selection tint and outline
    std::optional<std::string> durationText;  // bottom-trailing badge
    bool clipsDurationBadge = true;           // a project's badge is clipped to its rounded shape
    Corner corner = Corner::none;
    bool markSelected = false;                // the selection mark's state
    std::size_t stackCount = 0;               // the stack badge's count
    std::string stackAccessibleText;

    friend bool operator==(const GridCardLook&, const GridCardLook&) = default;
};

GridCardLook projectCardLook(const ProjectData& project, const GridSelection& selection);
GridCardLook batchCardLook(const ProjectsGridItem::batch& batch, const GridSelection& selection);
GridCardLook cardLook(const ProjectsGridItem& item, const GridSelection& selection);

} // namespace tw
