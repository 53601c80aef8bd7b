#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsReducerState.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace tw {

// Read-only queries of the projects state. Each reads through the observed
// getters, so a screen that asks is redrawn when what it read changes; the
// Boolean ones stop at the first condition that holds.

// One tile of the grid as places in the state's lists rather than copies of
// its records: a project by its place in `projects`, a batch by its place in
// `batches` and its members' places in `projects`, in the batch's order. Each
// place carries the id found there, so a tile read against lists that have
// changed since is known to be out of date instead of showing another record.
struct ProjectsGridEntry {
    using Place = std::pair<std::size_t, UUID>;
    Place place;
    std::optional<std::vector<Place>> members; // a batch's
    const UUID& id() const { return place.second; }
    friend bool operator==(const ProjectsGridEntry&, const ProjectsGridEntry&) = default;
};

// The grid's tiles: projects in list order, each batch collapsed into one tile
// at the place of its first member, its members in the batch's own order.
std::vector<ProjectsGridEntry> gridEntries(const ProjectsReducerState& state);
// The tile's records as the state holds them now; none when a place no longer
// holds the record it was taken from.
std::optional<ProjectsGridItem> gridItem(const ProjectsReducerState& state, const ProjectsGridEntry& entry);
// Every tile with its records (a copy of the whole list: for the few places
// that need the records of all tiles at once).
std::vector<ProjectsGridItem> gridItems(const ProjectsReducerState& state);
// An import runs; a files import waiting on the large-copy question does not count.
bool isImportBusy(const ProjectsReducerState& state);
// The running import has progress worth showing in detail.
bool showsImportProgress(const ProjectsReducerState& state);
// An export or batch export is presented or on screen.
bool exportPresentation(const ProjectsReducerState& state);
// Something runs or is on screen that a new navigation must not interrupt.
bool isBusyOrPresenting(const ProjectsReducerState& state);
// An editor is open, or isBusyOrPresenting holds.
bool isEditorOpenOrBusy(const ProjectsReducerState& state);

} // namespace tw
