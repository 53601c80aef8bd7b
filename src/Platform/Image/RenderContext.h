#pragma once

#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/RowSink.h"

#include <memory>

namespace tw {

// Renders lazy images on the CPU: tiles in parallel over all cores, consecutive
// per-pixel nodes fused into one pass over each tile, float RGBA working buffers.
// Rendering is safe from any thread and never waits on another render; a
// context holds only caches (its pool of intermediate buffers, kept for the
// next frame), cleared by purgeCaches().
class RenderContext {
public:
    struct Options {
        PixelFormat workingFormat = PixelFormat::rgba16Float;
        int threadCount = 0; // 0: all hardware threads
    };

    static std::shared_ptr<RenderContext> create(Options options);
    static std::shared_ptr<RenderContext> create() { return create(Options{}); }
    virtual ~RenderContext() = default;

    // The image's pixels at its size, non-premultiplied, extended linear sRGB.
    virtual PixelBuffer render(const Image& image) = 0;
    // Renders into a caller-owned buffer of the image's size (no allocation per frame).
    virtual void render(const Image& image, PixelBuffer& into) = 0;
    // The pixels render() gives, each as its IEEE half (8 bytes a pixel; read
    // back, the same floats bit for bit), when they are halves already: the
    // last node rounds to halves, as every node does in the default half
    // working format. The last pass codes its rows straight into `into`
    // (reallocated only when its size differs); no float frame exists. False,
    // and `into` untouched, when they are not (a float working format, a last
    // node declared in another format, a bare source given as floats): the
    // caller renders floats then.
    virtual bool renderHalves(const Image& image, HalfPixelBuffer& into) = 0;
    // Renders into `sink` band by band, with no whole-image buffer, when the
    // image is one fused pass of per-pixel nodes over its sources; false, and
    // nothing written, when it needs whole buffers (then render() it instead).
    // The pixels are those render() gives, bit for bit.
    virtual bool renderRows(const Image& image, RowSink& sink) = 0;

    virtual void purgeCaches() = 0;
    virtual const Options& options() const = 0;

    // Whether tagged 8- and 10-bit Y'CbCr frames can be brought into this
    // context's working space (and back): always, through YCbCrDecoder and
    // YCbCrEncoder, so video paths may ask for 10-bit sources and outputs.
    bool supportsYCbCrFormats() const { return true; }
};

} // namespace tw
