#pragma once

#include "Platform/Image/ImageTypes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tw {

// Read access to one rendered input of a kernel: float RGBA, non-premultiplied,
// with clamped and bilinear sampling helpers (implemented by the executor).
// Only a kernel registered as reading halves (InputPixels::floatsOrHalves) is
// ever given an input kept as IEEE halves: `halves` is set and `rgba` null,
// with the same layout (`rowStride` then counts halves); rowPixels
// (KernelSampling.h) reads either as floats.
struct KernelInput {
    const float* rgba = nullptr; // row-major, 4 floats a pixel
    int width = 0;
    int height = 0;
    std::size_t rowStride = 0; // in floats
    const std::uint16_t* halves = nullptr;
};

// What a region kernel's inputs may be given as. A node whose format rounds
// every value to a half can keep its result as halves, half the bytes to
// write and read back, when every kernel that reads it takes them.
enum class InputPixels { floats, floatsOrHalves };

// What a kernel is asked to produce: a rectangle of its output.
struct KernelRegion {
    int x = 0, y = 0, width = 0, height = 0;
    // This kernel's last call on the same thread was for the rectangle right
    // above (the same columns, rows ending at y) of the same node in the same
    // render: what it kept from that call for rows both read is still good.
    // Only kernels registered as sharing rows are ever told so.
    bool followsBandAbove = false;
};

// A point kernel computes each output pixel from the same pixel of each input
// (plus its position), so the executor may fuse it with its neighbours in one
// pass. `in[i]` points at `count` pixels of input i for the row span starting at
// (x, y); `out` receives `count` pixels. No allocation inside a kernel.
using PointKernel = std::function<void(const float* const* in, float* out, int count, int x, int y,
                                       ImageSize outputSize, const KernelParams& params, const void* payload)>;

// The same kernel over channel blocks, for a point kernel with an AVX2 body:
// `in[i]` and `out` hold `count` pixels as (count + 7) / 8 blocks of 32 floats,
// each block eight pixels' red, green, blue and alpha as the four channel
// registers of Avx2Channels.h hold them (pixels 0 2 4 6 1 3 5 7 in each), so a
// fused program hands a span from one such kernel to the next without turning
// it back into RGBA pixels in between. Lanes past `count` in the last block hold
// anything on the way in and are not read on the way out. Only called on a CPU
// with AVX2 and FMA. Returns false, having written nothing, where its body does
// not cover the parameters: the program then runs the RGBA kernel instead.
using PointBlockKernel = std::function<bool(const float* const* in, float* out, int count, int x, int y,
                                            ImageSize outputSize, const KernelParams& params, const void* payload)>;
struct PointBlocks {
    PointBlockKernel kernel;
    // Both forms give every pixel the alpha of input 0, bit for bit: a value
    // already rounded to the node's format then needs no rounding again.
    bool keepsAlpha = false;
    // How many of the first inputs the block form reads (below zero: all);
    // the others are handed to it as null, so none is turned into blocks.
    int blockInputs = -1;
};

// A general kernel reads its inputs anywhere (sampling, neighbourhoods) and writes
// one region of its output (`out` points at the region's first pixel, `outRowStride` floats a row).
using RegionKernel = std::function<void(std::span<const KernelInput> inputs, float* out, std::size_t outRowStride,
                                        KernelRegion region, ImageSize outputSize, const KernelParams& params,
                                        const void* payload)>;

// The rows of a region kernel's one input that rows [firstRow, endRow) of its
// output read, for an input of `inputHeight` rows and an output of
// `outputHeight`: runs [first, end) from top to bottom into `runs`.
using RowWindow = std::function<void(int firstRow, int endRow, int inputHeight, int outputHeight,
                                     std::vector<std::pair<int, int>>& runs)>;

// How many rows above and below its own an output row of a region kernel reads
// of each input of the output's height, for the node's parameters and payload:
// the executor may then start a band as soon as those rows of its inputs are
// written, before the rest of them. Below zero: any row.
using RowReach = std::function<int(const KernelParams& params, const void* payload)>;

// The system's kernels by fragment-function name. Kernels register once per
// process (at static-initialisation time or on first use); looking up a missing
// name stops the program with "Failed to locate default.metallib", since that means
// the kernel library the build ships is incomplete. A second registration of a
// name keeps the first. The built-ins (Filters.h) are registered here too.
//
// How a kernel behaves:
// - A point kernel writes exactly `count` pixels; the executor calls it for
//   spans of at most a few hundred pixels, on many threads at once, so it keeps
//   no state of its own. Inputs are already positioned at (x, y); where an input
//   is smaller than the output it reads transparent black.
// - A region kernel is called once per band of rows (again concurrently) and
//   writes every pixel of its region; its inputs are whole rendered images.
//   Sampling helpers: KernelSampling.h. Parameters: paramOr (KernelParamAccess.h).
// - Neither allocates per call (keep scratch in a thread_local if one is needed)
//   and neither starts threads.
//
// Registering: do it on first use, from the function that builds the node,
// through a function-local static. (A registrar object in a static library is
// dropped by the linker when nothing else in its file is referenced.)
//
//   namespace {
//   void gainSpan(const float* const* in, float* out, int count, int, int, ImageSize,
//                 const KernelParams& params, const void*) {
//       const float gain = paramOr(params, "gain", 1.0f);           // once per span
//       for (int i = 0; i < count; ++i) {
//           for (int c = 0; c < 3; ++c) out[4 * i + c] = in[0][4 * i + c] * gain;
//           out[4 * i + 3] = in[0][4 * i + 3];
//       }
//   }
//   void shiftRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride,
//                    KernelRegion region, ImageSize, const KernelParams& params, const void*) {
//       const int dx = paramOr(params, "dx", std::int32_t{0});
//       for (int y = 0; y < region.height; ++y)
//           for (int x = 0; x < region.width; ++x)
//               std::memcpy(out + y * outRowStride + x * 4,
//                           pixelClamped(in[0], region.x + x - dx, region.y + y), 4 * sizeof(float));
//   }
//   void registerExampleKernels() {
//       static const bool registered = [] {
//           auto& registry = KernelRegistry::shared();
//           registry.registerPointKernel("gain_fragment", gainSpan);
//           registry.registerRegionKernel("shift_fragment", shiftRegion);
//           return true;
//       }();
//       (void)registered;
//   }
//   } // namespace
//
//   Image gain(const Image& input, float g) {
//       registerExampleKernels();
//       return applyKernel("gain_fragment", {input}, {{"gain", g}}, input.size());
//   }
class KernelRegistry {
public:
    static KernelRegistry& shared();

    // `blocks`, where given, is the kernel's form over channel blocks (PointBlockKernel).
    void registerPointKernel(const std::string& name, PointKernel kernel, PointBlocks blocks = {});
    void registerRegionKernel(const std::string& name, RegionKernel kernel,
                            InputPixels inputs = InputPixels::floats);
    // A region kernel done in two passes over whole images: `firstPass` writes an
    // intermediate the size of the output from the node's inputs (band by band,
    // kept in float), and `kernel` then reads that intermediate as its only
    // input. A separable filter is the case: its second direction needs the
    // first direction's result over neighbouring rows, which a single banded
    // pass would recompute for every band.
    void registerTwoPassRegionKernel(const std::string& name, RegionKernel firstPass, RegionKernel kernel,
                                     InputPixels inputs = InputPixels::floats);
    // A region kernel of one input that, when the input is exactly twice the
    // output's height, reads for output row y only input rows 2y and 2y + 1 (a
    // glow's extract at half size): the executor may then run it on each band
    // of its input right after the band was written, while it is in cache.
    void registerHalvingRegionKernel(const std::string& name, RegionKernel kernel,
                            InputPixels inputs = InputPixels::floats);
    // A region kernel that reads rows beyond its band (a neighbourhood) and can
    // keep what it worked out for the rows it shares with the band below
    // (KernelRegion::followsBandAbove): the executor then gives each thread a
    // run of bands from top to bottom instead of bands one by one.
    void registerRowSharingRegionKernel(const std::string& name, RegionKernel kernel,
                            InputPixels inputs = InputPixels::floats);
    // A region kernel of one input that reads only the input rows `window`
    // gives for each band (a resampling): when that input is a source made by
    // rows, the executor may then make just those rows of each band in
    // per-thread scratch right before the band, and the input never exists whole.
    void registerRowWindowRegionKernel(const std::string& name, RegionKernel kernel, RowWindow window,
                                       InputPixels inputs = InputPixels::floats);
    // Declares the vertical reach of a registered region kernel (and of its
    // first pass, for a two-pass kernel). A kernel without one is taken to
    // read any row of its inputs.
    void declareRowReach(const std::string& name, RowReach reach, RowReach firstPassReach = {});
    // Declares that a two-pass kernel's first pass works `rows` rows at a time
    // where a band holds that many, and row by row (dearer) on the rest: its
    // bands are then cut in whole groups of `rows` wherever the image's height allows.
    void declareFirstPassRowGroup(const std::string& name, int rows);
    bool contains(const std::string& name) const;
    // Fatal when missing (see above). Exactly one of `point` and `region` is
    // set; `firstPass` only beside `region`, for two-pass kernels.
    struct Entry {
        PointKernel point;
        RegionKernel region;
        RegionKernel firstPass;
        bool halvesRows = false;
        bool sharesRows = false;
        RowWindow window;
        // `region` (the first pass of a two-pass kernel, which reads the node's inputs) takes inputs as halves.
        bool readsHalves = false;
        RowReach reach;          // of `region` (declareRowReach)
        RowReach firstPassReach; // of `firstPass`
        int firstPassRowGroup = 1; // of `firstPass` (declareFirstPassRowGroup)
        PointBlocks pointBlocks; // beside `point` (registerPointKernel)
    };
    const Entry& entry(const std::string& name) const;
};

} // namespace tw
