#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Adjustments/BlacksWhitesCurve.h"

namespace tw {

// The Blacks and Whites tools in one pass ("blacks_whites_fragment"). Every
// write stores its value clamped to the field's range; a NaN becomes the
// range's lower bound. With no noticeable change asked for, the input comes back
// and no pass runs.
class BlacksWhitesFilter {
public:
    BlacksWhitesFilter();

    PixelFormat outputPixelFormat = PixelFormat::unspecified;
    Image inputImage;

    float blacks() const { return blacks_; }       // -1 ... 1: shift of the darkest tones
    float whites() const { return whites_; }       // -1 ... 1: shift of the brightest tones
    float strength() const { return strength_; }   // 0 ... 0.45: how strongly the shifts act
    float footprint() const { return footprint_; } // 1 ... 4: how far toward the mid-tones they reach
    void setBlacks(float value);
    void setWhites(float value);
    void setStrength(float value);
    void setFootprint(float value);
    // blacks = blacksPercent / 100 and whites = whitesPercent / 100, clamped as above.
    void setLevels(double blacksPercent, double whitesPercent);

    // The strength the kernel receives: at most 0.95 / (footprint * max(2^(2 - footprint), 1)),
    // which keeps the tone curve increasing.
    float effectiveStrength() const;

    // None without an input; the input itself when |blacks| and |whites| are both
    // at most 0.001 or the strength is; else the pass with "params" =
    // (blacks, whites, effective strength, footprint).
    Image outputImage() const;

private:
    float blacks_ = 0;
    float whites_ = 0;
    float strength_ = BlacksWhitesCurve::toolStrength;
    float footprint_ = BlacksWhitesCurve::toolFootprint;
};

} // namespace tw
