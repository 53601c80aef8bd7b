/*
 * Turns an analysis into a keyed JSON object and rebuilds one from it. Reading goes in a fixed
 * order: the required members, where the first failure ends the read with an error; the optional
 * ones, whose bad values fall back to defaults; the checks across the arrays; and last make(). The
 * optional tracks are measured against the number of frame times, so the times have to be in place
 * before them. Both directions work on one Fields value and keep no state between calls.
 */
#include "Stabilization/State/PackedFloats.h"
#include "Platform/Foundation/Json.h"
#include "Stabilization/State/StabilizationAnalysis.h"

#include "Platform/Foundation/JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace tw {

namespace {

constexpr double kLensK1Minimum = -1.5;
constexpr double kLensK1Maximum = 0.5;

// Puts the member's key before the message of a failed read and keeps the error code; a success
// passes through untouched.
template <typename T>
json::Result<T> underKey(json::Result<T> result, std::string_view key) {
    if (result) return result;
    return std::unexpected(
        JsonError::make(result.error().code, "\"" + std::string(key) + "\": " + result.error().message));
}

// The error for an absent member is handed on as json::member made it; only an error from `read`
// gets the key put before it.
template <typename Read>
auto readRequired(const Json& object, std::string_view key, Read read) -> decltype(read(object)) {
    auto slot = json::member(object, key);
    if (!slot) return std::unexpected(slot.error());
    return underKey(read(**slot), key);
}

// An optional member read with `read`; absent, null or unreadable gives nothing.
template <typename Read>
auto readLenient(const Json& object, std::string_view key, Read read)
    -> std::optional<typename decltype(read(object))::value_type> {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    auto value = read(*it);
    if (!value) return std::nullopt;
    return std::move(*value);
}

std::vector<std::int64_t> readCuts(const Json& object) {
    auto cuts = readLenient(object, "cuts", [](const Json& v) { return json::asArrayOf<std::int64_t>(v, json::asInt64); })
                    .value_or(std::vector<std::int64_t>{});
    // A shot cannot start before frame 1, so smaller entries are dropped one by one: [0, 5, -2, 9]
    // becomes [5, 9]. Order, duplicates and entries past the last frame are left as they came.
    std::erase_if(cuts, [](std::int64_t cut) { return cut < 1; });
    return cuts;
}

// A coefficient outside the closed range reads as 0, no lens, and is not pulled to the nearer end:
// -1.6 gives 0, not -1.5.
double readLensK1(const Json& object) {
    const double k1 = readLenient(object, "lensK1", json::asDouble).value_or(0.0);
    return std::isfinite(k1) && k1 >= kLensK1Minimum && k1 <= kLensK1Maximum ? k1 : 0.0;
}

// Kept only when it has one finite value per frame.
std::vector<float> readOptionalTrack(const Json& object, std::string_view key, std::size_t frames) {
    auto values = readLenient(object, key, packed::asFloats).value_or(std::vector<float>{});
    const bool usable =
        values.size() == frames && std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    return usable ? values : std::vector<float>{};
}

// One dropped track takes the other two with it, which keeps a triple either empty or complete: if
// driftY does not read, good driftX and driftAngle are cleared too. Tracks that are not empty
// already have the frame count here, so testing for emptiness is enough.
void emptyTogetherUnlessAll(std::vector<float>& a, std::vector<float>& b, std::vector<float>& c) {
    if (!a.empty() && !b.empty() && !c.empty()) return;
    a.clear();
    b.clear();
    c.clear();
}

// False for an empty track and for one of zeros of either sign; a NaN counts as non-zero.
bool anyNonZero(const std::vector<float>& values) {
    return std::any_of(values.begin(), values.end(), [](float v) { return v != 0.0f; });
}

// On failure `f` may be left partly filled: a bad "dy" is found after the id, aspect, times and
// "dx" are stored. The caller then throws the fields away.
json::Result<void> readRequiredFields(const Json& object, StabilizationAnalysis::Fields& f) {
    auto id = json::readUUID(object, "id");
    if (!id) return std::unexpected(id.error());
    auto aspect = json::readDouble(object, "aspect");
    if (!aspect) return std::unexpected(aspect.error());
    auto times = readRequired(object, "times", packed::asDoubles);
    if (!times) return std::unexpected(times.error());
    f.id = *id;
    f.aspect = *aspect;
    f.times = std::move(*times);
    // The pairs hold pointers into `f`, so each decoded track is moved straight into its own
    // field.
    for (auto [key, into] : {std::pair{"dx", &f.dx}, std::pair{"dy", &f.dy}, std::pair{"dAngle", &f.dAngle}}) {
        auto track = readRequired(object, key, packed::asFloats);
        if (!track) return std::unexpected(track.error());
        *into = std::move(*track);
    }
    return {};
}

void readOptionalFields(const Json& object, StabilizationAnalysis::Fields& f) {
    f.lensK1 = readLensK1(object);
    f.cuts = readCuts(object);
    // An absent generation reads as 0, not as the default in Fields. An analysis stored without
    // one therefore counts as older than the present generation and StabilizationState drops it.
    f.frameTiming = readLenient(object, "frameTiming", json::asInt64).value_or(0);
    const std::size_t n = f.times.size();
    f.driftX = readOptionalTrack(object, "driftX", n);
    f.driftY = readOptionalTrack(object, "driftY", n);
    f.driftAngle = readOptionalTrack(object, "driftAngle", n);
    f.dZoom = readOptionalTrack(object, "dZoom", n);
    f.dStretch = readOptionalTrack(object, "dStretch", n);
    f.dShear = readOptionalTrack(object, "dShear", n);
    emptyTogetherUnlessAll(f.driftX, f.driftY, f.driftAngle);
    emptyTogetherUnlessAll(f.dZoom, f.dStretch, f.dShear);
}

// Four empty arrays agree, so an analysis without frames passes. make() stops the program on
// arrays that disagree, so stored data has to be turned away here first.
bool requiredArraysAgree(const StabilizationAnalysis::Fields& f) {
    const std::size_t n = f.times.size();
    return std::isfinite(f.aspect) && f.aspect > 0 && f.dx.size() == n && f.dy.size() == n && f.dAngle.size() == n;
}

// Frame times are looked up by bisection, so times out of order (or not
// numbers) would leave frames that no time finds.
bool timesAscend(const std::vector<double>& times) {
    // The finite test comes first because a NaN breaks the ordering is_sorted relies on. Equal
    // neighbours pass: 0, 0.5, 0.5 is accepted and 0, 0.5, 0.4 is not.
    return std::all_of(times.begin(), times.end(), [](double t) { return std::isfinite(t); }) &&
           std::is_sorted(times.begin(), times.end());
}

} // namespace

Json StabilizationAnalysis::toJson() const {
    const Fields& f = fields_;
    Json object = Json::object();
    object["id"] = json::fromUUID(f.id);
    object["aspect"] = f.aspect;
    object["times"] = packed::encode(f.times);
    object["dx"] = packed::encode(f.dx);
    object["dy"] = packed::encode(f.dy);
    object["dAngle"] = packed::encode(f.dAngle);
    object["lensK1"] = f.lensK1;
    object["cuts"] = f.cuts;
    object["frameTiming"] = f.frameTiming;
    // driftX answers for its triple, since the three are empty or full together. Drift that is all
    // zeros is still written.
    if (!f.driftX.empty()) {
        object["driftX"] = packed::encode(f.driftX);
        object["driftY"] = packed::encode(f.driftY);
        object["driftAngle"] = packed::encode(f.driftAngle);
    }
    // Unlike drift, a triple of zeros is left out and reads back as empty. One non-zero value in
    // one track writes all three, because reading clears an incomplete triple.
    if (anyNonZero(f.dZoom) || anyNonZero(f.dStretch) || anyNonZero(f.dShear)) {
        object["dZoom"] = packed::encode(f.dZoom);
        object["dStretch"] = packed::encode(f.dStretch);
        object["dShear"] = packed::encode(f.dShear);
    }
    return object;
}

json::Result<std::shared_ptr<const StabilizationAnalysis>> StabilizationAnalysis::fromJson(const Json& object) {
    if (auto checked = json::asObject(object); !checked) return std::unexpected(checked.error());
    Fields fields;
    if (auto read = readRequiredFields(object, fields); !read) return std::unexpected(read.error());
    readOptionalFields(object, fields);
    if (!requiredArraysAgree(fields))
        return std::unexpected(JsonError::make(JsonErrorCode::invalidValue, "Stabilization arrays disagree"));
    if (!timesAscend(fields.times))
        return std::unexpected(JsonError::make(JsonErrorCode::invalidValue, "Stabilization frame times do not ascend"));
    return make(std::move(fields));
}

} // namespace tw
