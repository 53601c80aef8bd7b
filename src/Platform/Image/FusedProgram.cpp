#include "Platform/Image/FusedProgram.h"

#include "Platform/Image/PixelFormatRounding.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tw {

namespace {

// Pixels a node computes at a time: its scratch (4 KiB) stays in L1 while the
// next node reads it.
constexpr int kSpan = 256;
constexpr std::size_t kSpanFloats = static_cast<std::size_t>(kSpan) * 4;

// Per-thread scratch, grown once and reused by every later pass on that thread.
struct Scratch {
    std::vector<float> floats;
    std::vector<const float*> slots;
    std::vector<const float*> inputs;
    std::vector<FusedProgram::LeafRows> leaves;

    void prepare(std::size_t slotCount, std::size_t inputCount) {
        if (floats.size() < slotCount * kSpanFloats) floats.resize(slotCount * kSpanFloats);
        if (slots.size() < slotCount) slots.resize(slotCount);
        if (inputs.size() < inputCount) inputs.resize(inputCount);
    }
    float* span(std::size_t slot) { return floats.data() + slot * kSpanFloats; }
};

Scratch& threadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// How many of `count` pixels from (x, y) lie inside an extent.
int validCount(int width, int height, int x, int y, int count) {
    if (y >= height) return 0;
    return std::clamp(width - x, 0, count);
}

void zeroTail(float* span, int valid, int count) {
    if (valid < count)
        std::memset(span + static_cast<std::size_t>(valid) * 4, 0, static_cast<std::size_t>(count - valid) * 4 * sizeof(float));
}

const float* leafSpan(const FusedProgram::LeafRows& leaf, float* scratch, int x, int y, int count) {
    const ImageSize size = leaf.size;
    if (y < size.height && x + count <= size.width) return leaf.rows.pixel(x, y);
    const int valid = validCount(size.width, size.height, x, y, count);
    if (valid > 0) std::memcpy(scratch, leaf.rows.pixel(x, y), static_cast<std::size_t>(valid) * 4 * sizeof(float));
    zeroTail(scratch, valid, count);
    return scratch;
}

// Outputs at least this large cannot stay in a cache until anything reads them
// (a 4K frame is 133 MB): writing them with ordinary stores first reads every
// line in, which a streaming store skips.
constexpr std::size_t kStreamedOutputBytes = std::size_t{16} << 20;

} // namespace

void FusedProgram::runBand(PixelBuffer& out, int firstRow, int endRow) const {
    std::vector<LeafRows>& views = threadScratch().leaves;
    views.clear();
    for (const PixelBuffer* leaf : leaves) views.push_back({rowsOf(*leaf), {leaf->width, leaf->height}});
    const bool stream = out.rgba.size() * sizeof(float) >= kStreamedOutputBytes;
    runRows(views.data(), rowsOf(out), out.width, firstRow, endRow, stream);
}

void FusedProgram::runRows(const LeafRows* leafRows, const MutableFloatRows& out, int width, int firstRow,
                           int endRow, bool stream) const {
    Scratch& scratch = threadScratch();
    const std::size_t leafCount = leaves.size();
    scratch.prepare(leafCount + ops.size(), inputRefs.size());
    const std::size_t rootIndex = ops.size() - 1;

    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 0; x < width; x += kSpan) {
            const int count = std::min(kSpan, width - x);
            for (std::size_t l = 0; l < leafCount; ++l)
                scratch.slots[l] = leafSpan(leafRows[l], scratch.span(l), x, y, count);
            for (std::size_t o = 0; o < ops.size(); ++o) {
                const Op& op = ops[o];
                // A streamed root is made in scratch and rounded on its way out.
                const bool streamed = o == rootIndex && stream;
                float* target = o == rootIndex && !stream ? out.pixel(x, y) : scratch.span(leafCount + o);
                const float** in = scratch.inputs.data() + op.firstInput;
                for (int k = 0; k < op.inputCount; ++k) {
                    const int ref = inputRefs[static_cast<std::size_t>(op.firstInput + k)];
                    in[k] = ref >= 0 ? scratch.slots[leafCount + static_cast<std::size_t>(ref)]
                                     : scratch.slots[static_cast<std::size_t>(-1 - ref)];
                }
                const ImageSize size = op.node->size;
                const int valid = validCount(size.width, size.height, x, y, count);
                if (valid > 0) {
                    (*op.kernel)(in, target, valid, x, y, size, op.node->params, op.node->payload.get());
                    if (streamed)
                        roundToFormatStreamed(target, out.pixel(x, y), static_cast<std::size_t>(valid), op.rounding);
                    else
                        roundToFormat(target, static_cast<std::size_t>(valid), op.rounding);
                }
                zeroTail(target, valid, count);
                if (streamed) zeroTail(out.pixel(x, y), valid, count);
                scratch.slots[leafCount + o] = target;
            }
        }
    }
#if defined(__x86_64__)
    // Streaming stores are weakly ordered: they must land before another thread reads the rows.
    if (stream) _mm_sfence();
#endif
}

} // namespace tw
