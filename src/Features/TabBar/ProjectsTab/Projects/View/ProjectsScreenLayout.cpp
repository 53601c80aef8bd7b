/*
 * Works out where the panes and columns of the projects grid lie and how many items, of which
 * kind, a picker may take. foldLayout() comes first: its panes, or their absence, decide the
 * columns, the leading padding and whether the regular layout applies. The functions keep no
 * state, so the same values give the same answer.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsScreenLayout.h"

#include <algorithm>

namespace tw {

namespace {

// The result points into the caller's vector and holds only while that vector is unchanged. Null
// stands for both a missing id and an unknown one.
const BatchGroup* findBatch(const std::vector<BatchGroup>& batches, const std::optional<UUID>& id) {
    if (!id) return nullptr;
    const auto found = std::ranges::find(batches, *id, &BatchGroup::id);
    return found == batches.end() ? nullptr : &*found;
}

} // namespace

std::optional<ProjectsScreenLayout::FoldPanes> ProjectsScreenLayout::foldLayout(std::optional<Span> fold,
                                                                                 double contentWidth) {
    if (!fold) return std::nullopt;
    const auto [lo, hi] = *fold;
    // A fold that touches or passes either edge does not split the content. The negated
    // comparisons also turn away NaN.
    if (!(lo > 0) || !(hi < contentWidth)) return std::nullopt;
    const double end = contentWidth - edgeMargin;
    const double paneWidth = end - hi;
    const double start = lo - paneWidth;
    // With a width of 1000 and a fold of 480 to 520, end is 980, the pane width 460 and start 20,
    // which just fits. A fold of 470 to 510 gives a start of 0 and so no panes.
    if (!(paneWidth > 0) || !(start >= edgeMargin)) return std::nullopt;
    return FoldPanes{{start, lo}, {hi, end}};
}

bool ProjectsScreenLayout::isRegularWithoutFold(bool bothSizeClassesRegular, const std::optional<FoldPanes>& panes) {
    return bothSizeClassesRegular && !panes;
}

std::vector<ProjectsScreenLayout::GridColumn> ProjectsScreenLayout::gridColumns(const std::optional<FoldPanes>& panes,
                                                                                bool bothSizeClassesRegular) {
    if (panes) {
        // Two columns share each pane: a pane of 460 gives (460 - 16) / 2 = 222 for each. The
        // second column's spacing is the fold's own width, so no cell lies across the fold.
        const double width = (panes->right.second - panes->right.first - columnSpacing) / 2;
        const double foldWidth = panes->right.first - panes->left.second;
        return {{true, width, columnSpacing},
                {true, width, foldWidth},
                {true, width, columnSpacing},
                {true, width, std::nullopt}};
    }
    const int count = bothSizeClassesRegular ? 4 : 3;
    return std::vector<GridColumn>(static_cast<std::size_t>(count), GridColumn{false, 10, columnSpacing});
}

double ProjectsScreenLayout::gridLeadingPadding(const std::optional<FoldPanes>& panes) {
    return panes ? panes->left.first : edgeMargin;
}

int ProjectsScreenLayout::mainPickerLimit(bool changesProjectMedia, bool isPickingBatch) {
    if (changesProjectMedia) return 1;
    return isPickingBatch ? batchLimit : 1;
}

int ProjectsScreenLayout::addClipsSelectionLimit(const std::vector<BatchGroup>& batches,
                                                 const std::optional<UUID>& groupID) {
    const BatchGroup* batch = findBatch(batches, groupID);
    if (!batch) return batchLimit;
    const auto members = static_cast<long long>(batch->memberIDs.size());
    // A batch of 15 leaves 5. A full batch of 20 leaves 0, which is raised to 1; signed arithmetic
    // keeps a larger batch from wrapping round.
    return static_cast<int>(std::max<long long>(1, batchLimit - members));
}

ProjectsScreenLayout::PickerFilter ProjectsScreenLayout::addClipsFilter(const std::vector<BatchGroup>& batches,
                                                                        const std::vector<ProjectData>& projects,
                                                                        const std::optional<UUID>& groupID) {
    const BatchGroup* batch = findBatch(batches, groupID);
    if (!batch || batch->memberIDs.empty()) return PickerFilter::videos;
    const auto first = std::ranges::find(projects, batch->memberIDs.front(), &ProjectData::id);
    if (first == projects.end()) return PickerFilter::videos;
    return first->type.isVideo() ? PickerFilter::videos : PickerFilter::images;
}

} // namespace tw
