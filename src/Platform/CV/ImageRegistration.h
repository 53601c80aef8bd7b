#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tw::cvops {

// A view of 8-bit grey pixels, row-major, `rowStride` bytes a row.
struct ConstGrayImageView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t rowStride = 0;
};

// Everything here is in OpenCV's own pixel frame: origin at the top-left
// pixel's centre, y pointing down.

// How far the content of `moved` lies from where it sits in `reference`, by
// phase correlation (Hann-windowed, sub-pixel peak). None for images of
// different sizes, smaller than 8 × 8, or a correlation without a usable peak.
std::optional<std::array<double, 2>> phaseCorrelationShift(ConstGrayImageView reference, ConstGrayImageView moved);

// The projective map (row-major, column vectors) taking pixels of `moving`
// onto the matching pixels of `reference`: corners of `reference` followed
// into `moving` by pyramidal Lucas–Kanade, checked backwards, then fitted with
// RANSAC. None when too few corners survive or the fit fails.
std::optional<std::array<double, 9>> featureHomography(ConstGrayImageView reference, ConstGrayImageView moving);

// `source` moved by (dx, dy) pixels, bilinear, edge pixels repeated outward
// (the clamped extent), into `output` of the same size.
void translateClamped(ConstGrayImageView source, double dx, double dy, std::uint8_t* output, std::size_t outputStride);

} // namespace tw::cvops
