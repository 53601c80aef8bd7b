#pragma once

#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"
#include "Stabilization/State/StabilizationAnalysis.h"
#include "Stabilization/State/StabilizationStrength.h"

namespace tw {

// A project's stabilisation: the chosen strength, the clip's analysis when one
// is current, and whether the camera is held still instead of smoothed.
struct StabilizationState {
    StabilizationStrength strength = StabilizationStrength::off;
    SharedStabilizationAnalysis analysis;
    bool lockCamera = false;

    // Off, no analysis, camera not locked: what a project starts with.
    bool isNeutral() const { return strength == StabilizationStrength::off && !analysis && !lockCamera; }
    // Stabilisation will change the picture: a strength and an analysis.
    bool isActive() const { return strength != StabilizationStrength::off && analysis != nullptr; }
    // Below maximum only a locked camera gives a usable path.
    bool canApply() const {
        return isActive() && (strength == StabilizationStrength::maximum || lockCamera);
    }

    // {"strength", "analysis" when present, "lockCamera": true when set}.
    Json toJson() const;
    // Fails only when `object` is not an object. A missing or unknown strength
    // reads as recommended; an analysis that does not read, or was made by an
    // older generation, is dropped; a malformed lockCamera reads as false.
    static json::Result<StabilizationState> fromJson(const Json& object);

    friend bool operator==(const StabilizationState& a, const StabilizationState& b) {
        const bool sameAnalysis = a.analysis == b.analysis || (a.analysis && b.analysis && *a.analysis == *b.analysis);
        return a.strength == b.strength && sameAnalysis && a.lockCamera == b.lockCamera;
    }
};

} // namespace tw
