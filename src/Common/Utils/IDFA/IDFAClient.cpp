#include "Common/Utils/IDFA/IDFAClient.h"

#include "Platform/Desktop/ApplicationActivation.h"

namespace tw {

IDFAClient IDFAClient::over(const ATTrackingRequestManager& manager, const TrackingConsent& consent) {
    return {[&manager, &consent](std::stop_token stop) -> std::optional<std::string> {
        if (manager.requestAuthorization(std::move(stop)) != TrackingAuthorizationStatus::authorized) return std::nullopt;
        return consent.advertisingIdentifier();
    }};
}

IDFAClient IDFAClient::live() {
    static const ATTrackingRequestManager manager(TrackingConsent::shared(), NotificationCenter::defaultCenter());
    return {[](std::stop_token stop) {
        // Activations are watched from the first request on; before the
        // application object exists there is nothing to watch yet.
        observeApplicationActivation();
        return over(manager, TrackingConsent::shared()).getIDFA(std::move(stop));
    }};
}

} // namespace tw
