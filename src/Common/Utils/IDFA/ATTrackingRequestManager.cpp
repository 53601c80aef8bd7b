#include "Common/Utils/IDFA/ATTrackingRequestManager.h"

#include "Platform/Desktop/ApplicationActivation.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tw {

namespace {

struct Activations {
    std::mutex mutex;
    std::condition_variable_any changed;
    int count = 0;
};

bool isSettled(TrackingAuthorizationStatus status) { return status != TrackingAuthorizationStatus::notDetermined; }

} // namespace

ATTrackingRequestManager::ATTrackingRequestManager(TrackingConsent& consent, NotificationCenter& center)
    : consent_(consent), center_(center) {}

TrackingAuthorizationStatus ATTrackingRequestManager::requestAuthorization(std::stop_token stop) const {
    if (const auto status = consent_.trackingAuthorizationStatus(); isSettled(status)) return status;

    // Listening before the first question, so an activation while it is on
    // screen is not missed. The observer only counts: the question is put
    // again on this thread, never on the poster's.
    auto activations = std::make_shared<Activations>();
    const auto observation = center_.addObserver(std::string(applicationDidBecomeActiveNotification), [activations] {
        {
            std::lock_guard lock(activations->mutex);
            ++activations->count;
        }
        activations->changed.notify_all();
    });

    if (const auto status = consent_.requestTrackingAuthorization(); isSettled(status)) return status;
    int seen = 0;
    while (true) {
        {
            std::unique_lock lock(activations->mutex);
            if (!activations->changed.wait(lock, stop, [&] { return activations->count > seen; }))
                return TrackingAuthorizationStatus::notDetermined;
            seen = activations->count;
        }
        if (const auto status = consent_.requestTrackingAuthorization(); isSettled(status)) return status;
    }
}

} // namespace tw
