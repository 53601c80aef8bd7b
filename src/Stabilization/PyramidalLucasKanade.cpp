#include "Stabilization/PyramidalLucasKanade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace {

constexpr int kR = PyramidalLucasKanade::kRadius;
static_assert(kR == 3, "a window row is read as two groups of four columns");
constexpr int kN = PyramidalLucasKanade::kWindowCount;
constexpr float kFar = 1.0e9f;

struct Tensor {
    float sxx = 0, syy = 0, sxy = 0;
    float det() const { return sxx * syy - sxy * sxy; }
};

struct Step {
    bool inside = false;
    float dx = 0, dy = 0;
};

#if defined(__SSE2__)
using Lanes = __m128;
Lanes splat(float v) { return _mm_set1_ps(v); }
Lanes load(const float* p) { return _mm_loadu_ps(p); }
void store(float* p, Lanes a) { _mm_storeu_ps(p, a); }
Lanes add(Lanes a, Lanes b) { return _mm_add_ps(a, b); }
Lanes sub(Lanes a, Lanes b) { return _mm_sub_ps(a, b); }
Lanes mul(Lanes a, Lanes b) { return _mm_mul_ps(a, b); }
// Lane 0 cleared: the second group of a row starts on the first group's last column.
Lanes dropFirst(Lanes a) { return _mm_and_ps(a, _mm_castsi128_ps(_mm_set_epi32(-1, -1, -1, 0))); }
float total(Lanes a) {
    const Lanes pairs = _mm_add_ps(a, _mm_movehl_ps(a, a)); // 0+2, 1+3
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}
#else
struct Lanes {
    std::array<float, 4> v;
};
Lanes splat(float v) { return {{v, v, v, v}}; }
Lanes load(const float* p) { return {{p[0], p[1], p[2], p[3]}}; }
void store(float* p, Lanes a) { std::copy(a.v.begin(), a.v.end(), p); }
template <class Op>
Lanes each(Lanes a, Lanes b, Op op) { return {{op(a.v[0], b.v[0]), op(a.v[1], b.v[1]), op(a.v[2], b.v[2]), op(a.v[3], b.v[3])}}; }
Lanes add(Lanes a, Lanes b) { return each(a, b, std::plus<float>{}); }
Lanes sub(Lanes a, Lanes b) { return each(a, b, std::minus<float>{}); }
Lanes mul(Lanes a, Lanes b) { return each(a, b, std::multiplies<float>{}); }
Lanes dropFirst(Lanes a) { return a.v[0] = 0, a; }
float total(Lanes a) { return (a.v[0] + a.v[2]) + (a.v[1] + a.v[3]); }
#endif

// Copies the template window once per level; the iterations reuse it. Its
// tensor sums four columns at a time, as the steps do.
Tensor copyWindow(const Plane& plane, std::int64_t cx, std::int64_t cy, PyramidalLucasKanade::Scratch& s) {
    Lanes xx = splat(0), yy = splat(0), xy = splat(0);
    const auto group = [&](std::size_t at, std::size_t n, bool overlaps) {
        const Lanes gx = load(plane.gx.data() + at), gy = load(plane.gy.data() + at);
        store(s.data() + n, load(plane.pixels.data() + at));
        store(s.data() + kN + n, gx);
        store(s.data() + 2 * kN + n, gy);
        const Lanes mx = overlaps ? dropFirst(gx) : gx;
        xx = add(xx, mul(mx, gx));
        yy = add(yy, mul(overlaps ? dropFirst(gy) : gy, gy));
        xy = add(xy, mul(mx, gy));
    };
    for (int k = -kR; k <= kR; ++k) {
        const std::size_t at = plane.index(cx - kR, cy + k);
        const auto n = static_cast<std::size_t>((k + kR) * (2 * kR + 1));
        group(at, n, false);
        group(at + 3, n + 3, true);
    }
    return {total(xx), total(yy), total(xy)};
}

// One Gauss–Newton step of the window placed at (px, py) in `plane`. A row's
// seven pixels go four at a time (columns 0-3, then 3-6 with column 3 left
// out), each column summing down the window in its own lane: the same
// products as one long sum, added in an order the lanes can share.
Step iterate(const Plane& plane, float px, float py, const Tensor& t, float det,
             const PyramidalLucasKanade::Scratch& s) {
    // Also refuses NaN, which no integer conversion may see.
    if (!(std::abs(px) < kFar && std::abs(py) < kFar)) return {};
    const auto ix = static_cast<std::int64_t>(std::floor(px)), iy = static_cast<std::int64_t>(std::floor(py));
    if (ix - kR < 0 || iy - kR < 0 || ix + kR + 1 >= plane.w || iy + kR + 1 >= plane.h) return {};
    const float fx = px - static_cast<float>(ix), fy = py - static_cast<float>(iy);
    const Lanes w00 = splat((1 - fx) * (1 - fy)), w10 = splat(fx * (1 - fy)), w01 = splat((1 - fx) * fy),
                w11 = splat(fx * fy);
    Lanes bx = splat(0), by = splat(0);
    const auto group = [&](const float* row, const float* next, std::size_t n, bool overlaps) {
        const Lanes value =
            add(add(add(mul(w00, load(row)), mul(w10, load(row + 1))), mul(w01, load(next))), mul(w11, load(next + 1)));
        Lanes e = sub(load(s.data() + n), value);
        if (overlaps) e = dropFirst(e);
        bx = add(bx, mul(e, load(s.data() + kN + n)));
        by = add(by, mul(e, load(s.data() + 2 * kN + n)));
    };
    for (int k = -kR; k <= kR; ++k) {
        const float* row = plane.pixels.data() + plane.index(ix - kR, iy + k);
        const float* next = row + plane.w;
        const auto n = static_cast<std::size_t>((k + kR) * (2 * kR + 1));
        group(row, next, n, false);
        group(row + 3, next + 3, n + 3, true);
    }
    const float sx = total(bx), sy = total(by);
    return {true, (t.syy * sx - t.sxy * sy) / det, (t.sxx * sy - t.sxy * sx) / det};
}

} // namespace

std::optional<PyramidalLucasKanade::Point> PyramidalLucasKanade::search(const Pyramid& source, const Pyramid& target,
                                                                        int startLevel, Point start, Point guess,
                                                                        Scratch& scratch) {
    for (float v : {start.x, start.y, guess.x, guess.y})
        if (!(std::abs(v) < kFar)) return std::nullopt;
    const auto startScale = static_cast<float>(1 << startLevel);
    float dx = (guess.x - start.x) / startScale, dy = (guess.y - start.y) / startScale;
    for (int j = startLevel; j >= 0; --j) {
        const Plane& a = source.level(static_cast<std::size_t>(j));
        const Plane& b = target.level(static_cast<std::size_t>(j));
        const auto scale = static_cast<float>(1 << j);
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
