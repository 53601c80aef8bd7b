#pragma once

#include "Common/Utils/IDFA/ATTrackingRequestManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace tw {

// What features ask for the advertising identifier through. `getIDFA` blocks
// until the tracking permission is settled (call it from an effect body, with
// the effect's stop token): the identifier when tracking is allowed, none
// otherwise or when stopped first. The desktop has no advertising identifier,
// so "allowed" gives the all-zero identifier (see TrackingConsent).
struct IDFAClient {
    std::function<std::optional<std::string>(std::stop_token)> getIDFA;

    // Over the shared stored choice and the default centre's activation notifications.
    static IDFAClient live();
    // The manager and the consent must outlive the client.
    static IDFAClient over(const ATTrackingRequestManager& manager, const TrackingConsent& consent);
};

// The `idfaClient` dependency: the live client everywhere, tests and previews
// included, since asking has no effect outside the stored choice.
struct IDFAClientKey {
    using Value = IDFAClient;
    static constexpr std::string_view name = "idfaClient";
    static Value liveValue() { return IDFAClient::live(); }
    static Value testValue() { return IDFAClient::live(); }
    static Value previewValue() { return IDFAClient::live(); }
};

} // namespace tw
