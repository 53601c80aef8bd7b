#pragma once

#include "App/Analytics/IAnalyticsService.h"
#include "Platform/Services/ProductAnalytics.h"

#include <memory>

namespace tw {

// The adapter over the product-analytics service. A user property without a
// value is sent as "UNDEFINED", the service's way of saying so.
struct AmplitudeClient final : IAnalyticsService {
    static constexpr std::string_view undefinedValue = "UNDEFINED";

    std::shared_ptr<ProductAnalytics> amplitude = sharedInstance();

    AmplitudeClient() = default;
    explicit AmplitudeClient(std::shared_ptr<ProductAnalytics> instance) : amplitude(std::move(instance)) {}

    // The process's one instance, made on first use: logging to
    // ProductAnalytics::logFile(AppPaths::shared()), no API key (none is built
    // in, and a local log needs none), diagnostics from warnings up.
    static std::shared_ptr<ProductAnalytics> sharedInstance();

    void configure(std::string_view userId) override;
    void logEvent(std::string_view name, const std::optional<Json>& parameters) override;
    void setUserProperty(AnalyticsUserProperty property, const std::optional<std::string>& value) override;
    void setUserId(std::string_view userId) override;
};

} // namespace tw
