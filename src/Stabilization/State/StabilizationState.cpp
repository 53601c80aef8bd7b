/*
 * Stores the stabilisation choices as JSON and reads them back leniently: once the input is known
 * to be an object, no bad member makes the read fail, and each falls back on its own.
 */
#include "Stabilization/State/StabilizationState.h"

#include "Platform/Foundation/Json.h"

namespace tw {

namespace {

// The fallback differs from the `off` a new state starts with: an object stored without a strength
// reads back with stabilisation chosen.
StabilizationStrength readStrength(const Json& object) {
    const auto it = object.find("strength");
    if (it == object.end() || !it->is_string()) return StabilizationStrength::recommended;
    return stabilizationStrengthFromRawValue(it->get_ref<const std::string&>())
        .value_or(StabilizationStrength::recommended);
}

// Analyses of older generations measured motion differently; they are made again.
SharedStabilizationAnalysis readCurrentAnalysis(const Json& object) {
    const auto it = object.find("analysis");
    if (it == object.end() || it->is_null()) return nullptr;
    auto analysis = StabilizationAnalysis::fromJson(*it);
    // With the current generation at 6, a stored 5 is dropped while 6 and 7 are kept. The parse
    // error is dropped as well, leaving a state without an analysis.
    if (!analysis || (*analysis)->frameTiming() < StabilizationAnalysis::kCurrentFrameTiming) return nullptr;
    return *analysis;
}

} // namespace

Json StabilizationState::toJson() const {
    Json object = Json::object();
    object["strength"] = std::string(rawValue(strength));
    if (analysis) object["analysis"] = analysis->toJson();
    if (lockCamera) object["lockCamera"] = true;
    return object;
}

json::Result<StabilizationState> StabilizationState::fromJson(const Json& object) {
    if (auto checked = json::asObject(object); !checked) return std::unexpected(checked.error());
    const auto lock = object.find("lockCamera");
    StabilizationState state;
    state.strength = readStrength(object);
    state.analysis = readCurrentAnalysis(object);
    // The type is tested before the read because get<bool> throws on another type; a stored 1 or
    // "true" reads as false.
    state.lockCamera = lock != object.end() && lock->is_boolean() && lock->get<bool>();
    return state;
}

} // namespace tw
