#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

#include <vector>

namespace tw {

const std::array<PanelReducer::CancelID, 13>& PanelReducer::cancelAllOrder() {
    static constexpr std::array<CancelID, 13> order{
        CancelID::filterIntensity, CancelID::effectsFilter, CancelID::baseLogFilter, CancelID::selectFilter,
        CancelID::previewGeneration, CancelID::colorCurves, CancelID::histogram, CancelID::hsl,
        CancelID::colorWheels, CancelID::masks, CancelID::crop, CancelID::trimPoster, CancelID::stabilization,
    };
    return order;
}

Effect<PanelReducer::Action> PanelReducer::cancelAllEffects() {
    std::vector<Effect<Action>> cancels;
    cancels.reserve(cancelAllOrder().size());
    for (CancelID id : cancelAllOrder()) cancels.push_back(Effect<Action>::cancel(id));
    return Effect<Action>::merge(std::move(cancels));
}

} // namespace tw
