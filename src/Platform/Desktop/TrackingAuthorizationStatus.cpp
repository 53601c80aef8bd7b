#include "Platform/Desktop/TrackingAuthorizationStatus.h"

#include <array>

namespace tw {

namespace {

constexpr std::array<TrackingAuthorizationStatus, 4> allStatuses{
    TrackingAuthorizationStatus::notDetermined, TrackingAuthorizationStatus::restricted,
    TrackingAuthorizationStatus::denied, TrackingAuthorizationStatus::authorized};

} // namespace

std::string_view rawValue(TrackingAuthorizationStatus status) {
    switch (status) {
    case TrackingAuthorizationStatus::notDetermined: return "notDetermined";
    case TrackingAuthorizationStatus::restricted: return "restricted";
    case TrackingAuthorizationStatus::denied: return "denied";
    case TrackingAuthorizationStatus::authorized: return "authorized";
    }
    return "notDetermined";
}

std::optional<TrackingAuthorizationStatus> trackingAuthorizationStatus(std::string_view raw) {
    for (const auto status : allStatuses)
        if (rawValue(status) == raw) return status;
    return std::nullopt;
}

} // namespace tw
