#include "Platform/Image/FusedProgram.h"

#include "Platform/Foundation/ThreadScratch.h"
#include "Platform/Image/ChannelBlocks.h"
#include "Platform/Image/CpuFeatures.h"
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

// How far a value's alpha is known to be rounded to a half already: not
// known, every pixel (by the vector rounding, or coming from halves), or a
// count n > 0 whose last pixel, n - 1, was rounded as a single float (see
// roundBlocksToHalf; that rounding keeps a NaN's payload, the vector one cuts it).
constexpr int kAlphaUnknown = -1;
constexpr int kAlphaRoundedAll = 0;

// Whether rounding the first `count` pixels' alpha to halves leaves every one
// as it is, for an alpha rounded as `rounded` says: the vector rounding of a
// half again is the same half, and so is the single one of anything rounded.
bool alphaRoundedFor(int rounded, int count) { return rounded == kAlphaRoundedAll || rounded >= count; }

// How far alpha is rounded once the first `valid` pixels went through the
// half rounding: all of them, but for a last pixel of an odd count rounded alone.
int alphaAfterHalfRounding(int valid) { return valid % 2 == 0 ? kAlphaRoundedAll : valid; }

// Ops run over channel blocks where the CPU has AVX2 but not AVX-512 (whose
// kernels take RGBA spans sixteen pixels at a time).
bool blocksAvailable() {
    static const bool available = cpuHasAvx2Fma() && !cpuHasAvx512();
    return available;
}

// Per-thread scratch, grown once and reused by every later pass on that thread.
struct Scratch {
    std::vector<float> floats;
    std::vector<const float*> slots;
    std::vector<const float*> inputs;
    std::vector<FusedProgram::LeafRows> leaves;
    // Per value (leaves, then ops), with blocks: its layout, its copy in the
    // other layout in this span, and its alpha's rounding.
    std::vector<char> inBlocks;
    std::vector<const float*> other;
    std::vector<int> alphaRounded;
    // Per op, in this run: it takes channel blocks.
    std::vector<char> opBlocks;
    std::vector<char> beside;

    void prepareValues(std::size_t valueCount) {
        if (inBlocks.size() < valueCount) {
            inBlocks.resize(valueCount);
            other.resize(valueCount);
            alphaRounded.resize(valueCount);
            opBlocks.resize(valueCount);
        }
    }

    void prepare(std::size_t spanCount, std::size_t slotCount, std::size_t inputCount) {
        if (floats.size() < spanCount * kSpanFloats) floats.resize(spanCount * kSpanFloats);
        if (slots.size() < slotCount) slots.resize(slotCount);
        if (inputs.size() < inputCount) inputs.resize(inputCount);
    }
    float* span(std::size_t slot) { return floats.data() + slot * kSpanFloats; }
};

Scratch& threadScratch() {
    thread_local ThreadScratch<Scratch> scratchKept;
    Scratch& scratch = *scratchKept;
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
    const std::size_t valueCount = leafCount + ops.size();
    const auto opSpans = static_cast<std::size_t>(spanCount);
    const bool toHalves = out.halves.data != nullptr;
    const bool rootInScratch = streamOut || toHalves;
    const bool anyBlocks = std::find(opInBlocks_.begin(), opInBlocks_.end(), 1) != opInBlocks_.end();
    // Spans: the leaves', the ops', the root's (in scratch), and with blocks a
    // block root, a kernel's RGBA result where its block form declined, and
    // each value's copy in the other layout.
    const std::size_t rootSpanIndex = leafCount + opSpans;
    const std::size_t blockRootIndex = rootSpanIndex + 1, declinedIndex = rootSpanIndex + 2,
                      otherBase = rootSpanIndex + 3;
    scratch.prepare(anyBlocks ? otherBase + valueCount : rootSpanIndex + (rootInScratch ? 1 : 0), valueCount,
                    inputRefs.size());
    float* const rootSpan = rootInScratch ? scratch.span(rootSpanIndex) : nullptr;
    const std::size_t rootIndex = ops.size() - 1;
    if (anyBlocks) scratch.prepareValues(valueCount);
    // Per value: whether its span holds blocks, and how far its alpha is known
    // to be rounded to a half already (alphaRoundedFor). Leaves are RGBA.
    if (anyBlocks) {
        for (std::size_t l = 0; l < leafCount; ++l) {
            scratch.inBlocks[l] = 0;
            scratch.alphaRounded[l] = leafRows[l].halves ? kAlphaRoundedAll : kAlphaUnknown;
        }
    }
    const auto valueOf = [&](int ref) {
        return ref >= 0 ? leafCount + static_cast<std::size_t>(ref) : static_cast<std::size_t>(-1 - ref);
    };
    // An op that reads a leaf of floats runs on RGBA spans: it reads the
    // leaf's rows where they lie, its own steps turn them into channels on
    // the way, and the op after it turns its result into blocks in cache.
    // Taking the leaf into blocks first copied it from memory once more: the
    // look alone over a float still ran a sixth slower.
    if (anyBlocks) {
        for (std::size_t o = 0; o < ops.size(); ++o) {
            const Op& op = ops[o];
            bool blocks = opInBlocks_[o] != 0;
            const int read = blocks && op.blocks->blockInputs >= 0 ? op.blocks->blockInputs : op.inputCount;
            for (int k = 0; blocks && k < read; ++k)
                if (const int ref = inputRefs[static_cast<std::size_t>(op.firstInput + k)];
                    ref < 0 && !leafRows[static_cast<std::size_t>(-1 - ref)].halves)
                    blocks = false;
            scratch.opBlocks[o] = blocks ? 1 : 0;
        }
        // And a block op gains only beside another: alone, its input goes into
        // blocks and its result back out, where its RGBA form does both in
        // registers (the look at 65 % over a float still ran 6 % slower so).
        // Dropping a lone one leaves every other op's neighbours as they were.
        std::vector<char>& beside = scratch.beside;
        beside.assign(ops.size(), 0);
        for (std::size_t o = 0; o < ops.size(); ++o)
            for (int k = 0; scratch.opBlocks[o] && k < ops[o].inputCount; ++k)
                if (const int ref = inputRefs[static_cast<std::size_t>(ops[o].firstInput + k)];
                    ref >= 0 && scratch.opBlocks[static_cast<std::size_t>(ref)])
                    beside[o] = beside[static_cast<std::size_t>(ref)] = 1;
        for (std::size_t o = 0; o < ops.size(); ++o) scratch.opBlocks[o] = scratch.opBlocks[o] && beside[o];
    }
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 0; x < width; x += kSpan) {
            const int count = std::min(kSpan, width - x);
            // The root's span in scratch on its way out, rounded to the root's
            // format (coding to halves is a half root's rounding), kept where
            // asked, and transparent black past `valid` in the output.
            const auto leaveScratch = [&](float* from, int valid, PixelFormat rounding) {
                if (valid > 0) {
                    float* const kept = keep ? keep->pixel(x, y) : nullptr;
                    const auto floats = static_cast<std::size_t>(valid) * 4;
                    if (toHalves) {
                        if (streamOut) {
                            floatsToHalvesStreamed(from, out.halves.pixel(x, y), floats, kept);
                        } else {
                            floatsToHalves(from, out.halves.pixel(x, y), floats);
                            if (kept) halvesToFloats(out.halves.pixel(x, y), kept, floats);
                        }
                    } else {
                        roundToFormatStreamed(from, out.floats.pixel(x, y), static_cast<std::size_t>(valid), rounding,
                                              kept);
                    }
                }
                if (keep) zeroTail(keep->pixel(x, y), valid, count);
                if (toHalves) {
                    if (valid < count)
                        std::memset(out.halves.pixel(x + valid, y), 0,
                                    static_cast<std::size_t>(count - valid) * 4 * sizeof(std::uint16_t));
                } else {
                    zeroTail(out.floats.pixel(x, y), valid, count);
                }
            };
            for (std::size_t l = 0; l < leafCount; ++l) {
                // With blocks, a leaf of halves is converted where it is first
                // read, straight into the layout that reader takes, and into the
                // other one from its halves too where a later reader takes that
                // (see view): a half is half the bytes of a float to read.
                scratch.slots[l] = anyBlocks && leafRows[l].halves
                                       ? nullptr
                                       : leafSpan(leafRows[l], scratch.span(l), x, y, count);
            }
            if (anyBlocks) std::fill_n(scratch.other.begin(), valueCount, nullptr);
            // A leaf of halves in either layout straight from its halves.
            const auto fromHalves = [&](const LeafRows& leaf, float* to, bool blocks) {
                if (!blocks) {
                    leafSpan(leaf, to, x, y, count);
                    return;
                }
                const int valid = validCount(leaf.size.width, leaf.size.height, x, y, count);
                if (valid > 0)
                    blocksFromHalves(leaf.halves + (static_cast<std::size_t>(y) * static_cast<std::size_t>(leaf.size.width) +
                                                    static_cast<std::size_t>(x)) * 4,
                                     to, valid);
                zeroBlockPixels(to, valid, count);
            };
            // A value's span in the layout asked for, converted once a span.
            const auto view = [&](std::size_t v, bool blocks) -> const float* {
                if (!scratch.slots[v]) {
                    fromHalves(leafRows[v], scratch.span(v), blocks);
                    scratch.slots[v] = scratch.span(v);
                    scratch.inBlocks[v] = blocks ? 1 : 0;
                }
                if (static_cast<bool>(scratch.inBlocks[v]) == blocks) return scratch.slots[v];
                if (!scratch.other[v]) {
                    float* to = scratch.span(otherBase + v);
                    if (v < leafCount && leafRows[v].halves)
                        fromHalves(leafRows[v], to, blocks);
                    else if (blocks)
                        blocksFromPixels(scratch.slots[v], to, count);
                    else
                        pixelsFromBlocks(scratch.slots[v], to, count);
                    scratch.other[v] = to;
                }
                return scratch.other[v];
            };
            for (std::size_t o = 0; o < ops.size(); ++o) {
                const Op& op = ops[o];
                const bool blocks = anyBlocks && scratch.opBlocks[o];
                const bool isRoot = o == rootIndex;
                float* const rgbaTarget = !isRoot       ? scratch.span(leafCount + static_cast<std::size_t>(opSpans_[o]))
                                          : rootInScratch ? rootSpan
                                                          : out.floats.pixel(x, y);
                float* const target = blocks && isRoot ? scratch.span(blockRootIndex) : rgbaTarget;
                const float** in = scratch.inputs.data() + op.firstInput;
                const int read = blocks && op.blocks->blockInputs >= 0 ? op.blocks->blockInputs : op.inputCount;
                for (int k = 0; k < op.inputCount; ++k) {
                    const std::size_t v = valueOf(inputRefs[static_cast<std::size_t>(op.firstInput + k)]);
                    in[k] = k >= read ? nullptr : anyBlocks ? view(v, blocks) : scratch.slots[v];
                }
                const ImageSize size = op.node->size;
                const int valid = validCount(size.width, size.height, x, y, count);
                // A root in scratch is rounded on its way out of it.
                const bool fromScratch = isRoot && rootInScratch;
                if (blocks) {
                    int alpha = kAlphaUnknown;
                    if (valid > 0) {
                        if (!op.blocks->kernel(in, target, valid, x, y, size, op.node->params, op.node->payload.get())) {
                            for (int k = 0; k < op.inputCount; ++k)
                                in[k] = view(valueOf(inputRefs[static_cast<std::size_t>(op.firstInput + k)]), false);
                            float* declined = scratch.span(declinedIndex);
                            (*op.kernel)(in, declined, valid, x, y, size, op.node->params, op.node->payload.get());
                            blocksFromPixels(declined, target, valid);
                        }
                        const int inAlpha =
                            op.inputCount > 0
                                ? scratch.alphaRounded[valueOf(inputRefs[static_cast<std::size_t>(op.firstInput)])]
                                : kAlphaUnknown;
                        if (op.rounding == PixelFormat::rgba16Float && !fromScratch) {
                            const bool keepAlpha = op.blocks->keepsAlpha && alphaRoundedFor(inAlpha, valid);
                            roundBlocksToHalf(target, valid, !keepAlpha);
                            alpha = keepAlpha ? inAlpha : alphaAfterHalfRounding(valid);
                        } else if (op.blocks->keepsAlpha) {
                            alpha = inAlpha;
                        }
                    } else {
                        alpha = kAlphaRoundedAll;
                    }
                    zeroBlockPixels(target, valid, count);
                    scratch.alphaRounded[leafCount + o] = alpha;
                    if (!isRoot) {
                        scratch.inBlocks[leafCount + o] = 1;
                        scratch.slots[leafCount + o] = target;
                        continue;
                    }
                    // The root leaves as RGBA pixels: rounded already unless in scratch.
                    pixelsFromBlocks(target, rgbaTarget, count);
                    if (fromScratch) leaveScratch(rgbaTarget, valid, op.rounding);
                    continue;
                }
                if (valid > 0) (*op.kernel)(in, target, valid, x, y, size, op.node->params, op.node->payload.get());
                if (fromScratch) {
                    leaveScratch(target, valid, op.rounding);
                } else {
                    if (valid > 0) roundToFormat(target, static_cast<std::size_t>(valid), op.rounding);
                    zeroTail(target, valid, count);
                }
                scratch.slots[leafCount + o] = target;
                if (anyBlocks) {
                    scratch.inBlocks[leafCount + o] = 0;
                    scratch.alphaRounded[leafCount + o] =
                        valid <= 0                                 ? kAlphaRoundedAll
                        : op.rounding == PixelFormat::rgba16Float ? alphaAfterHalfRounding(valid)
                                                                   : kAlphaUnknown;
                }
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
    opInBlocks_.assign(count, 0);
    for (std::size_t o = 0; o < count; ++o) {
        const Op& op = ops[o];
        // The block rounding knows halves only; other formats keep RGBA spans.
        const bool rounds = op.rounding == PixelFormat::rgba16Float || op.rounding == PixelFormat::rgba32Float;
        opInBlocks_[o] = blocksAvailable() && op.blocks && op.blocks->kernel && rounds ? 1 : 0;
    }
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
