#include "Features/Onboarding/OnboardingReducer.h"

#include "App/Analytics/Analytics.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Services/Logger.h"

#include <algorithm>
#include <optional>

namespace tw {

namespace {

using Feature = OnboardingReducer;
using Action = Feature::Action;
using State = Feature::State;

void reportOnce(const Analytics::EventType& event) {
    Analytics::reportOnce(event, {allAnalyticsServiceTypes.begin(), allAnalyticsServiceTypes.end()});
}

// The step after the current one in `screens`; none on the last step or when
// the current step is not listed.
std::optional<OnboardingStep> nextScreen(const State& state) {
    const auto& screens = state.screens;
    auto at = std::find(screens.begin(), screens.end(), state.currentScreen());
    if (at == screens.end() || std::next(at) == screens.end()) return std::nullopt;
    return *std::next(at);
}

Effect<Action> beginAnimation(State& state, std::shared_ptr<Clock> clock) {
    state.set(State::isAnimatingKey, true);
    return Effect<Action>::run([clock = std::move(clock)](Send<Action> send, std::stop_token stop) {
        if (!clock->sleep(Feature::kAnimationPulse, stop)) return;
        send(Action{Feature::resetAnimation{}});
    });
}

Effect<Action> handleContinue(State& state, const HapticsClient& haptics) {
    if (state.isContinueTapping()) return Effect<Action>::none();
    state.set(State::isContinueTappingKey, true);
    haptics.generateFeedback(ImpactFeedbackStyle::soft);
    if (nextScreen(state)) return Effect<Action>::send(Action{Feature::moveToNextScreen{}});
    reportOnce(Analytics::onboardingPassed{});
    // The root reads the flag once it sees finishOnboarding, so it must be stored first.
    if (auto stored = state.isUserOnboarded.setWrappedValue(true); !stored)
        Logger::shared().error("Onboarding: could not keep the onboarded flag: " + stored.error().message);
    return Effect<Action>::send(Action{Feature::finishOnboarding{}});
}

void advance(State& state) {
    const auto next = nextScreen(state);
    if (!next) return;
    state.set(State::currentScreenKey, *next);
    state.set(State::isContinueTappingKey, false);
    reportOnce(Analytics::onboardingStepShown{rawValue(*next)});
}

} // namespace

OnboardingReducer::State::State(UserDefaults& defaults)
    : isUserOnboarded(UserDefault<bool>::stored(defaults, std::string(kOnboardedKey), false)) {}

Effect<Action> OnboardingReducer::reduce(State& state, const Action& action) const {
    if (is<onAppear>(action)) {
        reportOnce(Analytics::onboardingShown{});
        reportOnce(Analytics::onboardingStepShown{rawValue(state.currentScreen())});
        return Effect<Action>::send(Action{startAnimation{}});
    }
    if (is<startAnimation>(action)) return beginAnimation(state, mainQueue());
    if (is<resetAnimation>(action)) {
        state.set(State::isAnimatingKey, false);
        return Effect<Action>::none();
    }
    if (is<continueTapped>(action)) return handleContinue(state, hapticsClient());
    if (is<moveToNextScreen>(action)) advance(state);
    return Effect<Action>::none(); // finishOnboarding is the root's
}

} // namespace tw
