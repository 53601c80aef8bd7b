#include "Features/TabBar/ProjectsTab/Export/View/ExportLayout.h"

#include <algorithm>

namespace tw {

ExportLayoutFacts ExportLayoutFacts::of(const PlatformTraits& traits, QSize size, bool toolbarVerticalEdge) {
    return {traits.isTablet, horizontalSizeClass(size.width()), verticalSizeClass(size.height()), toolbarVerticalEdge};
}

ExportLayout exportLayout(const ExportLayoutFacts& facts) {
    const bool isIPad = windowLayoutClass(facts.isTablet, facts.horizontal, facts.vertical) != WindowLayoutClass::phone;
    const bool regularWidth = facts.horizontal == SizeClass::regular;
    const bool bothRegular = regularWidth && facts.vertical == SizeClass::regular;
    if (regularWidth && facts.toolbarVerticalEdge) return ExportLayout::sideBySide;
    if (bothRegular) return ExportLayout::regular;
    if (isIPad || facts.toolbarVerticalEdge) return ExportLayout::wideStacked;
    return ExportLayout::compact;
}

QSize fittedPictureSize(QSize image, int width, int height) {
    const QSize box(std::max(0, width), std::max(0, height));
    if (image.isEmpty()) return box;
    return image.scaled(box, Qt::KeepAspectRatio);
}

std::optional<int> regularShareButtonWidth(int pictureWidth, int tagPillWidth, bool isTablet) {
    const int widest = std::max(pictureWidth, tagPillWidth);
    if (widest <= 0) return std::nullopt;
    return isTablet ? std::min(widest, 440) : widest;
}

} // namespace tw
