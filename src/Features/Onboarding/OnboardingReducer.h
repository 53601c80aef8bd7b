#pragma once

#include "Features/Onboarding/OnboardingStep.h"
#include "Persistence/FileSystem/UserDefault.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/UserDefaults.h"
#include "UI/Core/HapticsClient.h"

#include <chrono>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

// Walks a first-time user through the steps, one per press of continue, and
// marks the user onboarded before handing back to the root with
// `finishOnboarding`.
struct OnboardingReducer {
    static constexpr std::string_view kOnboardedKey = "isOnboardingCompleted";
    static constexpr std::chrono::milliseconds kAnimationPulse{100};

    struct State {
        explicit State(UserDefaults& defaults = UserDefaults::standard());

        // Shared with the root and the splash; not observed.
        UserDefault<bool> isUserOnboarded;
        TW_TRACKED(OnboardingStep, currentScreen, OnboardingStep::page1);
        // Fixed when the state is made.
        std::vector<OnboardingStep> screens{allOnboardingSteps.begin(), allOnboardingSteps.end()};
        TW_TRACKED(bool, isAnimating, false);
        // Presses are ignored from one press until the next step is on screen.
        TW_TRACKED(bool, isContinueTapping, false);

        friend bool operator==(const State& a, const State& b) {
            return a.isUserOnboarded == b.isUserOnboarded && a.currentScreenStorage_ == b.currentScreenStorage_ &&
                   a.screens == b.screens && a.isAnimatingStorage_ == b.isAnimatingStorage_ &&
                   a.isContinueTappingStorage_ == b.isContinueTappingStorage_;
        }
        TW_OBSERVABLE_STATE();
    };

    struct finishOnboarding {
        friend bool operator==(const finishOnboarding&, const finishOnboarding&) = default;
    };
    struct continueTapped {
        friend bool operator==(const continueTapped&, const continueTapped&) = default;
    };
    struct moveToNextScreen {
        friend bool operator==(const moveToNextScreen&, const moveToNextScreen&) = default;
    };
    struct onAppear {
        friend bool operator==(const onAppear&, const onAppear&) = default;
    };
    struct startAnimation {
        friend bool operator==(const startAnimation&, const startAnimation&) = default;
    };
    struct resetAnimation {
        friend bool operator==(const resetAnimation&, const resetAnimation&) = default;
    };
    using Action =
        std::variant<finishOnboarding, continueTapped, moveToNextScreen, onAppear, startAnimation, resetAnimation>;

    Dependency<HapticsClientKey> hapticsClient;
    // The wait of the appearance pulse.
    Dependency<ClockKey> mainQueue;

    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
