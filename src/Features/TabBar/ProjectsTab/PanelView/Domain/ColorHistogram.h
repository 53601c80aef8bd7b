#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/RenderContext.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// The distribution of an image's red, green and blue values that the curves
// tool draws behind the tone curve. Bin v of a channel holds the fraction of the
// sampled pixels whose 8-bit sRGB value in that channel is v. `alpha` counts the
// fourth byte of the sampling bitmap, which is skipped (always 0): it carries no
// information and is never drawn. The bins are shared and immutable, so copying
// the panel state that holds a histogram stays cheap. Not stored, not compared.
class ColorHistogram {
public:
    static constexpr std::size_t binCount = 256;

    ColorHistogram(std::vector<double> red, std::vector<double> green, std::vector<double> blue,
                   std::vector<double> alpha);

    // Samples `image` (float RGBA, extended linear sRGB, as rendered) shrunk to fit
    // maxDimension x maxDimension, never enlarged, drawn over black. No value when
    // the sampled width or height comes out 0.
    static std::optional<ColorHistogram> make(const PixelBuffer& image, int maxDimension);

    // The size make() samples at: the longer side becomes maxDimension (when it is
    // larger), the shorter one is scaled in proportion and truncated.
    static ImageSize sampledSize(int width, int height, int maxDimension);

    // Bin i is weight * this + (1 - weight) * other, over the shorter of each pair.
    ColorHistogram blended(const ColorHistogram& other, double weight) const;

    std::span<const double> red() const { return bins_->red; }
    std::span<const double> green() const { return bins_->green; }
    std::span<const double> blue() const { return bins_->blue; }
    std::span<const double> alpha() const { return bins_->alpha; }

    // The render context the video editor renders sampled frames with: made once,
    // on first use, and kept for the process.
    static std::shared_ptr<RenderContext> sharedContext();

private:
    struct Bins {
        std::vector<double> red, green, blue, alpha;
    };
    std::shared_ptr<const Bins> bins_;
};

// Display heights 0...1 of one channel: a box average over radius bins each side
// (cut off at the ends), the square root to lift small bins, then scaled so the
// highest peak is 1. Fewer than 2 values come back unchanged.
std::vector<double> smoothedHistogramValues(std::span<const double> values, int radius);

// Appends the outline of `values` (heights 0...1) to a path spanning width x
// height from the origin: a line to the first point, then for each next point a
// cubic whose control points sit at the horizontal midpoint, at the heights of
// the two points, so the outline is flat at every bin and never overshoots.
// Path is anything with lineTo(x, y) and cubicTo(c1x, c1y, c2x, c2y, x, y), such
// as a QPainterPath. Nothing is added for no values.
template <class Path>
void addHistogramCurve(Path& path, std::span<const double> values, double width, double height) {
    if (values.empty()) return;
    const double step = values.size() > 1 ? width / static_cast<double>(values.size() - 1) : 0.0;
    const auto y = [height](double v) { return height * (1.0 - v); };
    path.lineTo(0.0, y(values[0]));
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const double midX = step * (static_cast<double>(i) + 0.5);
        path.cubicTo(midX, y(values[i]), midX, y(values[i + 1]), step * static_cast<double>(i + 1), y(values[i + 1]));
    }
}

} // namespace tw
