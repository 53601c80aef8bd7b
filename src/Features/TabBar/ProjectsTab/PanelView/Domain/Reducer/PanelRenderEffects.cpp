// The small render effects: the plain and the delayed render request and the
// effects of the curve gestures.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"

#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DependencyValues.h"

namespace tw::panel_effects {

namespace A = PanelActions;
using Action = PanelReducer::Action;

PanelEffect renderRequest() {
    return PanelEffect::run([](Send<Action> send, std::stop_token) { send(Action{A::filter{}}); });
}

PanelEffect delayedRenderRequest() {
    auto clock = dependency<ClockKey>();
    return PanelEffect::run([clock](Send<Action> send, std::stop_token stop) {
        if (!clock->sleep(kRenderThrottleInterval, stop)) return;
        send(Action{A::filter{}});
    });
}

PanelEffect curveResetEffect() {
    return PanelEffect::run([](Send<Action> send, std::stop_token) {
        send(Action{A::save{}});
        send(Action{A::filter{}});
    });
}

PanelEffect curveDragEndEffect() {
    return PanelEffect::run([](Send<Action> send, std::stop_token) { send(Action{A::save{}}); });
}

} // namespace tw::panel_effects
