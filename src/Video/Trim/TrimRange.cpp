/*
 * Cleans up a trim against a clip's duration and converts it to and from JSON as value and
 * timescale pairs. Reading checks only the form of the numbers; whether the trim makes sense for a
 * clip is decided by normalized.
 */
#include "Video/Trim/TrimRange.h"

#include "Platform/Foundation/Json.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace tw {

namespace {

// Reads one time from two keys sharing a prefix, such as "startValue" and "startTimescale". With a
// value of 900 and no timescale it yields 900/600, which is 1.5 seconds.
json::Result<MediaTime> readTime(const Json& object, const std::string& prefix) {
    auto value = json::readOptionalInt64(object, prefix + "Value");
    if (!value) return std::unexpected(value.error());
    auto timescale = json::readOptionalInt32(object, prefix + "Timescale");
    if (!timescale) return std::unexpected(timescale.error());
    return MediaTime::make(value->value_or(0), std::max(timescale->value_or(TrimRange::kDefaultTimescale), 1));
}

MediaTime clamped(const MediaTime& time, const MediaTime& duration) {
    return MediaTime::minimum(MediaTime::maximum(time, MediaTime::zero), duration);
}

} // namespace

std::optional<TrimRange> TrimRange::normalized(const MediaTime& duration) const {
    if (!start.isNumeric() || !end.isNumeric() || !duration.isNumeric()) return std::nullopt;
    if (duration <= MediaTime::zero) return std::nullopt;
    // Clamping comes before the length test, so only the part inside the clip counts: in a 10
    // second clip, 9.5...12 becomes 9.5...10 and is rejected as shorter than a second.
    const TrimRange kept{clamped(start, duration), clamped(end, duration)};
    if (kept.end - kept.start < minimumLength) return std::nullopt;
    // -2...12 in a 10 second clip clamps to 0...10, which removes nothing and so counts as no
    // trim.
    if (kept.start <= MediaTime::zero && kept.end >= duration) return std::nullopt;
    return kept;
}

std::string TrimRange::description() const { return start.description() + "..." + end.description(); }

std::ostream& operator<<(std::ostream& out, const TrimRange& trim) { return out << trim.description(); }

Json TrimRange::toJson() const {
    Json object = Json::object();
    object["startValue"] = start.value;
    object["startTimescale"] = start.timescale;
    object["endValue"] = end.value;
    object["endTimescale"] = end.timescale;
    return object;
}

json::Result<TrimRange> TrimRange::fromJson(const Json& object) {
    if (auto checked = json::asObject(object); !checked) return std::unexpected(checked.error());
    auto startTime = readTime(object, "start");
    if (!startTime) return std::unexpected(startTime.error());
    auto endTime = readTime(object, "end");
    if (!endTime) return std::unexpected(endTime.error());
    return TrimRange{*startTime, *endTime};
}

} // namespace tw
