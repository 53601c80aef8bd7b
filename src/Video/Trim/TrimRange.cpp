#include "Video/Trim/TrimRange.h"

#include <algorithm>
#include <string>

namespace tw {

namespace {

json::Result<MediaTime> readTime(const Json& object, const std::string& prefix) {
    auto value = json::readOptionalInt64(object, prefix + "Value");
    if (!value) return std::unexpected(value.error());
    auto timescale = json::readOptionalInt32(object, prefix + "Timescale");
    if (!timescale) return std::unexpected(timescale.error());
    return MediaTime::make(value->value_or(0), std::max(timescale->value_or(TrimRange::kDefaultTimescale), 1));
}

} // namespace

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
