/*
 * Builds, tests and combines half-open spans kept as a start and a duration. The end is worked out
 * anew as start + duration on each use, so it follows MediaTime's rules for epochs, rounding and
 * infinities. Intersection and union pick their bounds with compare() and turn them back into a
 * duration through fromStartEnd.
 */
#include "Platform/Foundation/MediaTimeRange.h"

#include <ostream>

namespace tw {

// Only the epoch is checked here. From 5/1 to 3/1, fromStartEnd stores a duration of -2/1, which
// isValid later rejects.
MediaTimeRange MediaTimeRange::make(MediaTime start, MediaTime duration) {
    if (duration.epoch != 0) return invalid;
    return MediaTimeRange{start, duration};
}

MediaTimeRange MediaTimeRange::fromStartEnd(MediaTime start, MediaTime end) { return make(start, end - start); }

bool MediaTimeRange::isValid() const {
    if (!start.isValid() || !duration.isValid() || duration.epoch != 0) return false;
    if (duration.isNegativeInfinity()) return false;
    return !duration.isNumeric() || duration.value >= 0;
}

bool MediaTimeRange::isEmpty() const { return isValid() && duration == MediaTime::zero; }

bool MediaTimeRange::isIndefinite() const { return isValid() && (start.isIndefinite() || duration.isIndefinite()); }

bool MediaTimeRange::containsTime(const MediaTime& time) const {
    if (!isValid() || !time.isValid()) return false;
    return MediaTime::compare(time, start) >= 0 && MediaTime::compare(time, end()) < 0;
}

bool MediaTimeRange::containsTimeRange(const MediaTimeRange& other) const {
    if (!isValid() || !other.isValid()) return false;
    return MediaTime::compare(other.start, start) >= 0 && MediaTime::compare(other.end(), end()) <= 0;
}

MediaTimeRange MediaTimeRange::intersection(const MediaTimeRange& other) const {
    if (!isValid() || !other.isValid()) return invalid;
    const MediaTime lo = MediaTime::maximum(start, other.start);
    const MediaTime hi = MediaTime::minimum(end(), other.end());
    // Must come before fromStartEnd, which would give disjoint ranges a negative duration. [0, 2)
    // and [2, 5) have lo = hi = 2 and give zero.
    if (MediaTime::compare(hi, lo) <= 0) return zero;
    return fromStartEnd(lo, hi);
}

MediaTimeRange MediaTimeRange::unionWith(const MediaTimeRange& other) const {
    if (!isValid() || !other.isValid()) return invalid;
    return fromStartEnd(MediaTime::minimum(start, other.start), MediaTime::maximum(end(), other.end()));
}

std::string MediaTimeRange::description() const {
    return "{" + start.description() + ", " + duration.description() + "}";
}

std::ostream& operator<<(std::ostream& out, const MediaTimeRange& r) { return out << r.description(); }

} // namespace tw
