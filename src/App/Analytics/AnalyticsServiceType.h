#pragma once

#include <array>

namespace tw {

// The analytics back ends an event can go to.
enum class AnalyticsServiceType { firebase, amplitude };

inline constexpr std::array<AnalyticsServiceType, 2> allAnalyticsServiceTypes{AnalyticsServiceType::firebase,
                                                                              AnalyticsServiceType::amplitude};

} // namespace tw
