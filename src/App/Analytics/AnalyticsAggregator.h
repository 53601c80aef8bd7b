#pragma once

#include "App/Analytics/AnalyticsServiceType.h"
#include "App/Analytics/IAnalyticsService.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Fans every analytics call out to the registered back ends; features never
// talk to a back end directly. Copies share the services. It is its own
// dependency key, `analyticsAggregator`: live (and in previews) the two local
// analytics services, made once per process; in tests no service at all, so
// every call is a no-op.
struct AnalyticsAggregator {
    std::map<AnalyticsServiceType, std::shared_ptr<IAnalyticsService>> services;

    // Without an identifier, nothing is configured.
    void configure(const std::optional<std::string>& userId) const;
    // To each listed type in the order given, a type listed twice getting the
    // event twice; a type without a registered service is skipped.
    void report(std::string_view eventName, const std::optional<Json>& parameters,
                const std::vector<AnalyticsServiceType>& to) const;
    void setUserProperty(AnalyticsUserProperty property, const std::optional<std::string>& value) const;
    void setUserId(std::string_view userId) const;

    using Value = AnalyticsAggregator;
    static constexpr std::string_view name = "analyticsAggregator";
    static Value liveValue();
    static Value testValue() { return {}; }
    static Value previewValue() { return liveValue(); }
};

} // namespace tw
