#pragma once

#include <cstddef>

namespace tw::cvops {

// out[i] = weights[0] * taps[r][i] + sum over j = 1..r of weights[j] * (taps[r - j][i] + taps[r + j][i]),
// for i in [0, count): one output line of a symmetric kernel of radius r,
// whose 2r + 1 taps are lines of floats (shifted views of one padded row, or
// the rows above and below). Each float takes those multiplies and adds in
// that order, unfused, on every path, so the AVX2 path gives the portable
// path's floats bit for bit, wherever a line starts and however long it is.
void symmetricConvolveLine(const float* const* taps, const float* weights, int radius, float* out, std::size_t count);

// The same sums over lines of colour (three floats a pixel: red, green,
// blue), written as `pixels` RGBA pixels whose alpha is `alpha`: each colour
// float is the one symmetricConvolveLine gives. `scratch` holds 3 * pixels
// floats.
void symmetricConvolveColourLine(const float* const* taps, const float* weights, int radius, float alpha,
                                 float* scratch, float* rgba, std::size_t pixels);

} // namespace tw::cvops
