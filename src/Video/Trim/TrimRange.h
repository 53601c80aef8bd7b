#pragma once

#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace tw {

// The kept part of a video, from `start` to `end` on the clip's timeline.
struct TrimRange {
    MediaTime start;
    MediaTime end;

    // Shorter spans are no trim at all.
    static constexpr MediaTime minimumLength = MediaTime::make(1, 1);

    // Timescale a stored time gets when its document names none.
    static constexpr std::int32_t kDefaultTimescale = 600;

    // {"startValue", "startTimescale", "endValue", "endTimescale"}, all four
    // always. Flags and epoch are not kept.
    Json toJson() const;
    // Every key may be missing (value 0, timescale 600); a timescale below 1
    // reads as 1; each time comes back valid, in epoch 0. A key holding the
    // wrong type, a fraction or a number outside its integer width fails,
    // naming the key.
    static json::Result<TrimRange> fromJson(const Json& object);

    // From `start` to `end`; invalid when `end` is before `start`.
    MediaTimeRange timeRange() const { return MediaTimeRange::fromStartEnd(start, end); }

    // This trim clamped into a clip of `duration`, or none when it keeps
    // nothing worth a trim: a time or the duration that is not numeric, a
    // duration of zero or less, less than `minimumLength` left after clamping,
    // or the whole clip.
    std::optional<TrimRange> normalized(const MediaTime& duration) const;

    // By instant: 1/2 equals 300/600.
    friend bool operator==(const TrimRange& a, const TrimRange& b) { return a.start == b.start && a.end == b.end; }

    // "300/600...900/600"
    std::string description() const;
    friend std::ostream& operator<<(std::ostream& out, const TrimRange& trim);
};

} // namespace tw
