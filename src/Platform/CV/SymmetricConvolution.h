#pragma once

#include <cstddef>

namespace tw::cvops {

// The 2r + 1 taps of a symmetric kernel of radius r as lines of floats a
// fixed step apart: tap k (0 ... 2r) starts at centre + (k - r) * stride
// (shifted views of one padded row, or rows of a strip above and below; a
// stride of 0 is one line for every tap). Tap addresses follow from the step,
// so the sums read no table of line pointers.
struct TapLines {
    const float* centre;
    std::ptrdiff_t stride;
};

// out[i] = weights[0] * tap r [i] + sum over j = 1..r of weights[j] * (tap r - j [i] + tap r + j [i]),
// for i in [0, count): one output line of a symmetric kernel of radius r.
// Each float takes those multiplies and adds in that order, unfused, on every
// path, so the AVX2 path gives the portable path's floats bit for bit,
// wherever a line starts and however long it is.
void symmetricConvolveLine(TapLines taps, const float* weights, int radius, float* out, std::size_t count);

// The same sums over lines of colour (three floats a pixel: red, green,
// blue), written as `pixels` RGBA pixels whose alpha is `alpha`: each colour
// float is the one symmetricConvolveLine gives. `scratch` holds 3 * pixels
// floats.
void symmetricConvolveColourLine(TapLines taps, const float* weights, int radius, float alpha, float* scratch,
                                 float* rgba, std::size_t pixels);

// Two neighbouring output lines of colour at once, the second's taps one
// stride on from the first's (two rows of a column pass): `first` is the line
// symmetricConvolveColourLine gives for `taps`, `second` the one it gives for
// {taps.centre + taps.stride, taps.stride}, float for float. Every tap line but
// the outermost two serves both lines' sums, so each is read once for both.
void symmetricConvolveColourLinePair(TapLines taps, const float* weights, int radius, float alpha, float* scratch,
                                     float* first, float* second, std::size_t pixels);

} // namespace tw::cvops
