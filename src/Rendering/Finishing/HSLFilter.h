#pragma once

#include "Platform/Image/Image.h"

#include <optional>

namespace tw {

// Shifts the hue and changes the saturation and luminance of eight hue bands
// (reds ... magentas) in one pass of the kernel "hsl_fragment".
class HSLFilter {
public:
    // One band. Every write keeps the hue shift in [-180, 180] degrees and the
    // other two in [-1, 1] (a NaN is stored as 0, so it can never reach the kernel).
    class Band {
    public:
        Band() = default;
        Band(float hueShift, float saturation, float luminance);

        float hueShift() const { return hueShift_; }
        float saturation() const { return saturation_; }
        float luminance() const { return luminance_; }
        void setHueShift(float value);
        void setSaturation(float value);
        void setLuminance(float value);

        friend bool operator==(const Band&, const Band&) = default;

    private:
        float hueShift_ = 0;
        float saturation_ = 0;
        float luminance_ = 0;
    };

    PixelFormat outputPixelFormat = PixelFormat::unspecified;
    std::optional<Image> inputImage;
    Band reds, oranges, yellows, greens, aquas, blues, purples, magentas;

    // Absent without an input; the input itself when every band is neutral (hue
    // below 0.01 degrees, the others below 0.001); else the kernel node with
    // "hueAdjLo"/"hueAdjHi" (radians), "satAdjLo"/"satAdjHi" and
    // "lumAdjLo"/"lumAdjHi", four bands each.
    std::optional<Image> outputImage() const;
};

} // namespace tw
