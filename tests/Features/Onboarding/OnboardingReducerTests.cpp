#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/IAnalyticsService.h"
#include "App/Analytics/SentOnceAnalyticsEvents.h"
#include "Features/Onboarding/OnboardingReducer.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Architecture/TestFailureReporter.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Dependencies/TestClock.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using Feature = tw::OnboardingReducer;
using State = Feature::State;
using Action = Feature::Action;
using tw::OnboardingStep;

const bool reporterInstalled = [] {
    tw::setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

// Event names as each back end received them, "firebase:onboarding_shown".
struct EventLog final : tw::IAnalyticsService {
    explicit EventLog(std::string service, std::shared_ptr<std::vector<std::string>> into)
        : service_(std::move(service)), into_(std::move(into)) {}
    void configure(std::string_view) override {}
    void logEvent(std::string_view name, const std::optional<tw::Json>&) override {
        into_->push_back(service_ + ":" + std::string(name));
    }
    void setUserProperty(tw::AnalyticsUserProperty, const std::optional<std::string>&) override {}
    void setUserId(std::string_view) override {}

private:
    std::string service_;
    std::shared_ptr<std::vector<std::string>> into_;
};

struct Fixture {
    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    std::shared_ptr<tw::TestClock> clock = std::make_shared<tw::TestClock>();
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<tw::ImpactFeedbackStyle>> impacts = std::make_shared<std::vector<tw::ImpactFeedbackStyle>>();
    // One install: the list of events sent once outlives each onboarding run.
    tw::SentOnceAnalyticsEvents sentOnce = tw::SentOnceAnalyticsEvents::inMemory();

    tw::TestStore<State, Action> store() {
        tw::AnalyticsAggregator aggregator{{
            {tw::AnalyticsServiceType::firebase, std::make_shared<EventLog>("firebase", events)},
            {tw::AnalyticsServiceType::amplitude, std::make_shared<EventLog>("amplitude", events)},
        }};
        tw::HapticsClient haptics{.generateFeedback = [impacts = impacts](tw::ImpactFeedbackStyle s) { impacts->push_back(s); },
                                  .generateNotificationFeedback = [](tw::NotificationFeedbackType) {}};
        return {State(defaults), Feature{},
                {.dependencies = [=, this](tw::DependencyValues& d) {
                    d.set<tw::ClockKey>(clock);
                    d.set<tw::AnalyticsAggregator>(aggregator);
                    d.set<tw::SentOnceAnalyticsEventsKey>(sentOnce);
                    d.set<tw::HapticsClientKey>(haptics);
                }}};
    }
    // Reported to both back ends, in their declared order.
    static std::vector<std::string> both(const std::string& name) { return {"firebase:" + name, "amplitude:" + name}; }
    bool onboarded() const { return defaults.boolValue(Feature::kOnboardedKey).value_or(false); }
};

auto on = [](OnboardingStep step) {
    return [step](State& s) {
        s.set(State::currentScreenKey, step);
        s.set(State::isContinueTappingKey, false);
    };
};
auto tapping = [](State& s) { s.set(State::isContinueTappingKey, true); };

void appear(tw::TestStore<State, Action>& store, tw::TestClock& clock) {
    store.send(Action{Feature::onAppear{}});
    store.receive<Feature::startAnimation>([](State& s) { s.set(State::isAnimatingKey, true); });
    clock.advance(Feature::kAnimationPulse);
    store.receive<Feature::resetAnimation>([](State& s) { s.set(State::isAnimatingKey, false); });
}

TEST(OnboardingStep, RawValuesCountFromOneAndNameTheirClips) {
    EXPECT_EQ(tw::onboardingStep(1), OnboardingStep::page1);
    EXPECT_EQ(tw::onboardingStep(3), OnboardingStep::page3);
    EXPECT_EQ(tw::onboardingStep(0), std::nullopt);
    EXPECT_EQ(tw::onboardingStep(4), std::nullopt);
    const auto clip = tw::videoResource(OnboardingStep::page2);
    EXPECT_EQ(clip.fileName(), "OB2_processed.mp4");
    EXPECT_EQ(clip.subdirectory, "");
    EXPECT_EQ(clip.mimeType, "video/mp4");
    for (auto step : tw::allOnboardingSteps) {
        const auto url = tw::videoURL(step);
        ASSERT_TRUE(url.has_value());
        EXPECT_TRUE(std::filesystem::is_regular_file(*url));
    }
}

TEST(OnboardingStep, ATypedLineBreakBecomesARealOne) {
    EXPECT_EQ(tw::withTypedLineBreaks(R"(Grade\nlike film\n)"), "Grade\nlike film\n");
    EXPECT_EQ(tw::withTypedLineBreaks(R"(\\n)"), "\\\n") << "only the pair itself is replaced";
    EXPECT_EQ(tw::withTypedLineBreaks("no breaks"), "no breaks");
    EXPECT_EQ(tw::title(OnboardingStep::page1), tw::withTypedLineBreaks(tw::localized("onboarding.page1.title")));
}

TEST(OnboardingReducer, AFreshStateShowsTheFirstOfThreeStepsAndIsNotOnboarded) {
    Fixture f;
    const State state(f.defaults);
    EXPECT_EQ(state.currentScreen(), OnboardingStep::page1);
    EXPECT_EQ(state.screens, (std::vector{OnboardingStep::page1, OnboardingStep::page2, OnboardingStep::page3}));
    EXPECT_FALSE(state.isUserOnboarded.wrappedValue());
    EXPECT_FALSE(state.isAnimating());
    EXPECT_FALSE(state.isContinueTapping());
}

TEST(OnboardingReducer, ThreePressesWalkTheStepsAndFinishThenFurtherPressesAreIgnored) {
    Fixture f;
    auto store = f.store();
    store.send(Action{Feature::continueTapped{}}, tapping);
    store.receive<Feature::moveToNextScreen>(on(OnboardingStep::page2));
    store.send(Action{Feature::continueTapped{}}, tapping);
    store.receive<Feature::moveToNextScreen>(on(OnboardingStep::page3));
    EXPECT_FALSE(f.onboarded());
    store.send(Action{Feature::continueTapped{}}, tapping);
    // Stored before the root hears of the finish.
    EXPECT_TRUE(f.onboarded());
    store.receive<Feature::finishOnboarding>();
    store.send(Action{Feature::continueTapped{}});
    store.finish();
    EXPECT_EQ(f.impacts->size(), 3u);
    EXPECT_EQ(f.impacts->front(), tw::ImpactFeedbackStyle::soft);
    auto expected = Fixture::both("onboarding_2step_shown");
    for (auto name : {"onboarding_3step_shown", "onboarding_passed"})
        for (auto& e : Fixture::both(name)) expected.push_back(e);
    EXPECT_EQ(*f.events, expected);
}

TEST(OnboardingReducer, ASecondPressBeforeTheStepMovesIsIgnored) {
    Fixture f;
    // Both presses reach the reducer before the step moves, as when they come in one event burst.
    State state(f.defaults);
    const Feature feature;
    const tw::DependencyValues values(tw::DependencyContext::test);
    const tw::DependencyScope scope(values);
    EXPECT_FALSE(feature.reduce(state, Action{Feature::continueTapped{}}).isNone());
    EXPECT_TRUE(feature.reduce(state, Action{Feature::continueTapped{}}).isNone());
    feature.reduce(state, Action{Feature::moveToNextScreen{}});
    EXPECT_EQ(state.currentScreen(), OnboardingStep::page2);
    EXPECT_FALSE(state.isContinueTapping());
}

TEST(OnboardingReducer, AppearingReportsOncePerInstallAndPulsesTheAnimationEachTime) {
    Fixture f;
    {
        auto store = f.store();
        appear(store, *f.clock);
        appear(store, *f.clock);
    }
    {
        auto second = f.store(); // a second onboarding run on the same install
        appear(second, *f.clock);
    }
    auto expected = Fixture::both("onboarding_shown");
    for (auto& e : Fixture::both("onboarding_1step_shown")) expected.push_back(e);
    EXPECT_EQ(*f.events, expected);
}

TEST(OnboardingReducer, FinishingAgainReportsPassedNoMore) {
    Fixture f;
    for (int run = 0; run < 2; ++run) {
        auto store = f.store();
        for (auto next : {OnboardingStep::page2, OnboardingStep::page3}) {
            store.send(Action{Feature::continueTapped{}}, tapping);
            store.receive<Feature::moveToNextScreen>(on(next));
        }
        store.send(Action{Feature::continueTapped{}}, tapping);
        store.receive<Feature::finishOnboarding>();
    }
    EXPECT_EQ(std::count(f.events->begin(), f.events->end(), "firebase:onboarding_passed"), 1);
}

TEST(OnboardingReducer, AStepMissingFromTheListCountsAsTheLast) {
    Fixture f;
    State state(f.defaults);
    state.screens = {OnboardingStep::page1, OnboardingStep::page2};
    state.set(State::currentScreenKey, OnboardingStep::page3);
    const Feature feature;
    const tw::DependencyValues values(tw::DependencyContext::test);
    const tw::DependencyScope scope(values);
    EXPECT_TRUE(feature.reduce(state, Action{Feature::moveToNextScreen{}}).isNone());
    EXPECT_EQ(state.currentScreen(), OnboardingStep::page3);
    EXPECT_FALSE(feature.reduce(state, Action{Feature::continueTapped{}}).isNone());
    EXPECT_TRUE(f.onboarded());
}

TEST(OnboardingReducer, TheFinishIsForTheRootAlone) {
    Fixture f;
    auto store = f.store();
    store.send(Action{Feature::finishOnboarding{}});
    EXPECT_FALSE(f.onboarded());
}

} // namespace
