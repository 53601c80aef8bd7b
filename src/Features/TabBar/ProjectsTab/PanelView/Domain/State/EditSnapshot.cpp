#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/EditSnapshot.h"

namespace tw {

const EditSnapshot& EditSnapshot::initial() {
    static const EditSnapshot snapshot{};
    return snapshot;
}

bool EditSnapshot::hasSameEdits(const EditSnapshot& other) const {
    return selectedFilter == other.selectedFilter && selectedFilterIntensity == other.selectedFilterIntensity &&
           editCollection == other.editCollection && currentBaseLog == other.currentBaseLog &&
           curvePointsByChannelEqual(curves, other.curves) &&
           hslBandsEqual(hslAdjustments.bands, other.hslAdjustments.bands) && colorWheels == other.colorWheels &&
           masks == other.masks && crop == other.crop && trim == other.trim &&
           stabilizationStrength == other.stabilizationStrength && stabilizationLock == other.stabilizationLock;
}

bool operator==(const EditSnapshot& a, const EditSnapshot& b) {
    return a.hasSameEdits(b) && a.appliedPresetId == b.appliedPresetId && a.vignetteRadius == b.vignetteRadius &&
           a.size == b.size && a.direction == b.direction && a.glow == b.glow && a.threshold == b.threshold &&
           a.isNoneSelected == b.isNoneSelected;
}

} // namespace tw
