#include "Features/TabBar/ProjectsTab/PanelView/View/Host/LookPanelLayoutRules.h"

#include <algorithm>

namespace tw {

LookPanelLayoutRules::RowMetrics LookPanelLayoutRules::rowMetrics(WindowLayoutClass layoutClass,
                                                                  std::optional<double> windowHeight) {
    const bool shortWindow = layoutClass != WindowLayoutClass::phone && windowHeight && *windowHeight < shortWindowHeight;
    return shortWindow ? RowMetrics{130, 14} : RowMetrics{150, 20};
}

double LookPanelLayoutRules::gridGap(double collectionWidth) {
    return std::max(4.0, (collectionWidth - 3 * tileWidth) * 0.25);
}

} // namespace tw
