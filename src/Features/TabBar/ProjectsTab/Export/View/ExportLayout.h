#pragma once

#include "UI/PlatformTraits.h"
#include "UI/WindowLayout.h"

#include <QSize>
#include <QSizeF>

#include <optional>

namespace tw {

// The four arrangements of the export screen's pieces.
enum class ExportLayout {
    // Picture column beside the text column: a regular width with a toolbar on a side edge.
    sideBySide,
    // Title and picture over the buttons: both size classes regular.
    regular,
    // Header over the action block, scrolling when too short: a tablet window that is neither.
    wideStacked,
    // Header at the top, the action block kept in place at the bottom: a phone.
    compact,
};

// What the choice rests on. An absent size class counts as not regular; a
// desktop window reports no side toolbar.
struct ExportLayoutFacts {
    bool isTablet = true;
    std::optional<SizeClass> horizontal;
    std::optional<SizeClass> vertical;
    bool toolbarVerticalEdge = false;

    // The size classes of a window of `size`.
    static ExportLayoutFacts of(const PlatformTraits& traits, QSize size, bool toolbarVerticalEdge = false);
};

ExportLayout exportLayout(const ExportLayoutFacts& facts);

// Whether the black, wide look applies (every layout but the phone's).
inline bool usesWideLayout(ExportLayout layout) { return layout != ExportLayout::compact; }

// The picture of `image` scaled to fit `width` by `height`; the whole box
// when there is no picture yet.
QSize fittedPictureSize(QSize image, int width, int height);

// The share button's width in the regular layout: the wider of the picture
// and the tag pill, at most 440 on a tablet; none (its natural width) while
// neither has been measured.
std::optional<int> regularShareButtonWidth(int pictureWidth, int tagPillWidth, bool isTablet);

} // namespace tw
