#include "Platform/Image/GraphExecutor.h"

#include "Platform/Image/ImageChecks.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/PixelFormatRounding.h"

#include <cstring>

namespace tw {

namespace {

const KernelRegistry::Entry& entryFor(const ImageNode& node) { return KernelRegistry::shared().entry(node.name); }

} // namespace

PixelFormat GraphExecutor::formatOf(const ImageNode& node) const {
    if (node.kind == NodeKind::source) return PixelFormat::rgba32Float;
    return effectiveFormat(node.format, workingFormat_);
}

bool GraphExecutor::isPoint(const ImageNode& node) const {
    if (node.kind == NodeKind::source) return false;
    return static_cast<bool>(entryFor(node).point);
}

const ImageNode& GraphExecutor::resolve(const ImageNode& node) const {
    const ImageNode* current = &node;
    while (current->kind == NodeKind::ciStep && current->inputs.size() == 1) {
        const ImageNode& body = current->inputs.front().node();
        const PixelFormat stepFormat = formatOf(*current);
        const bool sameFormat = stepFormat == PixelFormat::rgba32Float || stepFormat == formatOf(body);
        if (body.size != current->size || !sameFormat) break;
        current = &body;
    }
    return *current;
}

// Collects the point DAG under a root; non-point inputs become leaves.
struct GraphExecutor::ProgramBuilder {
    GraphExecutor& executor;
    FusedProgram program;
    std::unordered_map<const ImageNode*, int> refs;

    int visit(const ImageNode& original) {
        const ImageNode& node = executor.resolve(original);
        if (auto found = refs.find(&node); found != refs.end()) return found->second;
        int ref = 0;
        if (!executor.isPoint(node)) {
            program.leaves.push_back(&executor.materialise(node));
            ref = -static_cast<int>(program.leaves.size());
        } else {
            std::vector<int> inputs;
            for (const Image& input : node.inputs) inputs.push_back(visit(input.node()));
            FusedProgram::Op op{&entryFor(node).point, &node, static_cast<int>(program.inputRefs.size()),
                                static_cast<int>(inputs.size()), executor.formatOf(node)};
            program.inputRefs.insert(program.inputRefs.end(), inputs.begin(), inputs.end());
            program.ops.push_back(op);
            ref = static_cast<int>(program.ops.size()) - 1;
        }
        refs.emplace(&node, ref);
        return ref;
    }
};

void GraphExecutor::render(const Image& image, PixelBuffer& into) {
    if (image.isNull()) {
        into = PixelBuffer();
        return;
    }
    prepareBuffer(into, checkedSize(image.size(), "RenderContext::render"));
    if (image.size().isEmpty()) return;
    renderNode(resolve(image.node()), into);
}

const PixelBuffer& GraphExecutor::materialise(const ImageNode& node) {
    if (node.kind == NodeKind::source) return *node.pixels;
    if (auto found = rendered_.find(&node); found != rendered_.end()) return *found->second;
    auto buffer = std::make_unique<PixelBuffer>(node.size.width, node.size.height);
    renderNode(node, *buffer);
    return *rendered_.emplace(&node, std::move(buffer)).first->second;
}

void GraphExecutor::renderNode(const ImageNode& node, PixelBuffer& out) {
    if (node.kind == NodeKind::source)
        copySource(node, out);
    else if (isPoint(node))
        renderFused(node, out);
    else
        renderRegion(node, out);
}

void GraphExecutor::copySource(const ImageNode& node, PixelBuffer& out) {
    const PixelBuffer& pixels = *node.pixels;
    forEachBand(node.size, maxThreads_, [&](int first, int end) {
        std::memcpy(out.pixel(0, first), pixels.pixel(0, first),
                    static_cast<std::size_t>(end - first) * static_cast<std::size_t>(pixels.width) * 4 * sizeof(float));
    });
}

void GraphExecutor::renderRegion(const ImageNode& node, PixelBuffer& out) {
    const RegionKernel& kernel = entryFor(node).region;
    std::vector<KernelInput> inputs;
    for (const Image& input : node.inputs) {
        const PixelBuffer& buffer = materialise(resolve(input.node()));
        inputs.push_back({buffer.rgba.data(), buffer.width, buffer.height, static_cast<std::size_t>(buffer.width) * 4});
    }
    const PixelFormat format = formatOf(node);
    const std::size_t stride = static_cast<std::size_t>(node.size.width) * 4;
    forEachBand(node.size, maxThreads_, [&](int first, int end) {
        const KernelRegion region{0, first, node.size.width, end - first};
        float* target = out.pixel(0, first);
        kernel(inputs, target, stride, region, node.size, node.params, node.payload.get());
        roundToFormat(target, static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height), format);
    });
}

void GraphExecutor::renderFused(const ImageNode& node, PixelBuffer& out) {
    ProgramBuilder builder{*this, {}, {}};
    builder.visit(node);
    const FusedProgram& program = builder.program;
    forEachBand(node.size, maxThreads_, [&](int first, int end) { program.runBand(out, first, end); });
}

} // namespace tw
