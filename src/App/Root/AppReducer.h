#pragma once

#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Common/Utils/MediaImport/MediaImportOutcome.h"
#include "Features/Onboarding/OnboardingReducer.h"
#include "Features/RemoteConfig/RemoteConfigReducer.h"
#include "Features/Splash/SplashReducer.h"
#include "Features/TabBar/TabBarReducer.h"
#include "Persistence/BatchGroups/BatchGroupsRepositoryKey.h"
#include "Persistence/FileSystem/UserDefault.h"
#include "Persistence/Presets/PresetsRepositoryKey.h"
#include "Persistence/Projects/ProjectsRepositoryKey.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/Reducer.h"
#include "Platform/Dependencies/CalendarKey.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tw {

// The root of the one store of a run: the flow on screen (splash, onboarding,
// main), the launch gate that waits for both the splash and the remote
// configuration, the launch counters, the onboarding hand-over, and the drain
// of media that other programs handed over.
struct AppReducer {
    enum class AppState { mainFlow, onboardingFlow, splashFlow };

    struct State {
        // The launch state: the version check runs here, once, and records the
        // running version under "lastVersion" whatever it finds.
        State();
        State(UserDefaults& defaults, const Bundle& bundle, TabBarReducer::State tabBar);

        UserDefault<bool> isUserOnboarded;
        UserDefault<int> coldAppOpeningsCount;
        UserDefault<int> appOpenDays;
        UserDefault<int> lastAppOpenDay;
        TW_TRACKED(AppState, appState, AppState::splashFlow);
        TW_TRACKED(RemoteConfigReducer::State, remoteConfig);
        TW_TRACKED(SplashReducer::State, splash, SplashReducer::State());
        TW_TRACKED(TabBarReducer::State, tabBar);
        TW_TRACKED(std::optional<OnboardingReducer::State>, onboarding, std::nullopt);
        TW_TRACKED(bool, passToMain, false);
        TW_TRACKED(bool, isRemoteConfigReady, false);
        TW_TRACKED(bool, isVersionUpdated, false);
        TW_TRACKED(bool, hasPendingImports, false);
        TW_TRACKED(bool, isDrainingImports, false);

        // The defaults the wrappers read, kept for the onboarding state the root makes.
        UserDefaults* defaults;
        TW_OBSERVABLE_STATE();
    };

    struct splash {
        SplashReducer::Action action;
    };
    struct remoteConfig {
        RemoteConfigReducer::Action action;
    };
    struct tabBar {
        TabBarReducer::Action action;
    };
    struct onboarding {
        OnboardingReducer::Action action;
    };
    struct changeAppState {
        AppState flow = AppState::splashFlow;
    };
    struct projectsPreloaded {
        std::vector<ProjectData> value;
    };
    struct openURL {
        std::string url;
    };
    struct checkPendingImports {};
    struct pendingImportsChecked {
        bool value = false;
    };
    struct drainPendingImports {};
    struct importOutcome {
        MediaImportOutcome outcome;
        bool shouldOpenEditor = false;
    };
    struct drainFinished {};
    // The program is quitting; the screens and stores are still there.
    struct willTerminate {};
    using Action = std::variant<splash, remoteConfig, tabBar, onboarding, changeAppState, projectsPreloaded, openURL,
                                checkPendingImports, pendingImportsChecked, drainPendingImports, importOutcome,
                                drainFinished, willTerminate>;

    Dependency<ProjectsRepositoryKey> projectsRepository;
    Dependency<BatchGroupsRepositoryKey> batchGroupsRepository;
    Dependency<PresetsRepositoryKey> presetsRepository;
    Dependency<MediaImportClient> mediaImport;
    Dependency<DateKey> now;
    Dependency<CalendarKey> calendar;
    // The splash's launch work; tests replace it.
    SplashReducer::Preparation splashPreparation;
    // The identifier an import URL's scheme must match; none takes the main bundle's.
    std::optional<std::string> bundleIdentifier;
    // Whether files opened with the program are still being put into the
    // pending imports, from any thread. A drain that runs out of items while
    // they are waits for the rest, so a hand-over of many files ends as one
    // group instead of as many as the drain caught up with it. None: never.
    std::function<bool()> handOverUnderWay;

    // The root's own step first, then splash, remote configuration, the tab bar,
    // and the onboarding while it is present.
    Effect<Action> reduce(State& state, const Action& action) const;
    // The root's own step alone.
    Effect<Action> reduceOwn(State& state, const Action& action) const;

    // year × 10000 + month × 100 + day.
    static int dayKey(CalendarDay day) { return day.year * 10000 + day.month * 100 + day.day; }

private:
    Effect<Action> launchTransition(State& state) const;
    Effect<Action> projectsPreload(const State& state) const;
    Effect<Action> reduceImports(State& state, const Action& action) const;
};

} // namespace tw
