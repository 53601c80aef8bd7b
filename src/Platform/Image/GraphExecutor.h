#pragma once

#include "Platform/Image/FusedProgram.h"
#include "Platform/Image/Image.h"

#include <memory>
#include <unordered_map>

namespace tw {

// Renders one image graph, once. Runs of point nodes become fused programs;
// region nodes (and the leaves of fused programs) are rendered into whole
// buffers first, each at most once per render however often it is used.
class GraphExecutor {
public:
    GraphExecutor(PixelFormat workingFormat, int maxThreads) : workingFormat_(workingFormat), maxThreads_(maxThreads) {}

    // `into` becomes the image's size (reallocated only when it differs).
    void render(const Image& image, PixelBuffer& into);

private:
    PixelFormat formatOf(const ImageNode& node) const;
    bool isPoint(const ImageNode& node) const;
    // Skips steps that change nothing (same size, no further rounding), so their
    // body's last node writes straight into the step's output.
    const ImageNode& resolve(const ImageNode& node) const;

    const PixelBuffer& materialise(const ImageNode& node);
    void renderNode(const ImageNode& node, PixelBuffer& out);
    void copySource(const ImageNode& node, PixelBuffer& out);
    void renderRegion(const ImageNode& node, PixelBuffer& out);
    void renderFused(const ImageNode& node, PixelBuffer& out);

    struct ProgramBuilder;

    PixelFormat workingFormat_;
    int maxThreads_;
    std::unordered_map<const ImageNode*, std::unique_ptr<PixelBuffer>> rendered_;
};

} // namespace tw
