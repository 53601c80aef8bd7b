#pragma once

#include "Platform/Desktop/TrackingAuthorizationStatus.h"
#include "Platform/Foundation/UserDefaults.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace tw {

// The desktop's permission to track: a choice the user makes once, kept in the
// user defaults under "trackingAuthorizationStatus". The desktop has no system
// prompt for it, so the question is put by whatever prompt the app installs (a
// dialog); with none installed it cannot be put and the status stays not
// determined. Nor does the desktop have an advertising identifier: the one
// handed out is the all-zero identifier, what the phone gives when it has none
// to give, so no identifier that could follow the user is ever made up.
// Safe to use from any thread.
class TrackingConsent {
public:
    static constexpr std::string_view userDefaultsKey = "trackingAuthorizationStatus";
    static constexpr std::string_view zeroAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";

    // Asks the user and waits for the answer; not determined when it could not
    // ask. Called on the requesting thread: a prompt that needs the GUI thread
    // hands itself over to it.
    using Prompt = std::function<TrackingAuthorizationStatus()>;

    // `defaults` must outlive the value.
    explicit TrackingConsent(UserDefaults& defaults, Prompt prompt = {});

    // Over the standard user defaults, with no prompt until the app sets one.
    static TrackingConsent& shared();

    void setPrompt(Prompt prompt);

    // The stored choice; not determined when none (or an unknown one) is stored.
    TrackingAuthorizationStatus trackingAuthorizationStatus() const;
    // Asks only while the choice is not determined, one question at a time, and
    // stores a settled answer. Returns the status after asking.
    TrackingAuthorizationStatus requestTrackingAuthorization();

    std::string advertisingIdentifier() const { return std::string(zeroAdvertisingIdentifier); }

private:
    UserDefaults& defaults_;
    mutable std::mutex promptMutex_;
    Prompt prompt_;
};

} // namespace tw
