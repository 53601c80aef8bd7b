#pragma once

#include <cstdint>
#include <vector>

namespace tw::assetgen {

// The damage of a worn print, drawn light on black so a Screen blend adds it to
// a picture and leaves the rest alone:
// - scratches: thin lines along the direction the film runs (vertical), made by
//   grit in the gate; each wanders slowly sideways (a sine plus a random walk),
//   covers part of the frame, and fades in and out along its length;
// - dust: small soft specks of random size and brightness;
// - hairs: a few thin curved fibres (quadratic Bézier curves).
// Every mark has a Gaussian cross-section, so it is anti-aliased at any scale.
struct ScratchOverlaySpec {
    int width = 1920;
    int height = 1080;
    int scratches = 9;
    int specks = 70;
    int hairs = 4;
};

// Grey levels in 0...1 (display-encoded), width * height values in row order.
std::vector<float> scratchOverlay(const ScratchOverlaySpec& recipe, std::uint64_t seed);

} // namespace tw::assetgen
