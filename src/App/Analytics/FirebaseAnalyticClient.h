#pragma once

#include "App/Analytics/IAnalyticsService.h"
#include "Platform/Services/MeasurementAnalytics.h"

namespace tw {

// The adapter over the app-measurement service. That service takes user-property
// names of at most `maxPropertyNameLength` characters, so longer keys are cut;
// event and parameter names pass unchanged.
struct FirebaseAnalyticClient final : IAnalyticsService {
    static constexpr int liveMaxPropertyNameLength = 24;

    int maxPropertyNameLength = liveMaxPropertyNameLength;
    // The process's one measurement service unless a test hands in its own.
    MeasurementAnalytics* analytics = &MeasurementAnalytics::shared();

    FirebaseAnalyticClient() = default;
    FirebaseAnalyticClient(int maxLength, MeasurementAnalytics& service)
        : maxPropertyNameLength(maxLength), analytics(&service) {}

    void configure(std::string_view userId) override;
    void logEvent(std::string_view name, const std::optional<Json>& parameters) override;
    void setUserProperty(AnalyticsUserProperty property, const std::optional<std::string>& value) override;
    void setUserId(std::string_view userId) override;

    // The first maxPropertyNameLength characters of the key.
    std::string_view propertyName(AnalyticsUserProperty property) const;
};

} // namespace tw
