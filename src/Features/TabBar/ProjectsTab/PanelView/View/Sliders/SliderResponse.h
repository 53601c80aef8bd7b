#pragma once

namespace tw {

// How a slider's value maps to a position along its track and back, so the
// fine part of a range can be given more of the track.
struct SliderResponse {
    enum class Kind {
        // Symmetric S-curve around zero (linear part plus cubic part): positions
        // near the centre change the value slowly. Only on a range symmetric
        // about zero; on any other range it maps linearly.
        centerWeighted,
        // Linear part plus quadratic part from the minimum: the low end of the
        // range gets more of the track.
        easeIn,
        linear,
    };

    Kind kind = Kind::linear;
    double linearShare = 0; // meaningful for centerWeighted and easeIn

    static SliderResponse centerWeighted(double linearShare) { return {Kind::centerWeighted, linearShare}; }
    static SliderResponse easeIn(double linearShare) { return {Kind::easeIn, linearShare}; }
    static SliderResponse linear() { return {}; }

    // Value -> track position 0...1; 0 for an empty or inverted range or a
    // value that is not finite.
    double fraction(double value, double min, double max) const;
    // Track position (clamped to 0...1) -> value.
    double value(double fraction, double min, double max) const;

    // Same case and, for the cases that carry one, the same share.
    friend bool operator==(const SliderResponse& lhs, const SliderResponse& rhs) {
        if (lhs.kind != rhs.kind) return false;
        return lhs.kind == Kind::linear || lhs.linearShare == rhs.linearShare;
    }
};

} // namespace tw
