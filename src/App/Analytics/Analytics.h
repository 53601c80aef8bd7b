#pragma once

#include "App/Analytics/AnalyticsServiceType.h"
#include "App/Analytics/AppLaunchSource.h"
#include "Platform/Foundation/JsonFwd.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tw {

// The catalogue of what features report. A feature describes what happened as
// one EventType case and hands it to report or reportOnce with the services
// that should receive it; names and parameters are made here and nowhere else.
struct Analytics {
    struct appStarted {
        bool firstLaunch = false;
        AppLaunchSource source = AppLaunchSource::cold;
    };
    struct idfaAccessGranted {
        bool answer = false;
    };
    // `step` counts the onboarding screens from 1.
    struct onboardingStepShown {
        int step = 1;
    };
    struct rateUsTapped {
        bool answer = false;
    };
    struct saveTapped {
        bool isVideo = false;
        std::optional<bool> logUsed;
        std::optional<std::string> baseLog;
        std::string filterData;
        std::optional<std::vector<std::string>> effects;
        std::optional<std::vector<std::string>> adjustments;
        std::optional<std::string> exportSettings;
    };
    struct mediaImported {
        std::string source;
        bool isVideo = false;
    };
    struct idfaPopupShown {};
    struct onboardingShown {};
    struct onboardingPassed {};

    using EventType = std::variant<appStarted, idfaAccessGranted, onboardingStepShown, rateUsTapped, saveTapped,
                                   mediaImported, idfaPopupShown, onboardingShown, onboardingPassed>;

    static std::string name(const EventType& event);
    // Always an object, empty for a case without parameters. Booleans are JSON
    // booleans; an absent optional leaves its key out rather than storing null.
    static Json parameters(const EventType& event);

    // Through the `analyticsAggregator` dependency.
    static void report(const EventType& event, const std::vector<AnalyticsServiceType>& to);
    // As report, but at most once per install for each event name, whatever
    // the parameters: the names sent are kept by the `sentOnceAnalyticsEvents`
    // dependency.
    static void reportOnce(const EventType& event, const std::vector<AnalyticsServiceType>& to);
};

} // namespace tw
