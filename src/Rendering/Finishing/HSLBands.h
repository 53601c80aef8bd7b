#pragma once

#include "Platform/Image/ImageTypes.h"

namespace tw::finishing {

// The constants of "hsl_fragment", derived once when the node is built (it
// rides in the node's payload; the kernel derives them from the parameters only
// for a node built without one). Band k covers the hues from centre[k] up to
// centre[k] + width[k], where band k + 1 (mod 8) takes over; a setting s is
// blended there as base[k] + t * delta[k], t the position in the band.
struct HSLBands {
    float centre[8];
    float width[8];
    float hueBase[8], hueDelta[8]; // degrees
    float satBase[8], satDelta[8];
    float lumBase[8], lumDelta[8];
    // Band k changes nothing: its settings and the next band's are all zero.
    // Its hues keep their pixel exactly (the conversion there and back would
    // only add rounding), and a group of pixels that all do so skips the maths.
    bool neutral[8];

    // From "hueAdjLo"/"hueAdjHi" (radians), "satAdjLo"/"satAdjHi", "lumAdjLo"/"lumAdjHi";
    // a missing or non-finite value is 0.
    static HSLBands fromParams(const KernelParams& params);
};

void hslSpanPortable(const HSLBands& bands, const float* in, float* out, int count);
// Only where finishingAvx2Available(); the same within float rounding.
void hslSpanAvx2(const HSLBands& bands, const float* in, float* out, int count);
// The same over channel blocks (ChannelBlocks.h), the same floats as hslSpanAvx2.
void hslBlocksAvx2(const HSLBands& bands, const float* in, float* out, int count);

} // namespace tw::finishing
