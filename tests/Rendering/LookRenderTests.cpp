/*
 * Renders a ramp of 8-bit colours through a look cube with LutLoader and compares the pixels, as
 * 8-bit sRGB codes, with what the colour path should give. The reference functions predict the
 * full-strength result, the identity cube checks that the round trip adds no error of its own, and
 * the half-strength test uses the renderer's full result to isolate the blend. The tests keep the
 * largest difference over the ramp and check it once at the end.
 */
#include "Rendering/CubeParser.h"
#include "Rendering/LutLoader.h"
#include "RenderingTestSupport.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// The test's own model of the look's colour path, written from the standards and
// sharing no code with the renderer.
namespace reference {

double srgbDecode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
// Values below zero take the linear branch, so pow never gets a negative base when a rendered
// channel dips slightly under black.
double srgbEncode(double l) { return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055; }
// The two branches meet at 0.018, where 4.5 * 0.018 gives 0.081, the threshold the decoder
// switches on.
double bt709Encode(double l) { return l < 0.018 ? 4.5 * l : 1.099 * std::pow(l, 0.45) - 0.099; }
double bt709Decode(double v) { return v < 0.081 ? v / 4.5 : std::pow((v + 0.099) / 1.099, 1 / 0.45); }

using Rgb = std::array<double, 3>;

// Trilinear lookup in a table of n³ RGBA entries, red fastest; input inside 0...1.
Rgb trilinear(const std::vector<float>& table, int n, Rgb in) {
    int base[3];
    double frac[3];
    for (int c = 0; c < 3; ++c) {
        const double p = std::clamp(in[c], 0.0, 1.0) * (n - 1);
        // Capped at n - 2 so that the upper neighbour exists: with n = 17 an input of 1 gives p =
        // 16, base 15 and a fraction of 1, which reads the last entry in full.
        base[c] = std::min(static_cast<int>(p), n - 2);
        frac[c] = p - base[c];
    }
    Rgb out{0, 0, 0};
    // Each bit of corner picks the lower or upper neighbour on one axis: corner 5, binary 101, is
    // upper red, lower green and upper blue. The eight weights sum to 1.
    for (int corner = 0; corner < 8; ++corner) {
        double weight = 1;
        int index[3];
        for (int c = 0; c < 3; ++c) {
            const int bit = (corner >> c) & 1;
            index[c] = base[c] + bit;
            weight *= bit ? frac[c] : 1 - frac[c];
        }
        // For n = 17 and indices 1, 2, 3 in red, green, blue this is (3 * 17 + 2) * 17 + 1 = 902,
        // counted in entries of four floats.
        const std::size_t entry = (static_cast<std::size_t>(index[2]) * n + index[1]) * n + index[0];
        for (int c = 0; c < 3; ++c) out[c] += weight * table[entry * 4 + c];
    }
    return out;
}

} // namespace reference

// Clamps first, so a channel slightly out of range compares as the 0 or 255 that an 8-bit picture
// would hold.
int to8Bit(double encoded) { return static_cast<int>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255)); }

// A smooth ramp of 8-bit sRGB codes, decoded to linear light as an untagged file would be.
struct Ramp {
    static constexpr int width = 256;
    static constexpr int height = 8;
    // Row by row, the same order as the pixels, so the tests find a pixel's code at y * width + x.
    std::vector<std::array<int, 3>> codes;
    Image image;

    Ramp() {
        PixelBuffer pixels(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Red rises through all 256 codes while green falls, and blue steps by 36 a row up
                // to 252, so the channels differ over nearly the whole ramp.
                const std::array<int, 3> code{x, 255 - x, y * 36};
                codes.push_back(code);
                float* p = pixels.pixel(x, y);
                for (int c = 0; c < 3; ++c) p[c] = static_cast<float>(reference::srgbDecode(code[c] / 255.0));
                p[3] = 1;
            }
        }
        image = Image::fromPixels(std::move(pixels), true);
    }
};

// A look that mixes channels and bends the tone curve, defined on BT.709 code values.
std::array<float, 3> warmLook(float r, float g, float b) {
    // Stays inside 0 to 1 for inputs in that range, so the cube holds no values that clamping
    // would alter. The blue offset lifts black to 0.12.
    return {0.85f * r + 0.15f * g, std::pow(g, 1.15f), 0.75f * b + 0.12f};
}

// Goes through cube text and the parser, so the tests cover the route from a file's contents to
// the lookup table.
FilterData makeLook(const testing::ColorMap& map, int n) {
    const auto cube = parseCubeText(testing::cubeText(n, map), "Look.cube");
    EXPECT_TRUE(cube) << cube.error().message();
    return LutLoader::makeFilterData(*cube);
}

class LookRender : public ::testing::Test {
protected:
    PixelBuffer render(const FilterData& look, double intensity) {
        return loader_.sharedContext()->render(LutLoader::applyCoreImageLUT(ramp_.image, look, intensity));
    }

    // Declared before loader_, whose initialiser builds its paths from this folder; members are
    // initialised in declaration order.
    testing::TempFolder temp_;
    LutLoader loader_{LutLibraryEnvironment{Bundle(temp_ / "resources"),
                                            std::make_shared<FileManagerService>(temp_ / "Documents"),
                                            temp_ / "Caches", Date::now}};
    Ramp ramp_;
};

TEST_F(LookRender, FullIntensityMatchesTheReferenceColourPath) {
    constexpr int n = 17;
    const FilterData look = makeLook(warmLook, n);
    const PixelBuffer out = render(look, 100);
    ASSERT_EQ(out.width, Ramp::width);
    int worst = 0;
    for (int y = 0; y < Ramp::height; ++y) {
        for (int x = 0; x < Ramp::width; ++x) {
            const auto& code = ramp_.codes[static_cast<std::size_t>(y * Ramp::width + x)];
            reference::Rgb encoded;
            // The look is defined on BT.709 codes, so each sRGB code is decoded to light and
            // encoded again before the lookup, and the way back mirrors this.
            for (int c = 0; c < 3; ++c) encoded[c] = reference::bt709Encode(reference::srgbDecode(code[c] / 255.0));
            const reference::Rgb looked = reference::trilinear(*look.cubeData, n, encoded);
            for (int c = 0; c < 3; ++c) {
                const int expected = to8Bit(reference::srgbEncode(reference::bt709Decode(looked[c])));
                const int actual = to8Bit(reference::srgbEncode(out.pixel(x, y)[c]));
                worst = std::max(worst, std::abs(actual - expected));
            }
            EXPECT_NEAR(out.pixel(x, y)[3], 1.0f, 1e-3f);
        }
    }
    EXPECT_LE(worst, 2);
}

TEST_F(LookRender, AnIdentityCubeReturnsItsInput) {
    // Trilinear interpolation reproduces a linear map exactly, so whatever differs comes from the
    // transfer curves and rounding; one code is allowed for it.
    const PixelBuffer out = render(makeLook(testing::identityMap, 17), 100);
    int worst = 0;
    for (int y = 0; y < Ramp::height; ++y) {
        for (int x = 0; x < Ramp::width; ++x) {
            const auto& code = ramp_.codes[static_cast<std::size_t>(y * Ramp::width + x)];
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(to8Bit(reference::srgbEncode(out.pixel(x, y)[c])) - code[c]));
            }
        }
    }
    EXPECT_LE(worst, 1);
}

TEST_F(LookRender, HalfIntensityIsTheLinearLightAverageOfLookAndSource) {
    const FilterData look = makeLook(warmLook, 17);
    const PixelBuffer full = render(look, 100);
    const PixelBuffer half = render(look, 50);
    int worst = 0;
    for (int y = 0; y < Ramp::height; ++y) {
        for (int x = 0; x < Ramp::width; ++x) {
            const auto& code = ramp_.codes[static_cast<std::size_t>(y * Ramp::width + x)];
            for (int c = 0; c < 3; ++c) {
                const double source = reference::srgbDecode(code[c] / 255.0);
                // The average is taken in linear light. Mixing encoded values would show: black
                // and white average to code 188 this way, but to 128 as codes.
                const double mix = 0.5 * full.pixel(x, y)[c] + 0.5 * source;
                worst = std::max(worst, std::abs(to8Bit(reference::srgbEncode(half.pixel(x, y)[c])) -
                                                 to8Bit(reference::srgbEncode(mix))));
            }
            EXPECT_NEAR(half.pixel(x, y)[3], 1.0f, 1e-3f);
        }
    }
    EXPECT_LE(worst, 1);
}

} // namespace
} // namespace tw
