#pragma once

#include "Platform/Desktop/NotificationCenter.h"
#include "Platform/Desktop/TrackingConsent.h"

#include <stop_token>

namespace tw {

// Obtains a settled tracking permission. A request that comes back undecided
// (the question could not be put, say because the app was not in front) is
// repeated each time the application becomes active, until an answer settles.
class ATTrackingRequestManager {
public:
    // Both must outlive the manager.
    ATTrackingRequestManager(TrackingConsent& consent, NotificationCenter& center);

    // Blocks until the status is settled, prompting when it is not determined.
    // The wait has no end of its own: when `stop` is requested meanwhile it
    // gives up and answers not determined.
    TrackingAuthorizationStatus requestAuthorization(std::stop_token stop = {}) const;

private:
    TrackingConsent& consent_;
    NotificationCenter& center_;
};

} // namespace tw
