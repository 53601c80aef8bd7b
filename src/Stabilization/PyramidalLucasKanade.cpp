#include "Stabilization/PyramidalLucasKanade.h"

#include <cmath>

namespace tw {

namespace {

constexpr int kR = PyramidalLucasKanade::kRadius;
constexpr int kN = PyramidalLucasKanade::kWindowCount;
constexpr float kFar = 1.0e9f;

struct Tensor {
    float sxx = 0, syy = 0, sxy = 0;
    float det() const { return sxx * syy - sxy * sxy; }
};

// Copies the template window once per level; the iterations reuse it.
Tensor copyWindow(const Plane& plane, std::int64_t cx, std::int64_t cy, PyramidalLucasKanade::Scratch& s) {
    Tensor t;
    int n = 0;
    for (int k = -kR; k <= kR; ++k)
        for (int i = -kR; i <= kR; ++i, ++n) {
            const std::size_t at = plane.index(cx + i, cy + k);
            const float gx = plane.gx[at], gy = plane.gy[at];
            s[static_cast<std::size_t>(n)] = plane.pixels[at];
            s[static_cast<std::size_t>(kN + n)] = gx;
            s[static_cast<std::size_t>(2 * kN + n)] = gy;
            t.sxx += gx * gx;
            t.syy += gy * gy;
            t.sxy += gx * gy;
        }
    return t;
}

struct Step {
    bool inside = false;
    float dx = 0, dy = 0;
};

// One Gauss–Newton step of the window placed at (px, py) in `plane`.
Step iterate(const Plane& plane, float px, float py, const Tensor& t, float det,
             const PyramidalLucasKanade::Scratch& s) {
    // Also refuses NaN, which no integer conversion may see.
    if (!(std::abs(px) < kFar && std::abs(py) < kFar)) return {};
    const auto ix = static_cast<std::int64_t>(std::floor(px)), iy = static_cast<std::int64_t>(std::floor(py));
    if (ix - kR < 0 || iy - kR < 0 || ix + kR + 1 >= plane.w || iy + kR + 1 >= plane.h) return {};
    const float fx = px - static_cast<float>(ix), fy = py - static_cast<float>(iy);
    const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
    float bx = 0, by = 0;
    int n = 0;
    for (int k = -kR; k <= kR; ++k) {
        const float* row = plane.pixels.data() + plane.index(ix - kR, iy + k);
        const float* next = row + plane.w;
        for (int i = 0; i <= 2 * kR; ++i, ++n) {
            const float value = w00 * row[i] + w10 * row[i + 1] + w01 * next[i] + w11 * next[i + 1];
            const float e = s[static_cast<std::size_t>(n)] - value;
            bx += e * s[static_cast<std::size_t>(kN + n)];
            by += e * s[static_cast<std::size_t>(2 * kN + n)];
        }
    }
    return {true, (t.syy * bx - t.sxy * by) / det, (t.sxx * by - t.sxy * bx) / det};
}

} // namespace

std::optional<PyramidalLucasKanade::Point> PyramidalLucasKanade::search(const Pyramid& source, const Pyramid& target,
                                                                        int startLevel, Point start, Point guess,
                                                                        Scratch& scratch) {
    for (float v : {start.x, start.y, guess.x, guess.y})
        if (!(std::abs(v) < kFar)) return std::nullopt;
    const float startScale = std::ldexp(1.0f, startLevel);
    float dx = (guess.x - start.x) / startScale, dy = (guess.y - start.y) / startScale;
    for (int j = startLevel; j >= 0; --j) {
        const Plane& a = source.level(static_cast<std::size_t>(j));
        const Plane& b = target.level(static_cast<std::size_t>(j));
        const float scale = std::ldexp(1.0f, j);
        const auto cx = static_cast<std::int64_t>(std::round(start.x / scale));
        const auto cy = static_cast<std::int64_t>(std::round(start.y / scale));
        if (cx - kR < 1 || cy - kR < 1 || cx + kR >= a.w - 1 || cy + kR >= a.h - 1) return std::nullopt;
        const Tensor t = copyWindow(a, cx, cy, scratch);
        const float det = t.det();
        if (!(det > 0.01f)) return std::nullopt;
        const int iterations = j > 0 ? 5 : 12;
        const float converged = j > 0 ? 0.0025f : 0.0001f;
        float ux = 0, uy = 0;
        for (int it = 0; it < iterations; ++it) {
            const Step step = iterate(b, static_cast<float>(cx) + dx + ux, static_cast<float>(cy) + dy + uy, t, det,
                                      scratch);
            if (!step.inside) return std::nullopt;
            ux += step.dx;
            uy += step.dy;
            if (step.dx * step.dx + step.dy * step.dy < converged) break;
        }
        if (!std::isfinite(ux) || !std::isfinite(uy)) return std::nullopt;
        dx += ux;
        dy += uy;
        if (j > 0) {
            dx *= 2;
            dy *= 2;
        }
    }
    return Point{start.x + dx, start.y + dy};
}

} // namespace tw
