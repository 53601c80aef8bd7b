#pragma once

#include "ProjectsTestSupport.h"

#include <functional>

namespace tw::test {

// Starts the effect under test for one trigger action and does nothing else,
// so an effect is seen alone, apart from the cases that use it.
struct EffectHarness {
    std::function<Effect<PAction>(const PAction&)> start;
    Effect<PAction> reduce(PState&, const PAction& action) const { return start(action); }
};

template <class Trigger>
EffectHarness on(std::function<Effect<PAction>()> effect) {
    return {[effect](const PAction& action) {
        return tw::holds_alternative<Trigger>(action) ? effect() : Effect<PAction>::none();
    }};
}

} // namespace tw::test
