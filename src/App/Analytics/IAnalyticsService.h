#pragma once

#include "App/Analytics/AnalyticsUserProperty.h"
#include "Platform/Foundation/JsonFwd.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// One analytics back end, reached only through AnalyticsAggregator. Calls
// return nothing and cannot fail: queueing and keeping records is the
// service's business. Implementations are safe to call from any thread.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    // Starts the service for this install under the identifier.
    virtual void configure(std::string_view userId) = 0;
    // `parameters`, when present, is an object of parameter name to value.
    virtual void logEvent(std::string_view name, const std::optional<Json>& parameters) = 0;
    virtual void setUserProperty(AnalyticsUserProperty property, const std::optional<std::string>& value) = 0;
    virtual void setUserId(std::string_view userId) = 0;
};

} // namespace tw
