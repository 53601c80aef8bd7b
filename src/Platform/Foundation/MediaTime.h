#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace tw {

// A point or span of media time: value / timescale seconds, exact, with flags
// for the non-numeric times and an epoch that separates otherwise identical
// timelines (a looping playback counts its passes with it).
//
// Comparison and equality are by instant, whatever the timescales (1/2 equals
// 300/600). All values are totally ordered, so they can key sorted containers:
//
//     -infinity  <  every numeric time  <  indefinite  <  +infinity  <  invalid
//
// Invalid times equal each other; each non-numeric kind equals itself whatever
// its value and timescale fields hold. Among numeric times a larger epoch is
// always later.
//
// Arithmetic is exact in 128-bit intermediates. A sum of two timescales uses
// their least common multiple; when that exceeds maxTimescale the result is
// rounded (half away from zero) to maxTimescale. When a result value overflows
// 64 bits the timescale is halved until it fits, and past a timescale of 1 the
// result becomes +/-infinity. Any rounding sets hasBeenRounded, which also
// propagates from the operands.
struct MediaTime {
    struct Flag {
        static constexpr std::uint32_t valid = 1u << 0;
        static constexpr std::uint32_t hasBeenRounded = 1u << 1;
        static constexpr std::uint32_t positiveInfinity = 1u << 2;
        static constexpr std::uint32_t negativeInfinity = 1u << 3;
        static constexpr std::uint32_t indefinite = 1u << 4;
        static constexpr std::uint32_t impliedValueMask = positiveInfinity | negativeInfinity | indefinite;
    };

    enum class RoundingMethod {
        roundHalfAwayFromZero,
        roundTowardZero,
        roundAwayFromZero,
        // Toward zero when the new timescale is coarser, away from zero when it
        // is finer; a negative time never rounds up to zero (it becomes -1 unit).
        quickTime,
        roundTowardPositiveInfinity,
        roundTowardNegativeInfinity,
    };

    static constexpr std::int32_t maxTimescale = 0x7fffffff;

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;
    std::int64_t epoch = 0;

    static const MediaTime invalid;
    static const MediaTime zero;
    static const MediaTime positiveInfinity;
    static const MediaTime negativeInfinity;
    static const MediaTime indefinite;

    // A numeric time; a timescale below 1 gives an invalid time.
    static constexpr MediaTime make(std::int64_t value, std::int32_t timescale, std::int64_t epoch = 0) {
        if (timescale <= 0) return MediaTime{};
        return MediaTime{value, timescale, Flag::valid, epoch};
    }
    // seconds × preferredTimescale rounded half away from zero. NaN or a
    // timescale below 1 gives invalid, ±infinity the matching infinity; a value
    // too large for the timescale halves it as arithmetic does.
    static MediaTime makeWithSeconds(double seconds, std::int32_t preferredTimescale);

    // Valid flag set and, for a numeric time, a positive timescale (a hand-made
    // time with timescale 0 counts as invalid rather than dividing by zero).
    constexpr bool isValid() const {
        if ((flags & Flag::valid) == 0) return false;
        return (flags & Flag::impliedValueMask) != 0 || timescale > 0;
    }
    constexpr bool isNumeric() const { return isValid() && (flags & Flag::impliedValueMask) == 0; }
    constexpr bool isPositiveInfinity() const { return isValid() && (flags & Flag::positiveInfinity) != 0; }
    constexpr bool isNegativeInfinity() const {
        return isValid() && !isPositiveInfinity() && (flags & Flag::negativeInfinity) != 0;
    }
    constexpr bool isIndefinite() const {
        return isValid() && (flags & (Flag::positiveInfinity | Flag::negativeInfinity)) == 0 &&
               (flags & Flag::indefinite) != 0;
    }
    constexpr bool hasBeenRounded() const { return (flags & Flag::hasBeenRounded) != 0; }

    // NaN for invalid and indefinite times, ±infinity for the infinities.
    double seconds() const;

    // The same instant over another timescale. Non-numeric times are returned
    // unchanged; a timescale below 1 gives invalid; a value that overflows gives
    // the infinity of its sign.
    MediaTime convertScale(std::int32_t newTimescale,
                           RoundingMethod method = RoundingMethod::roundHalfAwayFromZero) const;

    // -1, 0 or 1 by the ordering described above.
    static int compare(const MediaTime& a, const MediaTime& b);

    friend MediaTime operator+(const MediaTime& a, const MediaTime& b);
    friend MediaTime operator-(const MediaTime& a, const MediaTime& b);
    MediaTime operator-() const;
    // Keeps the timescale. Infinities keep or flip their sign with the
    // multiplier; an infinity times zero is invalid; indefinite stays indefinite.
    MediaTime multiplied(std::int32_t multiplier) const;
    // value × multiplier / divisor over the same timescale, rounded half away
    // from zero; a zero divisor gives invalid.
    MediaTime multipliedByRatio(std::int32_t multiplier, std::int32_t divisor) const;
    friend MediaTime operator*(const MediaTime& t, std::int32_t m) { return t.multiplied(m); }
    friend MediaTime operator*(std::int32_t m, const MediaTime& t) { return t.multiplied(m); }

    MediaTime absolute() const;
    // By compare(); on a tie the first argument is returned.
    static MediaTime minimum(const MediaTime& a, const MediaTime& b) { return compare(b, a) < 0 ? b : a; }
    static MediaTime maximum(const MediaTime& a, const MediaTime& b) { return compare(b, a) > 0 ? b : a; }

    friend bool operator==(const MediaTime& a, const MediaTime& b) { return compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const MediaTime& a, const MediaTime& b) {
        const int c = compare(a, b);
        return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
    }

    // "300/600", "+infinity", "invalid", ... with " e<epoch>" and " (rounded)" when set.
    std::string description() const;
    friend std::ostream& operator<<(std::ostream& out, const MediaTime& t);
};

inline constexpr MediaTime MediaTime::invalid{};
inline constexpr MediaTime MediaTime::zero{0, 1, MediaTime::Flag::valid, 0};
inline constexpr MediaTime MediaTime::positiveInfinity{0, 0, MediaTime::Flag::valid | MediaTime::Flag::positiveInfinity, 0};
inline constexpr MediaTime MediaTime::negativeInfinity{0, 0, MediaTime::Flag::valid | MediaTime::Flag::negativeInfinity, 0};
inline constexpr MediaTime MediaTime::indefinite{0, 0, MediaTime::Flag::valid | MediaTime::Flag::indefinite, 0};

} // namespace tw
