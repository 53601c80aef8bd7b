/*
 * Draws scratches, specks and hairs as rows of soft dots on a black canvas and returns its pixels.
 * The drawing functions share one canvas and one random stream, so the order of the marks and of
 * the draws inside them decides the image for a seed. Dots combine by maximum, which lets closely
 * spaced ones form an even line.
 */
#include "assetgen/AssetMath/ScratchOverlayModel.h"

#include "assetgen/AssetMath/Random.h"

#include <algorithm>
#include <cmath>

namespace tw::assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), values_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f) {}

    // A soft dot of peak `level` and cross-section sigma, combined by maximum so
    // overlapping marks do not pile up past their own brightness.
    void dot(double cx, double cy, double sigma, double level) {
        // At three sigma the dot has fallen to about 1% of its peak; the extra pixel makes up for
        // the truncated centre.
        const int reach = static_cast<int>(std::ceil(3 * sigma)) + 1;
        // Clipping to the canvas lets marks run over the edge. For a dot wholly outside, the first
        // index passes the last and nothing is drawn.
        const int x0 = std::max(0, static_cast<int>(cx) - reach), x1 = std::min(width_ - 1, static_cast<int>(cx) + reach);
        const int y0 = std::max(0, static_cast<int>(cy) - reach), y1 = std::min(height_ - 1, static_cast<int>(cy) + reach);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                const double v = level * std::exp(-0.5 * (dx * dx + dy * dy) / (sigma * sigma));
                float& target = values_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
                target = std::max(target, static_cast<float>(v));
            }
    }

    // Moves the pixels out, so it must be the last call on a canvas.
    std::vector<float> take() { return std::move(values_); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<float> values_;
};

void drawScratch(Canvas& canvas, Random& random) {
    const double h = canvas.height();
    double x = random.uniform(0.02, 0.98) * canvas.width();
    // About half the scratches start at the top edge. The second draw happens only for the others,
    // so the number of draws varies from scratch to scratch.
    const double start = random.uniform() < 0.5 ? 0.0 : random.uniform(0, 0.6) * h;
    const double end = std::min(h, start + random.uniform(0.3, 1.0) * h);
    const double amplitude = random.uniform(0.5, 4.0), period = random.uniform(0.5, 2.0) * h, phase = random.uniform(0, kTwoPi);
    const double sigma = random.uniform(0.45, 1.1), peak = random.uniform(0.35, 0.95);
    const double flickerPeriod = random.uniform(40, 200), flickerPhase = random.uniform(0, kTwoPi);
    // The walk adds steps of 0.02 pixels sigma; over 1080 rows, 2160 steps, that is a spread of
    // about 0.9 pixels.
    double drift = 0;
    // Half-pixel steps keep the dots overlapping even at the thinnest sigma, 0.45.
    for (double y = start; y < end; y += 0.5) {
        drift += random.normal() * 0.02;
        // The lower bound of 1 keeps the division defined for a scratch of almost no length.
        const double along = (y - start) / std::max(end - start, 1.0);
        const double envelope = std::sin(kTwoPi * 0.5 * along); // fades in and out at the ends
        // Ranges from 0.5 to 1, so it dims the scratch but never breaks it or lifts it above its
        // peak.
        const double flicker = 0.75 + 0.25 * std::sin(kTwoPi * y / flickerPeriod + flickerPhase);
        canvas.dot(x + drift + amplitude * std::sin(kTwoPi * y / period + phase), y, sigma, peak * envelope * flicker);
    }
}

void drawSpeck(Canvas& canvas, Random& random) {
    const double cx = random.uniform(0, canvas.width()), cy = random.uniform(0, canvas.height());
    // Uniform in the logarithm, so 0.7 to 1.4 is as likely as 1.4 to 2.8 and small specks
    // dominate.
    const double radius = std::exp(random.uniform(std::log(0.7), std::log(3.5)));
    canvas.dot(cx, cy, radius, random.uniform(0.3, 1.0));
}

void drawHair(Canvas& canvas, Random& random) {
    const double x0 = random.uniform(0, canvas.width()), y0 = random.uniform(0, canvas.height());
    const double length = random.uniform(40, 180), angle = random.uniform(0, kTwoPi);
    const double x2 = x0 + length * std::cos(angle), y2 = y0 + length * std::sin(angle);
    const double bend = random.uniform(-0.5, 0.5) * length;
    // The control point sits off the middle of the chord, at right angles to it. The curve reaches
    // half that distance: a bend of 50 bows the hair by 25 pixels.
    const double x1 = (x0 + x2) / 2 - bend * std::sin(angle), y1 = (y0 + y2) / 2 + bend * std::cos(angle);
    const double level = random.uniform(0.4, 0.8);
    // About three dots per pixel of chord. The shortest length, 40, gives 120 steps, so the
    // division by steps is defined.
    const int steps = static_cast<int>(length * 3);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        canvas.dot(u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2, 0.55, level);
    }
}

} // namespace

std::vector<float> scratchOverlay(const ScratchOverlaySpec& recipe, std::uint64_t seed) {
    Canvas canvas(recipe.width, recipe.height);
    Random random(seed);
    // The kinds share the stream in this order, so another scratch count changes the specks and
    // hairs too, while another hair count leaves the earlier marks as they were.
    for (int i = 0; i < recipe.scratches; ++i) drawScratch(canvas, random);
    for (int i = 0; i < recipe.specks; ++i) drawSpeck(canvas, random);
    for (int i = 0; i < recipe.hairs; ++i) drawHair(canvas, random);
    return canvas.take();
}

} // namespace tw::assetgen
