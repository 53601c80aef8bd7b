#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/RowSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {

class Image;

// What a node of the lazy graph is, for rendering and for tests that inspect the graph.
enum class NodeKind {
    source,   // pixels given by the caller (a decoded still, a video frame), whole or by rows
    kernel,   // one of the system's own kernels, by fragment-function name
    builtin,  // a stand-in for a framework or Core Image built-in ("CIColorMatrix", "exposure", ...)
    ciStep,   // a Core Image step: a sub-graph over its inputs with a colour space
};

struct ImageNode {
    NodeKind kind = NodeKind::source;
    std::string name;          // kernel fragment-function name or built-in name; empty for sources
    KernelParams params;       // named parameters as passed
    std::vector<Image> inputs; // in the order the caller gave them
    ImageSize size;
    PixelFormat format = PixelFormat::unspecified;
    ColorSpace colorSpace = ColorSpace::extendedLinearSRGB; // for ciStep: the step's colour space
    AlphaType alphaType = AlphaType::nonPremultiplied;
    bool isOpaque = false;                                 // sources: alpha is known to be 1
    std::shared_ptr<const PixelBuffer> pixels;             // sources given whole
    std::shared_ptr<const RowSource> rows;                 // sources made by rows on demand
    std::shared_ptr<const void> payload;                   // kernel-private data (e.g. a cube table)
};

// A lazy image: a node of a filter graph that knows its size without rendering.
// Copies share the node; images are immutable and safe to pass between threads.
// Pixels appear only when a RenderContext renders the image.
class Image {
public:
    Image() = default; // a null image: no node
    explicit Image(std::shared_ptr<const ImageNode> node) : node_(std::move(node)) {}

    // An image over caller-given pixels (float RGBA in the working space).
    static Image fromPixels(PixelBuffer pixels, bool isOpaque = false);
    static Image fromPixels(std::shared_ptr<const PixelBuffer> pixels, bool isOpaque = false);
    // An image whose pixels a RowSource makes when a render reads them.
    static Image fromRows(std::shared_ptr<const RowSource> rows, bool isOpaque = false);

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    ImageSize size() const { return node_ ? node_->size : ImageSize{}; }
    int width() const { return size().width; }
    int height() const { return size().height; }
    const ImageNode& node() const { return *node_; }
    const std::shared_ptr<const ImageNode>& nodePointer() const { return node_; }

    // Same node: the identity that "a neutral stage returns the same image" tests use.
    bool isSameImage(const Image& other) const { return node_ == other.node_; }

private:
    std::shared_ptr<const ImageNode> node_;
};

} // namespace tw
