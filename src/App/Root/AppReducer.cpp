#include "App/Root/AppReducer.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/UnreadableFileNotices.h"

#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/EffectScope.h"
#include "Platform/Architecture/IfLet.h"
#include "Platform/Architecture/Scope.h"

#include <algorithm>

namespace tw {

namespace {

using Feature = AppReducer;
using State = Feature::State;
using Action = Feature::Action;

constexpr const char* kLastVersionKey = "lastVersion";
constexpr const char* kFirstVersion = "1.0.0";

// True when there is no running version or it differs from the one recorded
// at the previous launch; the running version (or "1.0.0") is recorded now.
bool checkVersion(UserDefaults& defaults, const Bundle& bundle) {
    const std::optional<std::string> current = bundle.shortVersionString();
    const std::string previous = defaults.string(kLastVersionKey).value_or(kFirstVersion);
    (void)defaults.setString(kLastVersionKey, current.value_or(kFirstVersion));
    return !current || *current != previous;
}

struct NoParent {
    Effect<Action> reduce(State&, const Action&) const { return Effect<Action>::none(); }
};

} // namespace

State::State() : State(UserDefaults::standard(), Bundle::main(), TabBarReducer::State{}) {}

State::State(UserDefaults& store, const Bundle& bundle, TabBarReducer::State tabBarState)
    : isUserOnboarded(UserDefault<bool>::stored(store, std::string(OnboardingReducer::kOnboardedKey), false)),
      coldAppOpeningsCount(UserDefault<int>::stored(store, "coldAppOpenings", 0)),
      appOpenDays(UserDefault<int>::stored(store, "appOpenDays", 0)),
      lastAppOpenDay(UserDefault<int>::stored(store, "lastAppOpenDay", 0)),
      splashStorage_{SplashReducer::State(checkVersion(store, bundle), store)}, tabBarStorage_{std::move(tabBarState)},
      isVersionUpdatedStorage_{splashStorage_.value.isVersionUpdatedStorage_.value}, defaults(&store) {}

// The tab bar's composition (the whole projects feature under it) is built once,
// inside TabBarReducer::reduce; the few pieces left here are cheap to assemble,
// and they capture this reducer's own dependencies.
Effect<Action> AppReducer::reduce(State& state, const Action& action) const {
    static const TabBarReducer tabBarFeature;
    SplashReducer splashFeature;
    splashFeature.preparation = splashPreparation;
    const Reducer<State, Action> body = combine<State, Action>(
        [this](State& s, const Action& a) { return reduceOwn(s, a); },
        scope<State, Action>(State::splashKey, ChildPath(&Feature::splash::action), splashFeature),
        scope<State, Action>(State::remoteConfigKey, ChildPath(&Feature::remoteConfig::action), RemoteConfigReducer{}),
        scope<State, Action>(State::tabBarKey, ChildPath(&Feature::tabBar::action), tabBarFeature),
        ifLet<State, Action>(NoParent{}, State::onboardingKey, ChildPath(&Feature::onboarding::action),
                             OnboardingReducer{}));
    return body.reduce(state, action);
}

Effect<Action> AppReducer::reduceOwn(State& state, const Action& action) const {
    if (const auto* s = extract<Feature::splash>(action)) {
        if (!is<SplashReducer::authorizationSucceeded>(s->action)) return Effect<Action>::none();
        state.set(State::passToMainKey, true);
        return state.isRemoteConfigReady() ? launchTransition(state) : Effect<Action>::none();
    }
    if (const auto* r = extract<Feature::remoteConfig>(action)) {
        if (!is<RemoteConfigReducer::allConfigsFetched>(r->action)) return Effect<Action>::none();
        state.set(State::isRemoteConfigReadyKey, true);
        return state.passToMain() ? launchTransition(state) : Effect<Action>::none();
    }
    if (const auto* o = extract<Feature::onboarding>(action)) {
        if (!is<OnboardingReducer::finishOnboarding>(o->action) || !state.onboarding()) return Effect<Action>::none();
        (void)state.isUserOnboarded.setWrappedValue(true);
        return Effect<Action>::concatenate(projectsPreload(state),
                                           Effect<Action>::send(Action{changeAppState{AppState::mainFlow}}));
    }
    if (const auto* change = extract<Feature::changeAppState>(action)) {
        state.set(State::appStateKey, change->flow);
        if (change->flow == AppState::onboardingFlow) {
            state.set(State::onboardingKey, OnboardingReducer::State(*state.defaults));
            return Effect<Action>::none();
        }
        if (change->flow != AppState::mainFlow) return Effect<Action>::none();
        const bool hadOnboarding = state.onboarding().has_value();
        state.set(State::onboardingKey, std::nullopt);
        // Every switch to the main flow looks for media other programs handed over.
        auto check = Effect<Action>::send(Action{checkPendingImports{}});
        if (!hadOnboarding) return check;
        return Effect<Action>::merge(Effect<Action>::cancelScope(ScopeSegment::of<Feature::onboarding>()),
                                     std::move(check));
    }
    if (const auto* loaded = extract<Feature::projectsPreloaded>(action)) {
        state.modify(State::tabBarKey, [&](TabBarReducer::State& tab) {
            tab.modify(TabBarReducer::State::projectsKey, [&](ProjectsReducer::State& projects) {
                projects.set(ProjectsReducer::State::projectsKey, loaded->value);
                projects.set(ProjectsReducer::State::hasLoadedProjectsKey, true);
            });
        });
        return Effect<Action>::none();
    }
    // What is open stores its work and running exports stop, as if each screen were left.
    if (is<Feature::willTerminate>(action)) {
        const ProjectsReducer::Action quitting{ProjectsActions::willTerminate{}};
        return Effect<Action>::send(Action{tabBar{TabBarReducer::Action{TabBarReducer::projects{quitting}}}});
    }
    return reduceImports(state, action);
}

Effect<Action> AppReducer::launchTransition(State& state) const {
    if (!state.splash().isUserOnboarded.wrappedValue())
        return Effect<Action>::send(Action{changeAppState{AppState::onboardingFlow}});
    // An opening to take in shared media is not a launch by the user.
    if (!state.hasPendingImports()) {
        (void)state.coldAppOpeningsCount.setWrappedValue(state.coldAppOpeningsCount.wrappedValue() + 1);
        const int today = dayKey(calendar().day(now().now()));
        if (today != state.lastAppOpenDay.wrappedValue()) {
            (void)state.lastAppOpenDay.setWrappedValue(today);
            (void)state.appOpenDays.setWrappedValue(state.appOpenDays.wrappedValue() + 1);
        }
    }
    const bool updated = state.isVersionUpdated();
    return Effect<Action>::concatenate(
        Effect<Action>::send(Action{tabBar{TabBarReducer::Action{TabBarReducer::receivedVersionUpdate{updated}}}}),
        projectsPreload(state), Effect<Action>::send(Action{changeAppState{AppState::mainFlow}}));
}

Effect<Action> AppReducer::projectsPreload(const State& state) const {
    auto projects = projectsRepository();
    auto groups = batchGroupsRepository();
    auto presets = presetsRepository();
    // Read once a launch, so each file kept aside is told of once.
    const std::optional<std::filesystem::path> settingsKeptAs = state.defaults->setAsidePath();
    return Effect<Action>::run([projects, groups, presets, settingsKeptAs](Send<Action> send, std::stop_token stop) {
        const auto toProjects = [&](ProjectsReducer::Action action) {
            send(Action{tabBar{TabBarReducer::Action{TabBarReducer::projects{std::move(action)}}}});
        };
        const auto tell = [&](BatchNotice notice) {
            if (stop.stop_requested()) return;
            toProjects(ProjectsReducer::Action{ProjectsActions::batchNoticeShown{std::move(notice)}});
        };
        // The program's own files that could not be read are kept for the
        // person, and said after the library itself: otherwise a fresh start
        // looks like lost work.
        const auto tellKeptFiles = [&] {
            if (settingsKeptAs) tell(unreadableSettingsNotice(*settingsKeptAs));
            if (auto unopened = presets->unopenedStore()) tell(unreadablePresetsNotice(*unopened));
        };
        // The list holds no previews: the grid reads the cards it shows from
        // their stored files, so a library of any size lists at once.
        auto fetched = projects->fetchListing(false);
        // A failed fetch leaves the lists as they were and loads no batches, so
        // none is pruned or written; the flow still moves on. A store out of use
        // is said on the projects screen.
        if (!fetched) {
            if (auto problem = fetched.error().libraryProblem(); problem && !stop.stop_requested())
                toProjects(ProjectsReducer::Action{ProjectsActions::libraryUnavailable{std::move(*problem)}});
            tellKeptFiles();
            return;
        }
        if (stop.stop_requested()) return;
        send(Action{projectsPreloaded{std::move(fetched->projects)}});
        if (!fetched->unreadableIDs.empty())
            toProjects(ProjectsReducer::Action{
                ProjectsActions::unreadableProjectsFound{std::move(fetched->unreadableIDs)}});
        tellKeptFiles();
        auto loaded = groups->load();
        if (stop.stop_requested()) return;
        toProjects(ProjectsReducer::Action{ProjectsActions::batchesLoaded{std::move(loaded)}});
        if (auto folder = groups->unreadableFileFolder()) tell(unreadableBatchesNotice(*folder));
    });
}

} // namespace tw
