#pragma once

#include <cstddef>
#include <cstdint>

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

// Eight rows of RGBA pixels summed along the rows at once, as colour: output
// pixel i (0 <= i < count) of row k is pixel first + i of what
// symmetricConvolveColourLine gives for row k's colour between `radius` copies
// of its edge pixels, float for float, with alpha `alpha`. The rows are
// turned on their side first (each pixel's red, green and blue of the eight
// rows side by side), so the sums are those of a column pass: whole aligned
// vectors, two outputs a step, where a row's sums load two vectors across
// three-float shifts, a split cache line every other time. Only when every
// pixel of the eight rows holds alpha bits `alphaBits` and the AVX2 path runs;
// answers false otherwise, having written nothing. `lines` holds
// rowGroupLineFloats(width, radius) floats and starts on 32 bytes. With
// RowGroupOutput::colour each output row takes the colour alone, three floats
// a pixel (the same floats), and one float past its last blue.
constexpr int kRowGroup = 8;
enum class RowGroupOutput { rgba, colour };
constexpr std::size_t rowGroupLineFloats(std::size_t width, int radius) {
    return (width + 2 * static_cast<std::size_t>(radius)) * 3 * kRowGroup;
}
bool symmetricConvolveColourRowGroup(const float* const (&rows)[kRowGroup], std::size_t width, const float* weights,
                                     int radius, std::uint32_t alphaBits, float alpha, std::size_t first,
                                     std::size_t count, float* const (&out)[kRowGroup], float* lines,
                                     RowGroupOutput output = RowGroupOutput::rgba);
// The same over rows kept as IEEE halves (four a pixel): the floats the rows
// give turned into floats first, read here without a float copy of the rows.
bool symmetricConvolveColourRowGroup(const std::uint16_t* const (&rows)[kRowGroup], std::size_t width,
                                     const float* weights, int radius, std::uint32_t alphaBits, float alpha,
                                     std::size_t first, std::size_t count, float* const (&out)[kRowGroup],
                                     float* lines, RowGroupOutput output = RowGroupOutput::rgba);

} // namespace tw::cvops
