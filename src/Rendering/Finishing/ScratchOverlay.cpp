/*
 * Fits an overlay to a picture size and avoids repeating the resample on each render. The entry
 * function sends matching sizes straight back, resamples uncacheable overlays directly and takes
 * the rest from a small cache guarded by a mutex. A cache miss renders through a private context,
 * and the cached pixels are then wrapped in a copy node.
 */
#include "Rendering/Finishing/ScratchOverlay.h"

#include "Platform/Image/Filters.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/NodeBuilder.h"
#include "Platform/Image/RenderContext.h"

#include <cstring>
#include <memory>
#include <mutex>

namespace tw {

namespace {

constexpr const char* kFittedOverlay = "fittedOverlay";

// Four floats per pixel are copied without regard to position, so the cached pixels must already
// have the output size.
void copySpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&, const void*) {
    std::memcpy(out, in[0], static_cast<std::size_t>(count) * 4 * sizeof(float));
}

void registerFittedOverlayKernel() {
    // A function-local static is initialised once even with several threads, so repeated calls
    // register the kernel a single time.
    static const bool registered = [] {
        KernelRegistry::shared().registerPointKernel(kFittedOverlay, copySpan);
        return true;
    }();
    (void)registered;
}

struct Fitted {
    Image overlay; // held, so no other node can take its address while cached
    ImageSize size;
    Image pixels;
};

// Renders at full float precision; the copy node rounds per render.
Image renderResample(const Image& overlay, ImageSize size) {
    static const auto context = RenderContext::create({PixelFormat::rgba32Float, 0});
    auto pixels = std::make_shared<PixelBuffer>(context->render(filters::resample(overlay, size)));
    return Image::fromPixels(std::shared_ptr<const PixelBuffer>(std::move(pixels)), overlay.node().isOpaque);
}

Image cachedResample(const Image& overlay, ImageSize size) {
    static std::mutex mutex;
    static Fitted recent[2];
    // The lock is held during the render too, so a second thread wanting the same size waits and
    // then finds it instead of rendering it again.
    std::lock_guard guard(mutex);
    for (const Fitted& fitted : recent)
        if (fitted.overlay && &fitted.overlay.node() == &overlay.node() && fitted.size == size) return fitted.pixels;
    // The newest render goes in slot 0 and the older one drops out. Hits do not reorder the slots.
    recent[1] = std::move(recent[0]);
    recent[0] = {overlay, size, renderResample(overlay, size)};
    return recent[0].pixels;
}

} // namespace

Image fittedScratchOverlay(const Image& overlay, ImageSize size) {
    if (!overlay || overlay.size() == size) return overlay;
    // Only a source is cached: its pixels cannot change under the same node.
    if (overlay.node().kind != NodeKind::source || size.isEmpty()) return filters::resample(overlay, size);
    registerFittedOverlayKernel();
    return makeImage({.kind = NodeKind::kernel, .name = kFittedOverlay, .inputs = {cachedResample(overlay, size)},
                      .size = size});
}

} // namespace tw
