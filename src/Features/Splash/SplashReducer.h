#pragma once

#include "Persistence/FileSystem/UserDefault.h"
#include "Platform/Architecture/Effect.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Foundation/UserDefaults.h"

#include <functional>
#include <variant>

namespace tw {

// Prepares what the first screens need while the splash is up: the look
// catalogue (awaited) and the pro-export capabilities (warmed alongside, not
// awaited). It decides no flow and shows no error; the root leaves the splash
// once it hears `authorizationSucceeded` and its own conditions hold.
struct SplashReducer {
    struct State {
        explicit State(bool versionUpdated = false, UserDefaults& defaults = UserDefaults::standard());

        // The root's own onboarding flag, over the same stored value; the splash reads nothing from it.
        UserDefault<bool> isUserOnboarded;
        TW_TRACKED(bool, isVersionUpdated, false);

        friend bool operator==(const State& a, const State& b) {
            return a.isUserOnboarded == b.isUserOnboarded && a.isVersionUpdatedStorage_ == b.isVersionUpdatedStorage_;
        }
        TW_OBSERVABLE_STATE();
    };

    enum class ViewAction { authorizeAnonymously };
    struct view {
        ViewAction action = ViewAction::authorizeAnonymously;
        friend bool operator==(const view&, const view&) = default;
    };
    struct authorizationSucceeded {};
    using Action = std::variant<view, authorizationSucceeded>;

    // The launch work, replaceable by tests. Empty members take the live work:
    // the render chain's catalogue preparation (a version change forces a
    // rebuild from the LUT files) and the process-wide capability cache.
    struct Preparation {
        std::function<void(bool isVersionUpdated)> prepareLookCatalogue;
        std::function<void()> warmExportCapabilities;
    };
    Preparation preparation;

    Effect<Action> reduce(State& state, const Action& action) const;
};

} // namespace tw
