#pragma once

#include "Platform/Image/FloatRows.h"
#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/KernelRegistry.h"

#include <cstdint>
#include <vector>

namespace tw {

// A DAG of point nodes run as one pass: for each span of an output row, every
// node computes its span in topological order into a small scratch buffer that
// the next node reads while it is still in cache; the last node writes straight
// into the output. Leaves are rendered buffers (sources, region results).
//
// Inputs of another size are read at the same pixel coordinates; outside an
// input's extent (and outside a node's own extent) pixels are transparent black.
//
// On a CPU with AVX2 (and not AVX-512, whose kernels take RGBA spans) the ops
// whose kernel has a form over channel blocks (PointBlockKernel) hand their
// spans to each other as blocks: the spans turn from RGBA pixels into blocks
// where a leaf or another op's RGBA span enters one, and back where the root
// leaves, instead of in every kernel. The floats are the same either way.
struct FusedProgram {
    struct Op {
        const PointKernel* kernel = nullptr;
        const ImageNode* node = nullptr;
        int firstInput = 0; // into inputRefs
        int inputCount = 0;
        PixelFormat rounding = PixelFormat::rgba32Float;
        // The kernel's form over channel blocks, if it has one (KernelRegistry::Entry::pointBlocks).
        const PointBlocks* blocks = nullptr;
    };
    // A leaf's rendered pixels: floats, or halves (a result kept as halves).
    struct Leaf {
        const PixelBuffer* pixels = nullptr;
        const HalfPixelBuffer* halves = nullptr;
    };
    std::vector<Leaf> leaves;
    std::vector<Op> ops;        // topological order; the last one is the root
    std::vector<int> inputRefs; // >= 0: an op; < 0: leaf (-1 - ref)
    int spanCount = 0;          // scratch spans the ops share (assignSpans)

    // Gives each op but the root (which writes the output) a scratch span,
    // shared with ops whose values are no longer read: once the ops are in
    // place, before the first pass.
    void assignSpans();

    // A leaf's pixels for one pass: its rows in memory and its extent; or,
    // with `halves`, the whole leaf as IEEE halves (see RowSource::halfPixels),
    // each span converted as it is read.
    struct LeafRows {
        FloatRows rows;
        ImageSize size;
        const std::uint16_t* halves = nullptr;
    };
    static LeafRows rowsOfLeaf(const Leaf& leaf);

    // Where the root's rows go: floats, or halves (`halves.data` set), which
    // only a root whose format rounds to halves writes; each span is then
    // computed in scratch and coded to halves on its way out.
    struct OutRows {
        MutableFloatRows floats;
        MutableHalfRows halves;
        OutRows(const MutableFloatRows& f) : floats(f) {}
        OutRows(const MutableHalfRows& h) : halves(h) {}
    };

    // Renders the root over rows [firstRow, endRow) of `out` (the root's size).
    // `streamOut`: the rows are not read again while they would still be in
    // cache, so they are written past it (see runRows).
    void runBand(const OutRows& out, int width, int firstRow, int endRow, bool streamOut = false) const;
    // The same with each leaf read from `leafRows` (one per leaf, holding at
    // least the band's rows of it) and the root's rows written to `out`, which
    // may hold only the band: a pass over sources made a band at a time.
    // With `streamOut` the root computes each span into scratch and the span,
    // rounded on its way, goes to `out` by non-temporal stores: a plain store
    // first reads every line of a frame-sized output from memory, a third more
    // memory traffic for a pass that reads one frame and writes another.
    // With `streamOut` and `keep`, the root's rounded rows also go to `keep`,
    // which may be where a leaf's rows lie (each span is written there after
    // every op has read it): a band a later pass reads at once stays in cache
    // while the output still goes past it.
    void runRows(const LeafRows* leafRows, const OutRows& out, int width, int firstRow, int endRow,
                 bool streamOut = false, const MutableFloatRows* keep = nullptr) const;

private:
    std::vector<int> opSpans_;      // per op: its span among the ops' spans
    std::vector<char> opInBlocks_;  // per op: it runs over channel blocks
};

} // namespace tw
