/*
 * Does the arithmetic, conversion, ordering and printing of rational media times. Operands are
 * first sorted into a kind; invalid, infinite and indefinite ones are settled by rule, so value
 * and timescale are read only for numeric times. Sums, products and ratios are built as an
 * unrounded 128-bit fraction and end in fromRational, which rounds once, lowers the timescale on
 * overflow and flags the loss. convertScale rounds by the caller's method and keeps the timescale
 * it was asked for.
 */
#include "Platform/Foundation/MediaTime.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <ostream>

namespace tw {

namespace {

__extension__ typedef __int128 Int128;

constexpr Int128 kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr Int128 kInt64Max = std::numeric_limits<std::int64_t>::max();

using Rounding = MediaTime::RoundingMethod;

// The declared order is the sort order: compare() orders two different kinds by these enumerators,
// so moving one changes how times sort.
enum class Kind { negativeInfinity, numeric, indefinite, positiveInfinity, invalid };

// Validity is tested first, and the predicates exclude each other even when several kind flags are
// set (positive infinity wins). What is left is numeric with a timescale above 0, which the
// divisions and cross products below rely on.
Kind kindOf(const MediaTime& t) {
    if (!t.isValid()) return Kind::invalid;
    if (t.isPositiveInfinity()) return Kind::positiveInfinity;
    if (t.isNegativeInfinity()) return Kind::negativeInfinity;
    if (t.isIndefinite()) return Kind::indefinite;
    return Kind::numeric;
}

int signOf(Int128 x) { return x < 0 ? -1 : x > 0 ? 1 : 0; }

MediaTime infinityOfSign(int sign) { return sign < 0 ? MediaTime::negativeInfinity : MediaTime::positiveInfinity; }

// num / den rounded by method; den > 0. Sets inexact when a remainder was dropped.
Int128 roundedQuotient(Int128 num, Int128 den, Rounding method, bool& inexact) {
    // Division truncates toward zero and the remainder takes the sign of num: -7/2 gives q = -3
    // and r = -1, and half away from zero then makes it -4.
    const Int128 q = num / den;
    const Int128 r = num % den;
    inexact = r != 0;
    if (r == 0) return q;
    // The sign comes from num because q may be 0: -1/2 has q = 0 and must still round to -1.
    const int sign = signOf(num);
    const Int128 magnitude = r < 0 ? -r : r;
    switch (method) {
    case Rounding::roundHalfAwayFromZero: return 2 * magnitude >= den ? q + sign : q;
    case Rounding::roundTowardZero: return q;
    case Rounding::roundAwayFromZero: return q + sign;
    case Rounding::roundTowardPositiveInfinity: return sign > 0 ? q + 1 : q;
    case Rounding::roundTowardNegativeInfinity: return sign < 0 ? q - 1 : q;
    case Rounding::quickTime: return q; // resolved by the caller before we get here
    }
    return q;
}

// The exact instant num/den seconds over `timescale`, halving the timescale
// while the value overflows 64 bits; past timescale 1 it becomes an infinity.
MediaTime fromRational(Int128 num, Int128 den, std::int32_t timescale, std::uint32_t extraFlags, std::int64_t epoch) {
    // A negative divisor in multipliedByRatio makes den negative, while roundedQuotient needs it
    // positive.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    for (;;) {
        bool inexact = false;
        // Each pass starts again from the unrounded num/den, so repeated halving does not add up
        // rounding errors. The callers' numerators stay within 2^95, so the product with a 31-bit
        // timescale fits 128 bits.
        const Int128 v = roundedQuotient(num * timescale, den, Rounding::roundHalfAwayFromZero, inexact);
        if (v >= kInt64Min && v <= kInt64Max) {
            MediaTime t = MediaTime::make(static_cast<std::int64_t>(v), timescale, epoch);
            t.flags |= extraFlags | (inexact ? MediaTime::Flag::hasBeenRounded : 0u);
            return t;
        }
        if (timescale == 1) return infinityOfSign(signOf(num));
        // For 2^64/600 at timescale 600 the value 2^64 is too large, at 300 so is 2^63, and at 150
        // it is 2^62 and fits. The result is flagged as rounded even though this one lost nothing.
        timescale /= 2;
        extraFlags |= MediaTime::Flag::hasBeenRounded;
    }
}

// Epoch of a sum or difference of two numeric times; nullopt when the epochs
// cannot be combined. Epoch 0 is a duration and combines with any epoch.
std::optional<std::int64_t> combinedEpoch(std::int64_t a, std::int64_t b, bool subtracting) {
    if (a == b) return 0; // two times of one epoch differ by a duration
    if (b == 0) return a;
    // Adding a time of epoch 2 to a duration gives epoch 2, and so does subtracting a duration
    // from that time. A duration minus a time of epoch 2 has no meaning and gives nullopt.
    if (a == 0 && !subtracting) return b;
    return std::nullopt;
}

MediaTime infinityOf(Kind kind) {
    return kind == Kind::positiveInfinity ? MediaTime::positiveInfinity : MediaTime::negativeInfinity;
}

MediaTime negatedInfinity(const MediaTime& t) {
    if (t.isPositiveInfinity()) return MediaTime::negativeInfinity;
    if (t.isNegativeInfinity()) return MediaTime::positiveInfinity;
    return t;
}

// +/- over times, `sign` being +1 or -1 for the second operand.
MediaTime combine(const MediaTime& a, const MediaTime& b, int sign) {
    const Kind ka = kindOf(a);
    // Flipping an infinite b up front lets the rules below treat a difference as a sum: +infinity
    // minus +infinity becomes two opposite infinities, which is invalid.
    const Kind kb = kindOf(sign < 0 ? negatedInfinity(b) : b);
    if (ka == Kind::invalid || kb == Kind::invalid) return MediaTime::invalid;
    const bool aInfinite = ka == Kind::positiveInfinity || ka == Kind::negativeInfinity;
    const bool bInfinite = kb == Kind::positiveInfinity || kb == Kind::negativeInfinity;
    if (aInfinite && bInfinite) return ka == kb ? infinityOf(ka) : MediaTime::invalid;
    // One infinity outweighs a numeric or indefinite operand, so these two tests must come before
    // the indefinite one.
    if (aInfinite) return infinityOf(ka);
    if (bInfinite) return infinityOf(kb);
    if (ka == Kind::indefinite || kb == Kind::indefinite) return MediaTime::indefinite;

    const auto epoch = combinedEpoch(a.epoch, b.epoch, sign < 0);
    if (!epoch) return MediaTime::invalid;
    const std::uint32_t rounded = (a.flags | b.flags) & MediaTime::Flag::hasBeenRounded;
    const Int128 va = a.value;
    // Widened before negating, since the negative of the smallest 64-bit value does not fit 64
    // bits.
    const Int128 vb = sign < 0 ? -static_cast<Int128>(b.value) : static_cast<Int128>(b.value);
    if (a.timescale == b.timescale) return fromRational(va + vb, a.timescale, a.timescale, rounded, *epoch);

    // Two positive 32-bit timescales have a multiple below 2^62, so this cannot overflow. 1/600 +
    // 1/1000 has lcm 3000 and gives 5 + 3 = 8/3000, exactly.
    const std::int64_t lcm = std::lcm(static_cast<std::int64_t>(a.timescale), static_cast<std::int64_t>(b.timescale));
    if (lcm <= MediaTime::maxTimescale) {
        const Int128 num = va * (lcm / a.timescale) + vb * (lcm / b.timescale);
        return fromRational(num, lcm, static_cast<std::int32_t>(lcm), rounded, *epoch);
    }
    // The common multiple is too large for a timescale, so the exact sum is kept over the product
    // of both and rounded only in fromRational.
    const Int128 num = va * b.timescale + vb * a.timescale;
    const Int128 den = static_cast<Int128>(a.timescale) * b.timescale;
    return fromRational(num, den, MediaTime::maxTimescale, rounded, *epoch);
}

// Infinities and indefinite times scaled by a factor of the given sign.
MediaTime scaledNonNumeric(const MediaTime& t, int factorSign) {
    switch (kindOf(t)) {
    case Kind::invalid: return MediaTime::invalid;
    case Kind::indefinite: return MediaTime::indefinite;
    case Kind::positiveInfinity:
    case Kind::negativeInfinity:
        if (factorSign == 0) return MediaTime::invalid;
        return factorSign > 0 ? t : negatedInfinity(t);
    case Kind::numeric: break;
    }
    return t;
}

} // namespace

MediaTime MediaTime::makeWithSeconds(double seconds, std::int32_t preferredTimescale) {
    if (preferredTimescale <= 0 || std::isnan(seconds)) return invalid;
    if (std::isinf(seconds)) return seconds > 0 ? positiveInfinity : negativeInfinity;
    constexpr double kTwo63 = 9223372036854775808.0;
    std::uint32_t rounded = 0;
    for (std::int32_t scale = preferredTimescale;; scale /= 2) {
        const double product = seconds * scale;
        // The strict bound keeps the cast below defined: 2^63 itself is a double but no 64-bit
        // integer.
        if (std::fabs(product) < kTwo63) {
            const double v = std::round(product); // half away from zero
            // The flag records only the step to a whole number: 1.5 s at timescale 1 becomes 2 and
            // is flagged.
            if (v != product) rounded = Flag::hasBeenRounded;
            MediaTime t = make(static_cast<std::int64_t>(v), scale);
            t.flags |= rounded;
            return t;
        }
        // Halving 1 would give timescale 0, so a value still too large here becomes an infinity.
        if (scale == 1) return seconds > 0 ? positiveInfinity : negativeInfinity;
        rounded = Flag::hasBeenRounded;
    }
}

double MediaTime::seconds() const {
    switch (kindOf(*this)) {
    case Kind::invalid:
    case Kind::indefinite: return std::numeric_limits<double>::quiet_NaN();
    case Kind::positiveInfinity: return std::numeric_limits<double>::infinity();
    case Kind::negativeInfinity: return -std::numeric_limits<double>::infinity();
    case Kind::numeric: break;
    }
    return static_cast<double>(value) / static_cast<double>(timescale);
}

MediaTime MediaTime::convertScale(std::int32_t newTimescale, RoundingMethod method) const {
    if (!isNumeric()) return *this;
    if (newTimescale <= 0) return invalid;
    if (newTimescale == timescale) return *this;
    const bool quickTime = method == RoundingMethod::quickTime;
    // quickTime is resolved here because it depends on both timescales. 1/3 to timescale 10 is
    // finer, so 3.33 goes up to 4; 1/600 to timescale 30 is coarser, so 0.05 goes down to 0.
    if (quickTime) method = newTimescale < timescale ? RoundingMethod::roundTowardZero : RoundingMethod::roundAwayFromZero;
    bool inexact = false;
    Int128 v = roundedQuotient(static_cast<Int128>(value) * newTimescale, timescale, method, inexact);
    // -1/600 at timescale 30 would truncate to 0 and lose its sign; it becomes -1/30.
    if (quickTime && v == 0 && value < 0) v = -1;
    // Unlike fromRational this does not halve, as the caller asked for this very timescale.
    if (v < kInt64Min || v > kInt64Max) return infinityOfSign(signOf(v));
    MediaTime t = make(static_cast<std::int64_t>(v), newTimescale, epoch);
    t.flags |= (flags & Flag::hasBeenRounded) | (inexact ? Flag::hasBeenRounded : 0u);
    return t;
}

int MediaTime::compare(const MediaTime& a, const MediaTime& b) {
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (ka != kb) return ka < kb ? -1 : 1;
    if (ka != Kind::numeric) return 0;
    if (a.epoch != b.epoch) return a.epoch < b.epoch ? -1 : 1;
    // Cross products compare without dividing: 1/2 and 300/600 both give 600. Positive timescales
    // keep the direction, and 128 bits hold any such product.
    const Int128 lhs = static_cast<Int128>(a.value) * b.timescale;
    const Int128 rhs = static_cast<Int128>(b.value) * a.timescale;
    return lhs < rhs ? -1 : lhs > rhs ? 1 : 0;
}

MediaTime operator+(const MediaTime& a, const MediaTime& b) { return combine(a, b, +1); }

MediaTime operator-(const MediaTime& a, const MediaTime& b) { return combine(a, b, -1); }

// Negating the smallest 64-bit value gives 2^63, which fromRational fits by halving the timescale,
// or turns into +infinity at timescale 1.
MediaTime MediaTime::operator-() const { return multiplied(-1); }

MediaTime MediaTime::multiplied(std::int32_t multiplier) const {
    if (!isNumeric()) return scaledNonNumeric(*this, multiplier < 0 ? -1 : multiplier > 0 ? 1 : 0);
    return fromRational(static_cast<Int128>(value) * multiplier, timescale, timescale, flags & Flag::hasBeenRounded, epoch);
}

MediaTime MediaTime::multipliedByRatio(std::int32_t multiplier, std::int32_t divisor) const {
    if (divisor == 0) return invalid;
    // Only the sign of the factor matters to an infinity; a zero multiplier gives 0 and so an
    // invalid time.
    const int sign = signOf(static_cast<Int128>(multiplier) * divisor);
    if (!isNumeric()) return scaledNonNumeric(*this, sign);
    // value·m/d over the same timescale is the instant (value·m)/(d·timescale).
    return fromRational(static_cast<Int128>(value) * multiplier, static_cast<Int128>(divisor) * timescale, timescale,
                        flags & Flag::hasBeenRounded, epoch);
}

MediaTime MediaTime::absolute() const {
    if (isNegativeInfinity()) return positiveInfinity;
    // Invalid, indefinite and +infinity come back as they are.
    if (!isNumeric() || value >= 0) return *this;
    return multiplied(-1);
}

std::string MediaTime::description() const {
    std::string text;
    switch (kindOf(*this)) {
    case Kind::invalid: return "invalid";
    case Kind::indefinite: return "indefinite";
    case Kind::positiveInfinity: return "+infinity";
    case Kind::negativeInfinity: return "-infinity";
    case Kind::numeric: text = std::to_string(value) + "/" + std::to_string(timescale); break;
    }
    if (epoch != 0) text += " e" + std::to_string(epoch);
    if (hasBeenRounded()) text += " (rounded)";
    return text;
}

std::ostream& operator<<(std::ostream& out, const MediaTime& t) { return out << t.description(); }

} // namespace tw
