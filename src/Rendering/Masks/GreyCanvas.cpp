/*
 * Draws a round-ended polyline into an 8-bit grey image as a series of passes, each with its own
 * width and grey. A stroke first works out, once, how far each nearby pixel centre is from the
 * path; each pass then derives its antialiased coverage from those distances and blends over the
 * result of the pass before. The reach of the distances comes from the widest pass, so they serve
 * the narrower ones too.
 */
#include "Rendering/Masks/GreyCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tw {

namespace {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

// Needs at least one point, as the first seeds the bounds. The upper sides are exclusive and so
// get one pixel more: points at x 10 and 20 with reach 3 give columns 7 up to, but not including,
// 24.
PixelBox boxAround(std::span<const Float2> points, float reach, int width, int height) {
    float minX = points[0][0], maxX = points[0][0], minY = points[0][1], maxY = points[0][1];
    for (const Float2& p : points) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
        minY = std::min(minY, p[1]);
        maxY = std::max(maxY, p[1]);
    }
    auto clampSide = [](float v, int limit) {
        if (!(v > 0.0f)) return 0; // NaN lands here and yields an empty box
        return static_cast<int>(std::min(v, static_cast<float>(limit)));
    };
    return {clampSide(std::floor(minX - reach), width), clampSide(std::floor(minY - reach), height),
            clampSide(std::ceil(maxX + reach) + 1.0f, width), clampSide(std::ceil(maxY + reach) + 1.0f, height)};
}

// Here length is the squared length, so t is the position along the segment as a fraction, and
// clamping it makes the ends round. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3 clamped
// to 1 and the distance is 5. When a equals b, t is 0 and no division takes place.
float distanceToSegment(float px, float py, Float2 a, Float2 b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    const float length = dx * dx + dy * dy;
    const float qx = px - a[0], qy = py - a[1];
    const float t = length > 0.0f ? std::clamp((qx * dx + qy * dy) / length, 0.0f, 1.0f) : 0.0f;
    const float ex = qx - dx * t, ey = qy - dy * t;
    return std::sqrt(ex * ex + ey * ey);
}

// Distance from every pixel centre of `box` to the path (row-major over the box),
// exact within `reach` of the path; each segment visits only its own box.
void distanceField(std::span<const Float2> points, PixelBox box, float reach, std::vector<float>& field) {
    const int boxWidth = box.x1 - box.x0;
    // Pixels that no segment reaches stay infinite and get no coverage.
    field.assign(static_cast<std::size_t>(boxWidth) * static_cast<std::size_t>(box.y1 - box.y0),
                 std::numeric_limits<float>::infinity());
    // A single point becomes a segment from itself to itself, which draws a round dot.
    const std::size_t segments = points.size() == 1 ? 1 : points.size() - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const Float2 a = points[s], b = points[std::min(s + 1, points.size() - 1)];
        const Float2 ends[2] = {a, b};
        // The call clips the upper sides to the box but the lower sides only to 0, so those are
        // raised next; otherwise the row index could go negative.
        PixelBox local = boxAround(ends, reach, box.x1, box.y1);
        local.x0 = std::max(local.x0, box.x0);
        local.y0 = std::max(local.y0, box.y0);
        for (int y = local.y0; y < local.y1; ++y) {
            float* row = field.data() + static_cast<std::size_t>(y - box.y0) * static_cast<std::size_t>(boxWidth);
            for (int x = local.x0; x < local.x1; ++x) {
                float& d = row[x - box.x0];
                d = std::min(d, distanceToSegment(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, a, b));
            }
        }
    }
}

// The blend picks a target grey and coverage moves the old value that fraction of the way. Under
// lighten, old 0 with grey 1 and coverage 0.5 gives 0.5, stored as 128.
std::uint8_t composite(std::uint8_t old, float grey, float coverage, GreyCanvas::Blend blend) {
    const float current = static_cast<float>(old) / 255.0f;
    const float blended = blend == GreyCanvas::Blend::lighten ? std::max(current, grey) : std::min(current, grey);
    const float result = current + coverage * (blended - current);
    return static_cast<std::uint8_t>(std::lround(std::clamp(result, 0.0f, 1.0f) * 255.0f));
}

} // namespace

GreyCanvas::GreyCanvas(int width, int height) : image_(std::max(width, 0), std::max(height, 0), 0) {}

void GreyCanvas::strokePath(std::span<const Float2> points, std::span<const Pass> passes, Blend blend) {
    if (points.empty() || passes.empty() || image_.pixels.empty()) return;
    float widest = 0.0f;
    for (const Pass& pass : passes) widest = std::max(widest, pass.lineWidth);
    // Coverage ends half a pixel outside a line's edge, so one pixel beyond the widest half width
    // takes in all a pass can touch.
    const float reach = widest * 0.5f + 1.0f;
    const PixelBox box = boxAround(points, reach, image_.width, image_.height);
    if (box.isEmpty()) return;
    // The buffer is kept per thread and reused between strokes to save allocations; distanceField
    // refills it each time.
    thread_local std::vector<float> field;
    distanceField(points, box, reach, field);
    const int boxWidth = box.x1 - box.x0;
    for (const Pass& pass : passes) {
        const float half = pass.lineWidth * 0.5f;
        const float grey = std::clamp(pass.grey, 0.0f, 1.0f);
        for (int y = box.y0; y < box.y1; ++y) {
            const float* row = field.data() + static_cast<std::size_t>(y - box.y0) * static_cast<std::size_t>(boxWidth);
            for (int x = box.x0; x < box.x1; ++x) {
                // A ramp one pixel wide, centred on the line's edge: with half 5, distance 4.5
                // gives 1, 5 gives 0.5 and 5.5 gives 0.
                const float coverage = std::clamp(half - row[x - box.x0] + 0.5f, 0.0f, 1.0f);
                if (coverage > 0.0f) image_.at(x, y) = composite(image_.at(x, y), grey, coverage, blend);
            }
        }
    }
}

} // namespace tw
