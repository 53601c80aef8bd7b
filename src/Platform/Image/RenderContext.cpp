#include "Platform/Image/RenderContext.h"

#include "Platform/Image/GraphExecutor.h"
#include "Platform/Image/KernelRegistry.h"

#include <mutex>

namespace tw {

namespace {

// Everything a render needs lives in its own GraphExecutor and in per-thread
// scratch, so renders share no mutable state but the buffer pool, whose lock
// covers a few pointer moves. Intermediate buffers stay in the pool between
// renders (the next frame of a preview needs the same ones); a purge frees them.
class CpuRenderContext final : public RenderContext {
public:
    explicit CpuRenderContext(Options options) : options_(options) {}

    PixelBuffer render(const Image& image) override {
        PixelBuffer out;
        render(image, out);
        return out;
    }

    void render(const Image& image, PixelBuffer& into) override {
        GraphExecutor(options_.workingFormat, options_.threadCount, &pool_).render(image, into);
    }

    bool renderHalves(const Image& image, HalfPixelBuffer& into) override {
        return GraphExecutor(options_.workingFormat, options_.threadCount, &pool_).renderHalves(image, into);
    }

    bool renderRows(const Image& image, RowSink& sink) override {
        return GraphExecutor(options_.workingFormat, options_.threadCount, &pool_).renderRows(image, sink);
    }

    void purgeCaches() override {
        std::lock_guard lock(mutex_);
        pool_.clear();
    }

    const Options& options() const override { return options_; }

private:
    const Options options_;
    std::mutex mutex_;
    BufferPool pool_;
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
