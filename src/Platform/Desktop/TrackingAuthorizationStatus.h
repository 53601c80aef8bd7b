#pragma once

#include <optional>
#include <string_view>

namespace tw {

enum class TrackingAuthorizationStatus { notDetermined, restricted, denied, authorized };

// "notDetermined", "restricted", "denied", "authorized": the stored form.
std::string_view rawValue(TrackingAuthorizationStatus status);
std::optional<TrackingAuthorizationStatus> trackingAuthorizationStatus(std::string_view raw);

} // namespace tw
