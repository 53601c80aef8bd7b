#include "Platform/Image/RenderContext.h"

#include "Platform/Image/GraphExecutor.h"
#include "Platform/Image/KernelRegistry.h"

#include <mutex>

namespace tw {

namespace {

// Everything a render needs lives in its own GraphExecutor (intermediate
// buffers for that render only) and in per-thread scratch, so renders share no
// mutable state and take no lock. The context's lock covers creation and
// purging; it holds no pixels between renders today, so a purge has nothing to
// drop yet, but it is the one place a cache added later must be cleared.
class CpuRenderContext final : public RenderContext {
public:
    explicit CpuRenderContext(Options options) : options_(options) {}

    PixelBuffer render(const Image& image) override {
        PixelBuffer out;
        render(image, out);
        return out;
    }

    void render(const Image& image, PixelBuffer& into) override {
        GraphExecutor(options_.workingFormat, options_.threadCount).render(image, into);
    }

    void purgeCaches() override { std::lock_guard lock(mutex_); }

    const Options& options() const override { return options_; }

private:
    const Options options_;
    std::mutex mutex_;
};

std::mutex& creationMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::shared_ptr<RenderContext> RenderContext::create(Options options) {
    std::lock_guard lock(creationMutex());
    (void)KernelRegistry::shared(); // built-ins registered before the first render
    return std::make_shared<CpuRenderContext>(options);
}

} // namespace tw
