#include "Platform/Image/FusedProgram.h"

#include "Platform/Image/PixelFormatRounding.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {

// Pixels a node computes at a time. Each kernel call reads its parameters and
// sets up its constants again, which at 256 pixels cost a graded frame's
// twelve-node pass a tenth of its time; a span of 1024 (16 KiB) takes most of
// that back, and with the spans shared between nodes (assignSlots) the three
// or so a chain cycles through stay in a core's L1 and L2 caches.
constexpr int kSpan = 1024;
constexpr std::size_t kSpanFloats = static_cast<std::size_t>(kSpan) * 4;

// Per-thread scratch, grown once and reused by every later pass on that thread.
struct Scratch {
    std::vector<float> floats;
    std::vector<const float*> slots;
    std::vector<const float*> inputs;
    std::vector<FusedProgram::LeafRows> leaves;

    void prepare(std::size_t spanCount, std::size_t slotCount, std::size_t inputCount) {
        if (floats.size() < spanCount * kSpanFloats) floats.resize(spanCount * kSpanFloats);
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
    if (leaf.halves) {
        const int valid = validCount(size.width, size.height, x, y, count);
        if (valid > 0)
            halvesToFloats(leaf.halves + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                                          static_cast<std::size_t>(x)) * 4,
                           scratch, static_cast<std::size_t>(valid) * 4);
        zeroTail(scratch, valid, count);
        return scratch;
    }
    if (y < size.height && x + count <= size.width) return leaf.rows.pixel(x, y);
    const int valid = validCount(size.width, size.height, x, y, count);
    if (valid > 0) std::memcpy(scratch, leaf.rows.pixel(x, y), static_cast<std::size_t>(valid) * 4 * sizeof(float));
    zeroTail(scratch, valid, count);
    return scratch;
}

} // namespace

FusedProgram::LeafRows FusedProgram::rowsOfLeaf(const Leaf& leaf) {
    if (leaf.halves) return {{}, {leaf.halves->width, leaf.halves->height}, leaf.halves->rgba.data()};
    return {rowsOf(*leaf.pixels), {leaf.pixels->width, leaf.pixels->height}};
}

void FusedProgram::runBand(const OutRows& out, int width, int firstRow, int endRow, bool streamOut) const {
    std::vector<LeafRows>& views = threadScratch().leaves;
    views.clear();
    for (const Leaf& leaf : leaves) views.push_back(rowsOfLeaf(leaf));
    runRows(views.data(), out, width, firstRow, endRow, streamOut);
}

void FusedProgram::runRows(const LeafRows* leafRows, const OutRows& out, int width, int firstRow,
                           int endRow, bool streamOut, const MutableFloatRows* keep) const {
    Scratch& scratch = threadScratch();
    const std::size_t leafCount = leaves.size();
    const auto opSpans = static_cast<std::size_t>(spanCount);
    const bool toHalves = out.halves.data != nullptr;
    const bool rootInScratch = streamOut || toHalves;
    scratch.prepare(leafCount + opSpans + (rootInScratch ? 1 : 0), leafCount + ops.size(), inputRefs.size());
    float* const rootSpan = rootInScratch ? scratch.span(leafCount + opSpans) : nullptr;
    const std::size_t rootIndex = ops.size() - 1;

    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 0; x < width; x += kSpan) {
            const int count = std::min(kSpan, width - x);
            for (std::size_t l = 0; l < leafCount; ++l)
                scratch.slots[l] = leafSpan(leafRows[l], scratch.span(l), x, y, count);
            for (std::size_t o = 0; o < ops.size(); ++o) {
                const Op& op = ops[o];
                float* target = o != rootIndex  ? scratch.span(leafCount + static_cast<std::size_t>(opSpans_[o]))
                                : rootInScratch ? rootSpan
                                                : out.floats.pixel(x, y);
                const float** in = scratch.inputs.data() + op.firstInput;
                for (int k = 0; k < op.inputCount; ++k) {
                    const int ref = inputRefs[static_cast<std::size_t>(op.firstInput + k)];
                    in[k] = ref >= 0 ? scratch.slots[leafCount + static_cast<std::size_t>(ref)]
                                     : scratch.slots[static_cast<std::size_t>(-1 - ref)];
                }
                const ImageSize size = op.node->size;
                const int valid = validCount(size.width, size.height, x, y, count);
                // A root in scratch is rounded on its way out of it.
                const bool fromScratch = o == rootIndex && rootInScratch;
                if (valid > 0) {
                    (*op.kernel)(in, target, valid, x, y, size, op.node->params, op.node->payload.get());
                    float* const kept = fromScratch && keep ? keep->pixel(x, y) : nullptr;
                    const auto floats = static_cast<std::size_t>(valid) * 4;
                    if (fromScratch && toHalves) {
                        // Coding to halves is the root's rounding (its format is half).
                        if (streamOut) {
                            floatsToHalvesStreamed(target, out.halves.pixel(x, y), floats, kept);
                        } else {
                            floatsToHalves(target, out.halves.pixel(x, y), floats);
                            if (kept) halvesToFloats(out.halves.pixel(x, y), kept, floats);
                        }
                    } else if (fromScratch) {
                        roundToFormatStreamed(target, out.floats.pixel(x, y), static_cast<std::size_t>(valid),
                                              op.rounding, kept);
                    } else {
                        roundToFormat(target, static_cast<std::size_t>(valid), op.rounding);
                    }
                }
                if (fromScratch && keep) zeroTail(keep->pixel(x, y), valid, count);
                if (fromScratch && toHalves) {
                    if (valid < count)
                        std::memset(out.halves.pixel(x + valid, y), 0,
                                    static_cast<std::size_t>(count - valid) * 4 * sizeof(std::uint16_t));
                } else {
                    zeroTail(fromScratch ? out.floats.pixel(x, y) : target, valid, count);
                }
                scratch.slots[leafCount + o] = target;
            }
        }
    }
    if (streamOut) endStreamedStores(); // the stores are seen before the band is reported done
}

// The span of a value whose last reader has run is free for a later op, and
// never one the op itself reads.
void FusedProgram::assignSpans() {
    const std::size_t count = ops.size();
    std::vector<int> lastReader(count, -1);
    for (std::size_t o = 0; o < count; ++o)
        for (int k = 0; k < ops[o].inputCount; ++k)
            if (const int ref = inputRefs[static_cast<std::size_t>(ops[o].firstInput + k)]; ref >= 0)
                lastReader[static_cast<std::size_t>(ref)] = static_cast<int>(o);
    opSpans_.assign(count, -1);
    std::vector<int> released;
    spanCount = 0;
    for (std::size_t o = 0; o + 1 < count; ++o) {
        for (std::size_t v = 0; v < o; ++v) {
            if (opSpans_[v] >= 0 && lastReader[v] >= 0 && lastReader[v] < static_cast<int>(o)) {
                released.push_back(opSpans_[v]);
                lastReader[v] = -1; // freed once
            }
        }
        if (released.empty()) {
            opSpans_[o] = spanCount++;
        } else {
            opSpans_[o] = released.back();
            released.pop_back();
        }
    }
}

} // namespace tw
