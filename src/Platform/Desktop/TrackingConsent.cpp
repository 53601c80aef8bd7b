#include "Platform/Desktop/TrackingConsent.h"

#include <cstdio>

namespace tw {

TrackingConsent::TrackingConsent(UserDefaults& defaults, Prompt prompt) : defaults_(defaults), prompt_(std::move(prompt)) {}

TrackingConsent& TrackingConsent::shared() {
    static TrackingConsent consent(UserDefaults::standard());
    return consent;
}

void TrackingConsent::setPrompt(Prompt prompt) {
    std::lock_guard lock(promptMutex_);
    prompt_ = std::move(prompt);
}

TrackingAuthorizationStatus TrackingConsent::trackingAuthorizationStatus() const {
    const auto stored = defaults_.string(userDefaultsKey);
    if (!stored) return TrackingAuthorizationStatus::notDetermined;
    return tw::trackingAuthorizationStatus(*stored).value_or(TrackingAuthorizationStatus::notDetermined);
}

TrackingAuthorizationStatus TrackingConsent::requestTrackingAuthorization() {
    std::lock_guard lock(promptMutex_);
    // Checked again under the lock: a question answered meanwhile is not put twice.
    if (const auto status = trackingAuthorizationStatus(); status != TrackingAuthorizationStatus::notDetermined)
        return status;
    if (!prompt_) return TrackingAuthorizationStatus::notDetermined;
    const TrackingAuthorizationStatus answer = prompt_();
    if (answer == TrackingAuthorizationStatus::notDetermined) return answer;
    // An answer that cannot be saved still holds for this run.
    if (auto saved = defaults_.setString(userDefaultsKey, rawValue(answer)); !saved)
        std::fprintf(stderr, "TrackingConsent: %s\n", saved.error().message.c_str());
    return answer;
}

} // namespace tw
