#pragma once

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/UUID.h"

#include <optional>
#include <utility>
#include <vector>

namespace tw {

// The projects screen's geometry and picker limits, from plain values so they
// are checked without a window or the feature's state.
struct ProjectsScreenLayout {
    // A horizontal band in points, lower...upper.
    using Span = std::pair<double, double>;

    // Two equally wide panes on either side of a vertical display fold.
    struct FoldPanes {
        Span left;
        Span right;
        friend bool operator==(const FoldPanes&, const FoldPanes&) = default;
    };

    struct GridColumn {
        bool isFixed = false;
        // The fixed width, or the minimum of a flexible column.
        double width = 0;
        // Space after the column; none means the toolkit's default.
        std::optional<double> spacing;
        friend bool operator==(const GridColumn&, const GridColumn&) = default;
    };

    enum class PickerFilter { allExceptPanoramas, images, videos };

    static constexpr double edgeMargin = 20;
    static constexpr double columnSpacing = 16;
    static constexpr int batchLimit = 20;

    // The right pane keeps the trailing margin and the left pane mirrors its
    // width up to the fold; a fold that would crowd the leading edge gives none.
    static std::optional<FoldPanes> foldLayout(std::optional<Span> fold, double contentWidth);
    static bool isRegularWithoutFold(bool bothSizeClassesRegular, const std::optional<FoldPanes>& panes);
    static std::vector<GridColumn> gridColumns(const std::optional<FoldPanes>& panes, bool bothSizeClassesRegular);
    static double gridLeadingPadding(const std::optional<FoldPanes>& panes);

    // Changing a project's media always takes one item, even inside a batch pick.
    static int mainPickerLimit(bool changesProjectMedia, bool isPickingBatch);
    // Room left in the batch up to the limit, but always at least one pick.
    static int addClipsSelectionLimit(const std::vector<BatchGroup>& batches, const std::optional<UUID>& groupID);
    // The kind of the batch's first member; videos when that cannot be told.
    static PickerFilter addClipsFilter(const std::vector<BatchGroup>& batches, const std::vector<ProjectData>& projects,
                                       const std::optional<UUID>& groupID);
};

} // namespace tw
