/*
 * Turns a grid item and the current selection into the plain values a card paints. cardLook picks
 * the project or batch version by the kind of item. Both follow the same rules: a picture in
 * memory comes before a stored file, and while selecting, the selection mark takes the corner from
 * the video symbol or stack badge.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardLook.h"

#include "UI/Core/Formatters.h"

namespace tw {

GridCardLook projectCardLook(const ProjectData& project, const GridSelection& selection) {
    GridCardLook look;
    look.preview = project.previewImage;
    if (!look.preview) look.previewFile = project.unreadPreview;
    const bool selected = isProjectSelected(project, selection.selectedProjectIDs);
    // Selected IDs tint a card only in selection mode; outside it they have no effect on the look.
    look.isMarked = selection.isSelecting && selected;
    if (const auto duration = effectiveDuration(project)) look.durationText = formattedDuration(*duration);
    if (selection.isSelecting) {
        look.corner = GridCardLook::Corner::selectionMark;
        look.markSelected = selected;
    } else if (project.type.isVideo()) {
        look.corner = GridCardLook::Corner::videoSymbol;
    }
    return look;
}

GridCardLook batchCardLook(const ProjectsGridItem::batch& batch, const GridSelection& selection) {
    GridCardLook look;
    // Without a cover both preview fields stay empty and the card shows its gray tile.
    if (const auto* cover = batchCover(batch.group, batch.members)) {
        look.preview = cover->previewImage;
        if (!look.preview) look.previewFile = cover->unreadPreview;
    }
    const bool selected = isBatchSelected(batch.members, selection.selectedProjectIDs);
    look.isMarked = selection.isSelecting && selected;
    // The badge shows the total for the whole batch, not the cover's own duration, and is left out
    // when there is no total.
    if (const auto total = totalDuration(batch.members)) look.durationText = formattedDuration(*total);
    look.clipsDurationBadge = false;
    if (selection.isSelecting) {
        look.corner = GridCardLook::Corner::selectionMark;
        look.markSelected = selected;
    } else {
        // The count and its accessible text are set only here, so while selecting they keep their
        // defaults, 0 and empty.
        look.corner = GridCardLook::Corner::stackBadge;
        look.stackCount = batch.members.size();
        look.stackAccessibleText = batchBadgeAccessibleText(batch.members.size());
    }
    return look;
}

GridCardLook cardLook(const ProjectsGridItem& item, const GridSelection& selection) {
    if (const auto* single = std::get_if<ProjectsGridItem::project>(&item.value))
        return projectCardLook(single->value, selection);
    // std::get throws for any other alternative, so a new kind of grid item needs its own branch
    // above.
    return batchCardLook(std::get<ProjectsGridItem::batch>(item.value), selection);
}

} // namespace tw
