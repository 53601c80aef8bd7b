/*
 * Holds the CPU region kernels for local masks and the source node that exposes a grey raster as
 * an image. The shape and image kernels differ only in how they find a pixel's coverage; both pass
 * it as a callable to one shared loop, which runs LocalAdjustPixel on each pixel. The bitmap
 * kernel takes no input image and reads its raster from the node's payload. Kernels are found by
 * name, so they are registered before a node refers to them.
 */
#include "Rendering/Masks/MaskKernels.h"

#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/KernelSampling.h"
#include "Rendering/Masks/LocalAdjustPixel.h"
#include "Rendering/Masks/ShapeCoverage.h"

namespace tw {

namespace {

// Input minus its 3x3 binomial blur, the detail that sharpening adds back.
void detailAt(const KernelInput& input, int x, int y, float* detail) {
    // The products are 0.25 at the centre, 0.125 at the sides and 0.0625 at the corners. They sum
    // to 1, so a flat area has zero detail.
    static constexpr float weights[3] = {0.25f, 0.5f, 0.25f};
    float blurred[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Neighbours of a border pixel fall outside the picture, hence the clamped read.
            const float* p = pixelClamped(input, x + dx, y + dy);
            const float w = weights[dx + 1] * weights[dy + 1];
            for (int c = 0; c < 3; ++c) blurred[c] += w * p[c];
        }
    const float* centre = pixelClamped(input, x, y);
    for (int c = 0; c < 3; ++c) detail[c] = centre[c] - blurred[c];
}

// Runs the adjustment over a region, with `coverageAt(x, y)` giving each pixel's coverage.
template <class Coverage>
void adjustRegion(const KernelInput& input, float* out, std::size_t stride, KernelRegion region,
                  const LocalAdjustPixel& adjust, const Coverage& coverageAt) {
    // The nine reads a pixel are spent only when sharpness is nonzero; otherwise `detail` stays
    // zero and adds nothing.
    const bool sharpen = adjust.needsNeighbourhood();
    float detail[3] = {0, 0, 0};
    for (int row = 0; row < region.height; ++row) {
        const int y = region.y + row;
        // The output starts at the region's corner, not the picture's, so it is indexed by row
        // while the input uses y. The stride counts floats, not bytes.
        float* target = out + static_cast<std::size_t>(row) * stride;
        for (int column = 0; column < region.width; ++column) {
            const int x = region.x + column;
            if (sharpen) detailAt(input, x, y, detail);
            adjust.apply(pixelClamped(input, x, y), detail, coverageAt(x, y), target + 4 * column);
        }
    }
}

void shapeRegion(std::span<const KernelInput> inputs, float* out, std::size_t stride, KernelRegion region,
                 ImageSize size, const KernelParams& params, const void*) {
    const Float4 shape = paramOr(params, "shape", Float4{0.5f, 0.5f, 0.2f, 0.2f});
    const Float4 mods = paramOr(params, "mods", Float4{});
    // Rounding undoes the trip through a float lane; an unknown raw value falls back to the
    // rectangle.
    const auto shapeKind = maskShapeFromRawValue(std::lround(mods[2])).value_or(MaskShape::rectangle);
    const ShapeCoverage coverage(shapeKind, shape[0], shape[1], shape[2], shape[3], mods[0], mods[1],
                                 paramOr(params, "aspect", 1.0f), mods[3] >= 0.5f);
    const float invW = 1.0f / static_cast<float>(size.width), invH = 1.0f / static_cast<float>(size.height);
    // The parameters are unpacked once per region, not per pixel.
    adjustRegion(inputs[0], out, stride, region, LocalAdjustPixel::fromParams(params), [&](int x, int y) {
        // Coverage is evaluated at the pixel's centre, in 0...1 across the whole picture, so the
        // result doesn't depend on how regions are cut.
        return coverage.at((static_cast<float>(x) + 0.5f) * invW, (static_cast<float>(y) + 0.5f) * invH);
    });
}

// The mask image has its own size; it is sampled in normalised picture coordinates.
void imageRegion(std::span<const KernelInput> inputs, float* out, std::size_t stride, KernelRegion region,
                 ImageSize size, const KernelParams& params, const void*) {
    const KernelInput& mask = inputs[1];
    const bool invert = paramOr(params, "mods", Float4{})[3] >= 0.5f;
    const float sx = static_cast<float>(mask.width) / static_cast<float>(size.width);
    const float sy = static_cast<float>(mask.height) / static_cast<float>(size.height);
    adjustRegion(inputs[0], out, stride, region, LocalAdjustPixel::fromParams(params), [&](int x, int y) {
        float sample[4];
        // Adding 0.5 moves to the pixel's centre and subtracting it returns to sample indices.
        // With a mask 100 wide over a picture 400 wide, sx is 0.25 and x = 2 samples at 0.125.
        sampleBilinear(mask, (static_cast<float>(x) + 0.5f) * sx - 0.5f, (static_cast<float>(y) + 0.5f) * sy - 0.5f,
                       sample);
        return invert ? 1.0f - sample[0] : sample[0];
    });
}

void bitmapRegion(std::span<const KernelInput>, float* out, std::size_t stride, KernelRegion region, ImageSize,
                  const KernelParams&, const void* payload) {
    // The payload is untyped, so a node using this kernel must hold a GreyImage, as
    // greyBitmapImage arranges.
    const auto& bitmap = *static_cast<const GreyImage*>(payload);
    for (int row = 0; row < region.height; ++row) {
        float* target = out + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < region.width; ++x) {
            // GreyImage::at has no bounds check; the region must lie within the bitmap, whose size
            // the node takes as its own.
            const float v = static_cast<float>(bitmap.at(region.x + x, region.y + row)) / 255.0f;
            target[4 * x] = target[4 * x + 1] = target[4 * x + 2] = v;
            target[4 * x + 3] = 1.0f;
        }
    }
}

} // namespace

void registerMaskKernels() {
    // Initialising a function-local static runs the lambda once, even when several threads arrive
    // together.
    static const bool registered = [] {
        auto& registry = KernelRegistry::shared();
        registry.registerRegionKernel(kMaskedShapeKernel, shapeRegion);
        registry.registerRegionKernel(kMaskedImageKernel, imageRegion);
        registry.registerRegionKernel(kBrushBitmapKernel, bitmapRegion);
        return true;
    }();
    (void)registered;
}

Image greyBitmapImage(std::shared_ptr<const GreyImage> bitmap) {
    // A missing or empty raster gives a null image rather than a node without pixels.
    if (!bitmap || bitmap->width < 1 || bitmap->height < 1) return {};
    registerMaskKernels();
    auto node = std::make_shared<ImageNode>();
    node->kind = NodeKind::kernel;
    node->name = kBrushBitmapKernel;
    node->size = {bitmap->width, bitmap->height};
    node->format = PixelFormat::r8Unorm;
    node->isOpaque = true;
    // Moved last, since the size above is still read through `bitmap`; the node then shares
    // ownership of the raster.
    node->payload = std::move(bitmap);
    return Image(std::move(node));
}

} // namespace tw
