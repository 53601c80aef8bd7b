#pragma once

#include "Platform/Foundation/MediaTime.h"

#include <iosfwd>
#include <string>

namespace tw {

// A half-open span [start, start + duration) of media time.
struct MediaTimeRange {
    MediaTime start;
    MediaTime duration;

    static const MediaTimeRange zero;
    static const MediaTimeRange invalid;

    // A duration must be of epoch 0; any other gives an invalid range.
    static MediaTimeRange make(MediaTime start, MediaTime duration);
    // duration = end - start; an end before the start gives an invalid range.
    static MediaTimeRange fromStartEnd(MediaTime start, MediaTime end);

    // Start and duration valid, duration of epoch 0 and not negative (a
    // negative infinity counts as negative).
    bool isValid() const;
    // Valid with a zero duration.
    bool isEmpty() const;
    // Valid with an indefinite start or duration.
    bool isIndefinite() const;

    MediaTime end() const { return start + duration; }

    // start <= time < end; never for an invalid range or time.
    bool containsTime(const MediaTime& time) const;
    // other.start >= start and other.end <= end, both ranges valid.
    bool containsTimeRange(const MediaTimeRange& other) const;
    // The largest range inside both; ranges that do not overlap (touching
    // ends included) give the zero range; an invalid operand gives invalid.
    MediaTimeRange intersection(const MediaTimeRange& other) const;
    // The smallest range covering both, the gap between them included.
    MediaTimeRange unionWith(const MediaTimeRange& other) const;

    // Equal starts and equal durations, each compared as instants.
    friend bool operator==(const MediaTimeRange& a, const MediaTimeRange& b) {
        return a.start == b.start && a.duration == b.duration;
    }

    std::string description() const;
    friend std::ostream& operator<<(std::ostream& out, const MediaTimeRange& r);
};

inline constexpr MediaTimeRange MediaTimeRange::zero{MediaTime::zero, MediaTime::zero};
inline constexpr MediaTimeRange MediaTimeRange::invalid{MediaTime::invalid, MediaTime::invalid};

} // namespace tw
