/*
 * Feeds pairs of members, in a fixed order, to a Differ that keeps the first mismatching name and
 * ignores the rest, so the order of calls decides what is reported when several members differ.
 * The helpers for analyses and curves return a path of their own, which the caller prefixes with
 * its member's name. Arguments are evaluated even after a mismatch, so a nested comparison may
 * still run and have its result dropped.
 */
#include "Persistence/Records/RecordComparison.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace tw {

namespace {

// Collects the first difference; later checks are skipped once one is found.
class Differ {
public:
    template <typename T>
    Differ& field(const char* name, const T& a, const T& b) {
        // Relies on == alone, so a value unequal to itself, such as a floating-point NaN, is
        // reported as a difference.
        if (!found_ && !(a == b)) found_ = name;
        return *this;
    }

    template <typename T>
    Differ& list(const char* name, const std::vector<T>& a, const std::vector<T>& b) {
        if (found_) return *this;
        // Sizes go first because the loop indexes b by a's length. Lists of 3 and 4 masks give
        // "masks.size"; equal sizes that part at the second element give "masks[1]".
        if (a.size() != b.size()) {
            found_ = std::string(name) + ".size";
            return *this;
        }
        for (std::size_t i = 0; i < a.size() && !found_; ++i)
            if (!(a[i] == b[i])) found_ = std::string(name) + "[" + std::to_string(i) + "]";
        return *this;
    }

    // Bitwise for floating-point arrays, so NaN payloads and -0 count too.
    template <typename T>
    Differ& bits(const char* name, const std::vector<T>& a, const std::vector<T>& b) {
        if (found_) return *this;
        // The empty check keeps memcmp from receiving the null pointer that data() may return for
        // an empty vector.
        if (a.size() != b.size() || (!a.empty() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) != 0))
            found_ = name;
        return *this;
    }

    // An empty inner result means the nested values agree; "dx" under "analysis" becomes
    // "analysis.dx".
    Differ& nested(const char* name, const std::optional<std::string>& inner) {
        if (!found_ && inner) found_ = std::string(name) + "." + *inner;
        return *this;
    }

    // Tells whether no difference has been found so far, not whether this check passed: after an
    // earlier mismatch it returns false even when equal is true.
    bool same(bool equal, const char* name) {
        if (!found_ && !equal) found_ = name;
        return !found_;
    }

    std::optional<std::string> result() const { return found_; }

private:
    // Set at most once; empty means everything checked so far agrees.
    std::optional<std::string> found_;
};

std::optional<std::string> analysisDifference(const StabilizationAnalysis& a, const StabilizationAnalysis& b) {
    const auto& x = a.fields();
    const auto& y = b.fields();
    Differ d;
    d.field("id", x.id, y.id);
    // Compares the object's raw bytes, as bits() does for arrays; lensK1 below is treated the same
    // way.
    d.same(std::memcmp(&x.aspect, &y.aspect, sizeof x.aspect) == 0, "aspect");
    d.bits("times", x.times, y.times).bits("dx", x.dx, y.dx).bits("dy", x.dy, y.dy).bits("dAngle", x.dAngle, y.dAngle);
    d.same(std::memcmp(&x.lensK1, &y.lensK1, sizeof x.lensK1) == 0, "lensK1");
    d.list("cuts", x.cuts, y.cuts).field("frameTiming", x.frameTiming, y.frameTiming);
    d.bits("driftX", x.driftX, y.driftX).bits("driftY", x.driftY, y.driftY).bits("driftAngle", x.driftAngle, y.driftAngle);
    d.bits("dZoom", x.dZoom, y.dZoom).bits("dStretch", x.dStretch, y.dStretch).bits("dShear", x.dShear, y.dShear);
    return d.result();
}

std::optional<std::string> curvesDifference(const CurvePointsByChannel& a, const CurvePointsByChannel& b) {
    // This call alone decides equality; the loop below just looks for a channel to name.
    if (curvePointsByChannelEqual(a, b)) return std::nullopt;
    for (CurveChannel channel : allCurveChannels()) {
        const auto ia = a.find(channel);
        const auto ib = b.find(channel);
        const bool bothAbsent = ia == a.end() && ib == b.end();
        if (bothAbsent) continue;
        // A channel present on one side only counts as different, and testing for that first keeps
        // end iterators from being dereferenced.
        if (ia == a.end() || ib == b.end() || !(ia->second == ib->second)) return std::string(rawValue(channel));
    }
    // No single channel stood out, yet the sets are unequal, so a general name is returned rather
    // than a false match.
    return std::string("channels");
}

} // namespace

std::optional<std::string> firstDifference(const StabilizationState& a, const StabilizationState& b) {
    Differ d;
    d.field("strength", a.strength, b.strength).field("lockCamera", a.lockCamera, b.lockCamera);
    // Two null analyses pass same(), so both pointers are still tested before being dereferenced.
    // One null and one set gives "analysis".
    if (d.same((a.analysis == nullptr) == (b.analysis == nullptr), "analysis") && a.analysis && b.analysis)
        d.nested("analysis", analysisDifference(*a.analysis, *b.analysis));
    return d.result();
}

std::optional<std::string> firstDifference(const ProjectData& a, const ProjectData& b) {
    Differ d;
    d.field("id", a.id, b.id).field("type", a.type, b.type).field("baseLog", a.baseLog, b.baseLog);
    d.list("editCollection", a.editCollection, b.editCollection);
    d.field("filterDataName", a.filterDataName, b.filterDataName);
    d.field("filterIntensity", a.filterIntensity, b.filterIntensity);
    d.field("appliedPresetId", a.appliedPresetId, b.appliedPresetId);
    d.field("previewImage", a.previewImage, b.previewImage).field("originalImage", a.originalImage, b.originalImage);
    d.field("resizedImage", a.resizedImage, b.resizedImage).field("videoDuration", a.videoDuration, b.videoDuration);
    d.field("creationDate", a.creationDate, b.creationDate).field("editDate", a.editDate, b.editDate);
    d.field("dataSize", a.dataSize, b.dataSize);
    d.nested("curves", curvesDifference(a.curves, b.curves));
    d.field("hslAdjustments", a.hslAdjustments, b.hslAdjustments).field("colorWheels", a.colorWheels, b.colorWheels);
    d.list("masks", a.masks, b.masks).field("crop", a.crop, b.crop);
    d.field("trim", a.trim, b.trim);
    // With one trim absent, the line above has already recorded a difference; this guard keeps the
    // dereferences valid.
    if (a.trim && b.trim) {
        // Trims are equal by instant; a change of timescale is a change of record.
        d.same(a.trim->start.timescale == b.trim->start.timescale && a.trim->end.timescale == b.trim->end.timescale,
               "trim.timescale");
    }
    // Uses the StabilizationState overload, whose "analysis.dx" becomes
    // "stabilization.analysis.dx".
    d.nested("stabilization", firstDifference(a.stabilization, b.stabilization));
    return d.result();
}

std::optional<std::string> firstDifference(const PresetData& a, const PresetData& b) {
    Differ d;
    d.field("id", a.id, b.id).field("name", a.name, b.name).field("filterName", a.filterName, b.filterName);
    d.field("filterIntensity", a.filterIntensity, b.filterIntensity);
    d.list("editCollection", a.editCollection, b.editCollection).field("thumbnail", a.thumbnail, b.thumbnail);
    d.field("createdAt", a.createdAt, b.createdAt);
    // A curve mismatch reads as "curves." followed by the channel's raw value.
    d.nested("curves", curvesDifference(a.curves, b.curves));
    d.field("hsl", a.hsl, b.hsl).field("colorWheels", a.colorWheels, b.colorWheels);
    return d.result();
}

} // namespace tw
