#include "App/Analytics/Analytics.h"

#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/SentOnceAnalyticsEvents.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/Logger.h"

#include <mutex>
#include <set>

namespace tw {

namespace {

struct Described {
    std::string name;
    Json parameters = Json::object();
};

Described describe(const Analytics::appStarted& e) {
    return {"app_started", {{"first_launch", e.firstLaunch}, {"source", std::string(rawValue(e.source))}}};
}
Described describe(const Analytics::idfaAccessGranted& e) { return {"idfa_access_granted", {{"answer", e.answer}}}; }
Described describe(const Analytics::onboardingStepShown& e) {
    return {"onboarding_" + std::to_string(e.step) + "step_shown"};
}
Described describe(const Analytics::rateUsTapped& e) { return {"rate_us_tapped", {{"answer", e.answer}}}; }
Described describe(const Analytics::saveTapped& e) {
    Json p{{"isVideo", e.isVideo}, {"filter_name", e.filterData}};
    if (e.logUsed) p["log_used"] = *e.logUsed;
    if (e.baseLog) p["base_log"] = *e.baseLog;
    if (e.effects) p["effects"] = Json(*e.effects);
    if (e.adjustments) p["adjustments"] = Json(*e.adjustments);
    if (e.exportSettings) p["export_settings"] = *e.exportSettings;
    return {"save_tapped", std::move(p)};
}
Described describe(const Analytics::mediaImported& e) {
    return {"media_imported", {{"import_source", e.source}, {"isVideo", e.isVideo}}};
}
Described describe(const Analytics::idfaPopupShown&) { return {"idfa_popup_shown"}; }
Described describe(const Analytics::onboardingShown&) { return {"onboarding_shown"}; }
Described describe(const Analytics::onboardingPassed&) { return {"onboarding_passed"}; }

Described describe(const Analytics::EventType& event) {
    return std::visit([](const auto& e) { return describe(e); }, event);
}

// The system sends these from the main thread; the lock keeps two callers on
// other threads from both passing the check for the same name.
std::mutex& reportOnceMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::string Analytics::name(const EventType& event) { return describe(event).name; }

Json Analytics::parameters(const EventType& event) { return describe(event).parameters; }

void Analytics::report(const EventType& event, const std::vector<AnalyticsServiceType>& to) {
    auto described = describe(event);
    dependency<AnalyticsAggregator>().report(described.name, std::move(described.parameters), to);
}

void Analytics::reportOnce(const EventType& event, const std::vector<AnalyticsServiceType>& to) {
    const std::string eventName = name(event);
    {
        std::lock_guard lock(reportOnceMutex());
        const auto sent = dependency<SentOnceAnalyticsEventsKey>();
        const auto stored = sent.names();
        std::set<std::string> names(stored.begin(), stored.end());
        if (!names.insert(eventName).second) return;
        // Reported even when the list cannot be saved: a repeat next launch is
        // better than an event never sent.
        if (auto saved = sent.store({names.begin(), names.end()}); !saved)
            Logger::shared().warning("Analytics: could not keep \"" + eventName + "\" as sent: " + saved.error().message);
    }
    report(event, to);
}

} // namespace tw
