#include "Platform/Image/GraphExecutor.h"

#include "Platform/Foundation/ThreadScratch.h"
#include "Platform/Image/ImageChecks.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/ParallelTiles.h"
#include "Platform/Image/PixelFormatRounding.h"
#include "Platform/Image/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>

namespace tw {

namespace {

const KernelRegistry::Entry& entryFor(const ImageNode& node) { return KernelRegistry::shared().entry(node.name); }

std::size_t pixelsOf(ImageSize size) {
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
}

// Pixels per band of a render into a sink: a band's source rows and its output
// rows (256 KiB each) stay in a core's L2 cache from decoding to coding.
constexpr int kSinkBandPixels = 16 * 1024;
// Pixels a band's rows go through at a time on their way to the sink.
constexpr int kSinkStepPixels = 4 * 1024;

int sinkBandRows(ImageSize size, int alignment) {
    const int rows = std::max(1, kSinkBandPixels / std::max(1, size.width));
    return std::max(alignment, rows / alignment * alignment);
}

// Per-thread rows of a band, grown once and reused by every later band.
struct BandScratch {
    std::vector<std::vector<float>> leaves;
    std::vector<FusedProgram::LeafRows> views;
    std::vector<float> out;
    std::vector<float> region;                     // a region's band that a point pass reads next
    std::vector<float> halved;                     // a halving's band on its way to halves
    std::vector<FusedProgram::LeafRows> epilogue; // that pass's leaves
    std::vector<float> window;                     // a source's rows that a region's band reads
    std::vector<std::pair<int, int>> windowRuns;   // which they are
};

BandScratch& bandScratch() {
    thread_local ThreadScratch<BandScratch> scratchKept;
    BandScratch& scratch = *scratchKept;
    return scratch;
}

float* grown(std::vector<float>& floats, std::size_t count) {
    if (floats.size() < count) floats.resize(count);
    return floats.data();
}

// Outputs at least this large cannot stay in the caches until their reader
// runs (a 1080p frame is 33 MB, the shared L3 32 MB): they are written past
// them. A smaller one, a preview say, may still be in L3 for the next pass.
constexpr std::size_t kStreamedOutputBytes = std::size_t{16} << 20;

// Bands a thread takes of a two-pass kernel's second pass. Each band reads its
// first pass's rows within the kernel's reach again, so the bands are tall;
// but one a thread left a whole wave waiting on a thread that another program
// held up, and a band the height of a glow's whole image wrote its columns
// strips past the caches: four a thread ran the glows a tenth faster on one
// thread, and the rows read twice stay a small part of the sums.
constexpr int kTallBandsPerThread = 4;

// Fewer tall bands a thread where that many would be thin beside the
// kernel's reach: each reads `reach` rows above and below it again, and on 15
// threads four bands a thread of a glow's half-size image (18 rows, its
// blur reaching 35) read almost five times the rows they wrote. Bands twice
// the reach tall read at most twice; one a thread ran the 4K frame 5 % faster.
int tallBandsPerThread(int height, int threads, int reach) {
    if (reach <= 0) return kTallBandsPerThread;
    return std::clamp(height / std::max(1, threads * 2 * reach), 1, kTallBandsPerThread);
}

// The rows a two-pass kernel's first pass works at once, for a region unit's
// node and kernel (1 for any other pass).
int firstPassRowGroup(const ImageNode& node, const RegionKernel* region) {
    const KernelRegistry::Entry& entry = entryFor(node);
    return region == &entry.firstPass ? entry.firstPassRowGroup : 1;
}

// The thinnest band near a wave's end: a quarter of the wave's own bands.
constexpr int kTailSplits = 4;

// `follower`: a halving that reads the band at once, while it is in cache.
bool streamsPastCaches(int follower, ImageSize size) {
    return follower < 0 && pixelsOf(size) * 4 * sizeof(float) >= kStreamedOutputBytes;
}

// What a band of a stage has come to: still to be written, written, or failed
// (its error surfaces from the job; the bands that read it are skipped).
enum : std::uint8_t { kBandPending = 0, kBandWritten = 1, kBandFailed = 2 };

// Waits until a band of the same job is written (true) or has failed (false).
// The band is already being run by another thread (bands are taken in their
// order and read only earlier ones), usually a few microseconds from its end:
// the wait spins, then gives up the CPU in turns, then sleeps in short naps.
bool awaitBand(const std::atomic<std::uint8_t>& state) {
    std::uint8_t now = state.load(std::memory_order_acquire);
    if (now != kBandPending) return now == kBandWritten;
    const auto start = std::chrono::steady_clock::now();
    for (unsigned i = 1;; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        now = state.load(std::memory_order_acquire);
        if (now != kBandPending) return now == kBandWritten;
        if (i % 64 != 0) continue;
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent >= std::chrono::microseconds(200)) std::this_thread::sleep_for(std::chrono::microseconds(20));
        else if (spent >= std::chrono::microseconds(25)) std::this_thread::yield();
    }
}

} // namespace

GraphExecutor::~GraphExecutor() {
    if (!pool_ || units_.empty()) return; // renders that needed no buffers do not age the pool's
    for (Unit& unit : units_) {
        pool_->release(std::move(unit.owned));
        pool_->release(std::move(unit.ownedHalves));
    }
    pool_->endRender();
}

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

// Collects the point DAG under a root; non-point inputs become leaves, planned
// as units of their own.
struct GraphExecutor::ProgramBuilder {
    GraphExecutor& executor;
    Unit& unit;
    std::unordered_map<const ImageNode*, int> refs;

    int visit(const ImageNode& original) {
        const ImageNode& node = executor.resolve(original);
        if (auto found = refs.find(&node); found != refs.end()) return found->second;
        FusedProgram& program = unit.program;
        int ref = 0;
        if (!executor.isPoint(node)) {
            const int leafUnit = executor.plan(node);
            program.leaves.push_back({leafUnit < 0 ? node.pixels.get() : nullptr, nullptr});
            unit.leafUnits.push_back(leafUnit);
            executor.addDependency(unit, leafUnit);
            ref = -static_cast<int>(program.leaves.size());
        } else {
            std::vector<int> inputs;
            for (const Image& input : node.inputs) inputs.push_back(visit(input.node()));
            const KernelRegistry::Entry& entry = entryFor(node);
            FusedProgram::Op op{&entry.point, &node, static_cast<int>(program.inputRefs.size()),
                                static_cast<int>(inputs.size()), executor.formatOf(node), &entry.pointBlocks};
            program.inputRefs.insert(program.inputRefs.end(), inputs.begin(), inputs.end());
            program.ops.push_back(op);
            ref = static_cast<int>(program.ops.size()) - 1;
        }
        refs.emplace(&node, ref);
        return ref;
    }
};

void GraphExecutor::addDependency(Unit& unit, int dependency) const {
    if (dependency < 0) return;
    if (std::find(unit.dependencies.begin(), unit.dependencies.end(), dependency) != unit.dependencies.end()) return;
    unit.dependencies.push_back(dependency);
    unit.level = std::max(unit.level, units_[static_cast<std::size_t>(dependency)].level + 1);
}

// Plans a resolved node and everything it reads; units are numbered after their
// dependencies. Sources given whole need no unit: -1.
int GraphExecutor::plan(const ImageNode& node) {
    if (node.kind == NodeKind::source && !node.rows) return -1;
    if (auto found = unitOf_.find(&node); found != unitOf_.end()) return found->second;
    Unit unit;
    unit.node = &node;
    unit.fused = isPoint(node);
    if (node.kind == NodeKind::source) {
        unit.rowSource = node.rows.get();
    } else if (unit.fused) {
        ProgramBuilder{*this, unit, {}}.visit(node);
        unit.program.assignSpans();
    } else {
        const KernelRegistry::Entry& entry = entryFor(node);
        unit.region = &entry.region;
        unit.rounding = formatOf(node);
        unit.halvesRows = entry.halvesRows;
        unit.sharesRows = entry.sharesRows;
        if (entry.firstPass) {
            // The first pass is a unit of its own, in float, over the node's
            // inputs; the node's kernel reads only its result.
            Unit first;
            first.node = &node;
            first.region = &entry.firstPass;
            planInputs(first, node);
            const int firstUnit = add(std::move(first));
            unit.tallBands = true;
            unit.inputUnits.push_back(firstUnit);
            unit.inputs.push_back(nullptr);
            addDependency(unit, firstUnit);
        } else {
            planInputs(unit, node);
        }
    }
    const int index = add(std::move(unit));
    unitOf_.emplace(&node, index);
    return index;
}

void GraphExecutor::planInputs(Unit& unit, const ImageNode& node) {
    for (const Image& input : node.inputs) {
        const ImageNode& resolved = resolve(input.node());
        const int inputUnit = plan(resolved);
        unit.inputUnits.push_back(inputUnit);
        unit.inputs.push_back(inputUnit < 0 ? resolved.pixels.get() : nullptr);
        addDependency(unit, inputUnit);
    }
}

int GraphExecutor::add(Unit unit) {
    for (int dependency : unit.dependencies) ++units_[static_cast<std::size_t>(dependency)].readers;
    units_.push_back(std::move(unit));
    return static_cast<int>(units_.size()) - 1;
}

void GraphExecutor::render(const Image& image, PixelBuffer& into) {
    if (image.isNull()) {
        into = PixelBuffer();
        return;
    }
    prepareBuffer(into, checkedSize(image.size(), "RenderContext::render"));
    if (image.size().isEmpty()) return;
    const ImageNode& root = resolve(image.node());
    if (root.kind == NodeKind::source) {
        copySource(root, into);
        return;
    }
    const int rootUnit = plan(root);
    units_[static_cast<std::size_t>(rootUnit)].out = &into;
    runPlanned();
}

bool GraphExecutor::renderHalves(const Image& image, HalfPixelBuffer& into) {
    if (image.isNull()) {
        into = HalfPixelBuffer();
        return true;
    }
    const ImageSize size = checkedSize(image.size(), "RenderContext::renderHalves");
    const ImageNode& root = resolve(image.node());
    if (root.kind == NodeKind::source) {
        // Only a source kept as halves is halves as it is.
        const std::uint16_t* halves = root.rows ? root.rows->halfPixels() : nullptr;
        if (!halves) return false;
        prepareHalves(into, size);
        const std::size_t rowHalves = static_cast<std::size_t>(size.width) * 4;
        forEachBand(size, maxThreads_, [&](int first, int end) {
            std::memcpy(into.pixel(0, first), halves + static_cast<std::size_t>(first) * rowHalves,
                        static_cast<std::size_t>(end - first) * rowHalves * sizeof(std::uint16_t));
        });
        return true;
    }
    const int rootUnit = plan(root);
    Unit& unit = units_[static_cast<std::size_t>(rootUnit)];
    const PixelFormat rounding = unit.fused ? unit.program.ops.back().rounding : unit.rounding;
    const bool halves = rounding == PixelFormat::rgba16Float;
    if (halves) prepareHalves(into, size);
    if (!halves || size.isEmpty()) {
        // Nothing runs: the destructor must not age the pool's idle buffers.
        units_.clear();
        unitOf_.clear();
        return halves;
    }
    // The last pass writes halves as an intermediate kept as halves does.
    unit.halfOut = true;
    unit.halves = &into;
    runPlanned();
    return true;
}

void GraphExecutor::runPlanned() {
    assignRowWindows();
    assignEpilogues();
    assignPassReads();
    assignFollowers();
    assignHalfOutputs();
    std::vector<std::vector<int>> waves;
    for (std::size_t u = 0; u < units_.size(); ++u) {
        const auto level = static_cast<std::size_t>(units_[u].level);
        if (waves.size() <= level) waves.resize(level + 1);
        waves[level].push_back(static_cast<int>(u));
    }
    // Waves run in stages: a wave whose every band reads only a bounded
    // span of rows of what the stage's earlier waves write joins their job,
    // and each of its bands starts once those rows are written, so the
    // threads do not all wait at each wave's end for its slowest band.
    for (std::size_t first = 0; first < waves.size();) {
        std::size_t end = first + 1;
        while (end < waves.size() && joinsStage(waves[end], static_cast<int>(first))) ++end;
        runStage({waves.begin() + static_cast<std::ptrdiff_t>(first), waves.begin() + static_cast<std::ptrdiff_t>(end)});
        first = end;
    }
}

// The unit whose bands write `index`'s rows (itself, or the region an epilogue
// runs on, or the unit a halving follows), and how many of its rows make one of `index`'s.
std::pair<int, int> GraphExecutor::writerOf(int index) const {
    const Unit& unit = units_[static_cast<std::size_t>(index)];
    if (unit.isEpilogue || unit.isFollower) return {unit.runBy, unit.isFollower ? 2 : 1};
    return {index, 1};
}

bool GraphExecutor::hasBands(const Unit& unit) const {
    return !(unit.isEpilogue || unit.isFollower || unit.readByWindows || unit.readByPasses) && !unit.node->size.isEmpty();
}

// The rows [low, high) of unit `input` that rows [first, end) of `reader`
// read; false when the reader may read any row. A point pass reads the rows
// it writes; a region, what its kernel declares.
bool GraphExecutor::rowsRead(const Unit& reader, int input, int first, int end, int& low, int& high) const {
    const int height = units_[static_cast<std::size_t>(input)].node->size.height;
    const int own = reader.node->size.height;
    if (reader.fused) {
        low = std::min(first, height);
        high = std::min(end, height);
        return true;
    }
    const KernelRegistry::Entry& entry = entryFor(*reader.node);
    const bool firstPass = reader.region == &entry.firstPass;
    if (!firstPass && entry.window) {
        std::vector<std::pair<int, int>> runs;
        entry.window(first, end, height, own, runs);
        if (runs.empty()) runs.emplace_back(0, 1); // as the band itself reads
        low = std::clamp(runs.front().first, 0, height);
        high = std::clamp(runs.back().second, low, height);
        return true;
    }
    const RowReach& reach = firstPass ? entry.firstPassReach : entry.reach;
    if (reach && height == own) {
        const int rows = reach(reader.node->params, reader.node->payload.get());
        if (rows < 0) return false;
        low = std::clamp(first - rows, 0, height);
        high = std::clamp(end + rows, low, height);
        return true;
    }
    if (entry.halvesRows && height == 2 * own) {
        low = 2 * first;
        high = 2 * end;
        return true;
    }
    return false;
}

// Calls `read(reader, input)` for each unit whose bands write what a band of
// `unit` reads: its inputs and its epilogue's other leaves (a halving that
// follows reads the band itself).
template <class Read>
void GraphExecutor::forEachRead(const Unit& unit, Read read) const {
    for (int dependency : unit.dependencies) read(unit, dependency);
    if (unit.epilogue < 0) return;
    const Unit& epilogue = units_[static_cast<std::size_t>(unit.epilogue)];
    for (int dependency : epilogue.dependencies)
        if (&units_[static_cast<std::size_t>(dependency)] != &unit) read(epilogue, dependency);
}

// Whether every band of `wave` reads a bounded span of rows of each unit
// the stage begun at wave `stage` writes.
bool GraphExecutor::joinsStage(const std::vector<int>& wave, int stage) const {
    for (int index : wave) {
        const Unit& unit = units_[static_cast<std::size_t>(index)];
        if (!hasBands(unit)) continue;
        bool bounded = true;
        forEachRead(unit, [&](const Unit& reader, int input) {
            const int writer = writerOf(input).first;
            if (units_[static_cast<std::size_t>(writer)].level < stage) return;
            int low = 0, high = 0;
            bounded = bounded && rowsRead(reader, input, 0, 1, low, high);
        });
        if (!bounded) return false;
    }
    return true;
}

// A fused unit whose last input to finish is a region unit of its own size,
// read by nothing else, runs on each of that region's bands right after the
// region's kernel wrote it, while the band is still in cache (a sharpen's
// vignette, a glow composite's finishing): the region keeps no whole-image
// buffer, a pass over memory and a wave go, and the pixels stay the same,
// since a point node reads only its own rows. Its other inputs finished in
// earlier waves.
void GraphExecutor::assignEpilogues() {
    for (std::size_t f = 0; f < units_.size(); ++f) {
        Unit& fused = units_[f];
        if (!fused.fused) continue;
        int last = -1;
        bool single = true;
        for (int dependency : fused.dependencies) {
            if (units_[static_cast<std::size_t>(dependency)].level + 1 != fused.level) continue;
            single = last < 0;
            last = dependency;
        }
        if (last < 0 || !single) continue;
        Unit& region = units_[static_cast<std::size_t>(last)];
        if (!region.region || region.readers != 1 || region.epilogue >= 0 || region.node->size != fused.node->size)
            continue;
        region.epilogue = static_cast<int>(f);
        fused.isEpilogue = true;
        fused.runBy = last;
    }
}

// A region that halves its one input (it reads rows 2y and 2y + 1 for its row
// y) runs on each band of the unit that writes that input, right after the
// band was written (by the unit itself or its epilogue), while the rows are
// still in cache: a glow's extract no longer reads the whole picture back from
// memory in a wave of its own. The writer's bands then start on even rows, so
// each holds whole pairs; the input keeps its buffer for its other readers.
// (The far glow's first reduction on its blur's bands gained nothing: the
// blur's second pass runs one band per thread, and the longer bands waited.)
void GraphExecutor::assignFollowers() {
    for (std::size_t f = 0; f < units_.size(); ++f) {
        Unit& follower = units_[f];
        if (!follower.halvesRows || follower.epilogue >= 0 || follower.inputUnits.size() != 1) continue;
        const int inputIndex = follower.inputUnits.front();
        if (inputIndex < 0) continue;
        const Unit& input = units_[static_cast<std::size_t>(inputIndex)];
        if (input.node->size.height != 2 * follower.node->size.height || input.epilogue >= 0) continue;
        const int writer = input.isEpilogue ? input.runBy : inputIndex;
        Unit& bands = units_[static_cast<std::size_t>(writer)];
        // A halving of a halving runs in a wave of its own: its writer has no bands.
        if (bands.tallBands || bands.rowSource || bands.isFollower || bands.follower >= 0) continue;
        bands.follower = static_cast<int>(f);
        follower.isFollower = true;
        follower.runBy = writer;
    }
}

// A resampling of a source made by rows (a decoded video frame brought to the
// preview's size) makes the source rows each of its bands reads in per-thread
// scratch, right before the band: the whole source in float (130 MB for a 4K
// frame) is never written to memory and read back, and rows no output row
// weighs (two in three of a 4K frame shown at 1280x720) are never decoded.
// Rows two bands share are made twice; the pixels are the same.
void GraphExecutor::assignRowWindows() {
    for (Unit& unit : units_) {
        if (unit.fused || !unit.region || unit.inputUnits.size() != 1 || unit.inputUnits.front() < 0) continue;
        const KernelRegistry::Entry& entry = entryFor(*unit.node);
        if (!entry.window || unit.region != &entry.region) continue;
        Unit& source = units_[static_cast<std::size_t>(unit.inputUnits.front())];
        if (!source.rowSource || source.readers != 1 || source.out) continue;
        source.readByWindows = true;
        unit.window = &entry.window;
    }
}

// A source made by rows that only fused passes read (a decoded video frame
// under a graph with a blur, a photo kept as half floats) is read by each band
// of those passes a few rows at a time into per-thread scratch: its rows are
// never written to a whole-image float buffer and read back (16 bytes a pixel
// each way, a quarter of a float pass's traffic and its pooled buffer). A
// pass that runs on a region's bands (an epilogue) reads its leaves whole, so
// a source it reads keeps its buffer.
void GraphExecutor::assignPassReads() {
    for (std::size_t s = 0; s < units_.size(); ++s) {
        Unit& source = units_[s];
        if (!source.rowSource || source.readByWindows || source.out || source.readers == 0) continue;
        const auto reads = [&](const Unit& unit) {
            return std::find(unit.dependencies.begin(), unit.dependencies.end(), static_cast<int>(s)) !=
                   unit.dependencies.end();
        };
        const bool onlyPasses = std::all_of(units_.begin(), units_.end(), [&](const Unit& unit) {
            return !reads(unit) || (unit.fused && !unit.isEpilogue);
        });
        if (!onlyPasses) continue;
        source.readByPasses = true;
        for (Unit& unit : units_)
            if (reads(unit)) unit.readsRowsInPasses = true;
    }
}

// Whether `reader` takes its input unit `input` as halves: a fused pass turns
// each span it reads into floats itself; a region kernel must say it takes
// them; a halving that reads its writer's band kept in scratch reads floats
// there, not the buffer.
bool GraphExecutor::readsAsHalves(const Unit& reader, int input) const {
    if (reader.fused) return true;
    const Unit& written = units_[static_cast<std::size_t>(input)];
    const Unit* writer = written.isEpilogue ? &units_[static_cast<std::size_t>(written.runBy)] : &written;
    if (reader.isFollower && writer->follower >= 0 && &units_[static_cast<std::size_t>(writer->follower)] == &reader) {
        const ImageSize size = written.node->size;
        if (!writer->fused && streamsPastCaches(-1, size)) return true;
    }
    return reader.region && entryFor(*reader.node).readsHalves && !reader.window;
}

// A unit whose every value is a half already (its format rounds to half) keeps
// its result as halves when each of its readers takes them: 8 bytes a pixel
// written and read back instead of 16, and the same floats for every reader.
// The render's own output is what the caller asked for (floats from render,
// halves from renderHalves); sources and the first pass of a two-pass kernel
// (kept in float for its second) stay float.
void GraphExecutor::assignHalfOutputs() {
    for (std::size_t u = 0; u < units_.size(); ++u) {
        Unit& unit = units_[u];
        if (unit.out || unit.rowSource || unit.epilogue >= 0 || unit.readers == 0) continue;
        const PixelFormat rounding = unit.fused ? unit.program.ops.back().rounding : unit.rounding;
        if (rounding != PixelFormat::rgba16Float) continue;
        const int index = static_cast<int>(u);
        const bool taken = std::all_of(units_.begin(), units_.end(), [&](const Unit& reader) {
            const bool reads = std::find(reader.dependencies.begin(), reader.dependencies.end(), index) !=
                               reader.dependencies.end();
            return !reads || readsAsHalves(reader, index);
        });
        unit.halfOut = taken;
    }
}

FusedProgram::OutRows GraphExecutor::outRowsOf(const Unit& unit) const {
    if (unit.halves) return MutableHalfRows{unit.halves->rgba.data(), 4 * static_cast<std::size_t>(unit.halves->width), 0};
    return rowsOf(*unit.out);
}

FusedProgram::Leaf GraphExecutor::leafOf(int index) const {
    const Unit& unit = units_[static_cast<std::size_t>(index)];
    return {unit.out, unit.halves};
}

void GraphExecutor::cutWave(const std::vector<int>& wave, int threads, std::vector<Band>& bands) {
    // Each unit's band height, then its bands, largest units first so the
    // small ones fill in at the end.
    std::vector<int> cutUnits;
    std::vector<BandCut> cuts;
    for (int index : wave) {
        Unit& unit = units_[static_cast<std::size_t>(index)];
        // Bound and run with the bands they follow, or made by the bands that read them.
        if (unit.isEpilogue || unit.isFollower || unit.readByWindows || unit.readByPasses) continue;
        bind(unit);
        if (unit.epilogue >= 0) bind(units_[static_cast<std::size_t>(unit.epilogue)]);
        if (unit.follower >= 0) bind(units_[static_cast<std::size_t>(unit.follower)]);
        const ImageSize size = unit.node->size;
        if (size.isEmpty()) continue;
        int rows = bandRows(size, threads);
        if (unit.tallBands) {
            const KernelRegistry::Entry& entry = entryFor(*unit.node);
            const int reach = entry.reach ? entry.reach(unit.node->params, unit.node->payload.get()) : 0;
            const int perThread = tallBandsPerThread(size.height, threads, reach);
            rows = (size.height + perThread * threads - 1) / (perThread * threads);
        }
        // Bands whose rows a halving reads next start on even rows.
        int alignment = unit.follower >= 0 ? 2 : 1;
        rows += rows % alignment;
        // A first pass that works in groups of rows gets bands of whole groups,
        // the nearest number of them: on 15 threads a glow's half-size rows
        // pass had 9-row bands (and thinner ones near the wave's end), and the
        // rows past each band's group went one by one at about three times a
        // grouped row's cost, a half-float row converted to floats first.
        if (const int group = unit.region ? firstPassRowGroup(*unit.node, unit.region) : 1; group > 1) {
            rows = std::max(group, (rows + group / 2) / group * group);
            alignment = std::lcm(alignment, group);
        }
        // A kernel that shares rows between neighbouring bands (a sharpen's
        // blur reaches six rows past a 9-row band of a 1080p frame, and made
        // 2.3 times the rows it wrote) runs its bands in runs, two a thread:
        // a band keeps the rows it shares with the one above it. The bands
        // themselves keep their size, and so does the scratch of the pass
        // that follows each.
        unit.subRows = 0;
        if (unit.sharesRows && !unit.tallBands) {
            int run = (size.height + 2 * threads - 1) / (2 * threads);
            run += run % alignment;
            if (run > rows) {
                unit.subRows = rows;
                rows = run;
            }
        }
        // Near the wave's end the bands thin out to a quarter, so the threads
        // finish close together; not a run of bands (each run blurs the rows
        // it shares with the band above it again) nor a tall band (each reads
        // the rows within the kernel's reach of it again).
        int fewest = (rows + kTailSplits - 1) / kTailSplits;
        if (unit.subRows > 0 || unit.tallBands) fewest = rows;
        cutUnits.push_back(index);
        cuts.push_back({size, rows, fewest, alignment});
    }
    std::vector<std::size_t> order(cuts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pixelsOf(cuts[a].size) > pixelsOf(cuts[b].size); });
    std::vector<BandCut> sorted;
    for (std::size_t i : order) sorted.push_back(cuts[i]);
    for (const RowBand& band : cutIntoBands(sorted, threads))
        bands.push_back({cutUnits[order[static_cast<std::size_t>(band.cut)]], band.firstRow, band.endRow});
}

// The stage's waves as one job: each wave's bands after the earlier waves',
// each band waiting for the bands of earlier waves that write the rows it
// reads. A band only waits for bands before it, which threads have taken
// already (a job's bands are taken in their order), so the first band not
// yet written is always running: the job cannot stall, on one thread or on
// many, and a job run inline (one thread, or inside a task) meets every band
// after the ones it reads.
void GraphExecutor::runStage(std::span<const std::vector<int>> waves) {
    const int threads = bandThreads(maxThreads_);
    std::vector<Band> bands;
    std::vector<std::pair<int, int>> waits;  // ranges of bands to wait for
    std::vector<int> waitsOf{0};              // per band: its ranges in `waits`
    std::vector<std::pair<int, int>> bandsOf(units_.size(), {0, 0}); // per unit: its bands in the job
    for (const std::vector<int>& wave : waves) {
        const std::size_t begin = bands.size();
        cutWave(wave, threads, bands);
        for (std::size_t b = begin; b < bands.size(); ++b) {
            const Band& band = bands[b];
            std::pair<int, int>& own = bandsOf[static_cast<std::size_t>(band.unit)];
            if (own.first == own.second) own.first = static_cast<int>(b);
            own.second = static_cast<int>(b) + 1;
            forEachRead(units_[static_cast<std::size_t>(band.unit)], [&](const Unit& reader, int input) {
                const auto [writer, scale] = writerOf(input);
                const auto [from, to] = bandsOf[static_cast<std::size_t>(writer)];
                if (from == to) return; // written by an earlier stage
                int low = 0, high = 0;
                if (!rowsRead(reader, input, band.first, band.end, low, high)) {
                    low = 0;
                    high = units_[static_cast<std::size_t>(input)].node->size.height;
                }
                if (low >= high) return;
                // The writer's bands, in row order, that hold rows [low, high) of its output.
                const auto first = bands.begin() + from, end = bands.begin() + to;
                const auto lo = std::partition_point(first, end, [&](const Band& w) { return w.end <= low * scale; });
                const auto hi = std::partition_point(lo, end, [&](const Band& w) { return w.first < high * scale; });
                if (lo != hi) waits.emplace_back(static_cast<int>(lo - bands.begin()), static_cast<int>(hi - bands.begin()));
            });
            waitsOf.push_back(static_cast<int>(waits.size()));
        }
    }
    const auto states = std::make_unique<std::atomic<std::uint8_t>[]>(bands.size());
    ThreadPool::shared().run(static_cast<int>(bands.size()), threads, [&](int i) {
        const auto b = static_cast<std::size_t>(i);
        bool readable = true;
        for (int w = waitsOf[b]; w < waitsOf[b + 1]; ++w)
            for (int from = waits[static_cast<std::size_t>(w)].first; from < waits[static_cast<std::size_t>(w)].second; ++from)
                readable = awaitBand(states[static_cast<std::size_t>(from)]) && readable;
        if (!readable) {
            states[b].store(kBandFailed, std::memory_order_release);
            return;
        }
        try {
            const Band& band = bands[b];
            runBand(units_[static_cast<std::size_t>(band.unit)], band.first, band.end);
        } catch (...) {
            states[b].store(kBandFailed, std::memory_order_release);
            throw;
        }
        states[b].store(kBandWritten, std::memory_order_release);
    });
    for (const std::vector<int>& wave : waves)
        for (int index : wave) finish(units_[static_cast<std::size_t>(index)]);
}

// Gives the unit its output buffer and points it at its finished inputs.
void GraphExecutor::bind(Unit& unit) {
    if (unit.halfOut && !unit.halves) {
        const ImageSize size = unit.node->size;
        unit.ownedHalves = pool_ ? pool_->acquireHalves(size)
                                 : std::make_unique<HalfPixelBuffer>(HalfPixelBuffer::unfilled(size.width, size.height));
        unit.halves = unit.ownedHalves.get();
    } else if (!unit.halfOut && !unit.out && unit.epilogue < 0) {
        const ImageSize size = unit.node->size;
        unit.owned = pool_ ? pool_->acquire(size)
                           : std::make_unique<PixelBuffer>(PixelBuffer::unfilled(size.width, size.height));
        unit.out = unit.owned.get();
    }
    auto outputOf = [&](int index) -> const PixelBuffer* { return units_[static_cast<std::size_t>(index)].out; };
    if (unit.fused) {
        for (std::size_t l = 0; l < unit.leafUnits.size(); ++l)
            if (unit.leafUnits[l] >= 0) unit.program.leaves[l] = leafOf(unit.leafUnits[l]);
        return;
    }
    unit.views.clear();
    for (std::size_t i = 0; i < unit.inputs.size(); ++i) {
        if (unit.inputUnits[i] >= 0 && units_[static_cast<std::size_t>(unit.inputUnits[i])].readByWindows) {
            const ImageSize size = units_[static_cast<std::size_t>(unit.inputUnits[i])].node->size;
            unit.views.push_back({nullptr, size.width, size.height, static_cast<std::size_t>(size.width) * 4});
            continue;
        }
        if (unit.inputUnits[i] >= 0 && units_[static_cast<std::size_t>(unit.inputUnits[i])].halves) {
            const HalfPixelBuffer& halves = *units_[static_cast<std::size_t>(unit.inputUnits[i])].halves;
            unit.views.push_back({nullptr, halves.width, halves.height, static_cast<std::size_t>(halves.width) * 4,
                                  halves.rgba.data()});
            continue;
        }
        const PixelBuffer& buffer = unit.inputUnits[i] >= 0 ? *outputOf(unit.inputUnits[i]) : *unit.inputs[i];
        unit.views.push_back({buffer.rgba.data(), buffer.width, buffer.height, static_cast<std::size_t>(buffer.width) * 4});
    }
}

void GraphExecutor::runBand(const Unit& unit, int first, int end) const {
    if (unit.subRows <= 0) {
        runBandPart(unit, first, end, false);
        return;
    }
    for (int part = first; part < end; part += unit.subRows)
        runBandPart(unit, part, std::min(end, part + unit.subRows), part > first);
}

void GraphExecutor::runBandPart(const Unit& unit, int first, int end, bool followsBandAbove) const {
    const std::size_t stride = static_cast<std::size_t>(unit.node->size.width) * 4;
    const std::size_t floats = stride * static_cast<std::size_t>(end - first);
    // A frame-sized band that a halving reads at once stays in the per-thread
    // scratch for it, and goes to its buffer by non-temporal stores: a plain
    // store first reads each line of the buffer from memory, a third more
    // traffic for a pass that reads one frame and writes another.
    const float* kept = nullptr;
    if (unit.fused) {
        // A halving that follows reads the band at once: it stays in cache then.
        const bool streamOut = streamsPastCaches(unit.follower, unit.node->size);
        if (unit.readsRowsInPasses) runFusedOverRows(unit, first, end, streamOut);
        else unit.program.runBand(outRowsOf(unit), unit.node->size.width, first, end, streamOut);
    } else if (unit.rowSource) {
        unit.rowSource->readRows(first, end, rowsOf(*unit.out));
    } else if (unit.epilogue >= 0) {
        // A region whose only reader runs on its bands needs no buffer of its own:
        // each band goes to per-thread scratch, and the point pass reads it there
        // (and leaves its own rows there for a halving that follows).
        float* target = grown(bandScratch().region, floats);
        runRegion(unit, unit.views, target, first, end, followsBandAbove);
        const ImageSize size = units_[static_cast<std::size_t>(unit.epilogue)].node->size;
        const bool keep = unit.follower >= 0 && streamsPastCaches(-1, size);
        runEpilogue(unit, {target, stride, first}, first, end, keep ? target : nullptr);
        if (keep) kept = target;
    } else if (unit.follower >= 0 && streamsPastCaches(-1, unit.node->size)) {
        float* target = grown(bandScratch().region, floats);
        runRegion(unit, unit.views, target, first, end, followsBandAbove);
        // The halving reads the kept band rounded: coding to halves rounds it in place.
        if (unit.halves) floatsToHalvesStreamed(target, unit.halves->pixel(0, first), floats, target);
        else roundToFormatStreamed(target, unit.out->pixel(0, first), floats / 4, PixelFormat::rgba32Float);
        endStreamedStores();
        kept = target;
    } else if (unit.halves) {
        // Rounded to halves in the band's scratch, then coded into the buffer.
        float* target = grown(bandScratch().region, floats);
        runRegion(unit, unit.views, target, first, end, followsBandAbove);
        if (streamsPastCaches(unit.follower, unit.node->size)) {
            floatsToHalvesStreamed(target, unit.halves->pixel(0, first), floats);
            endStreamedStores();
        } else {
            floatsToHalves(target, unit.halves->pixel(0, first), floats);
        }
    } else {
        runRegion(unit, unit.views, unit.out->pixel(0, first), first, end, followsBandAbove);
    }
    if (unit.follower >= 0) {
        const Unit& follower = units_[static_cast<std::size_t>(unit.follower)];
        const std::size_t followerFloats = static_cast<std::size_t>(follower.node->size.width) * 4 *
                                           static_cast<std::size_t>(end / 2 - first / 2);
        float* target = follower.halves ? grown(bandScratch().halved, followerFloats) : follower.out->pixel(0, first / 2);
        if (!kept) {
            runRegion(follower, follower.views, target, first / 2, end / 2);
        } else {
            // The follower reads its input's rows [first, end) only: they are the
            // kept band, addressed as rows of the whole input.
            KernelInput band = follower.views.front();
            band.halves = nullptr;
            band.rgba = reinterpret_cast<const float*>(reinterpret_cast<std::uintptr_t>(kept) -
                                                       static_cast<std::uintptr_t>(first) * band.rowStride * sizeof(float));
            runRegion(follower, {&band, 1}, target, first / 2, end / 2);
        }
        if (follower.halves) floatsToHalves(target, follower.halves->pixel(0, first / 2), followerFloats);
    }
}

// The unit's kernel over rows [first, end) of `views`, into `target` (the band's first row).
void GraphExecutor::runRegion(const Unit& unit, std::span<const KernelInput> views, float* target, int first, int end,
                              bool followsBandAbove) const {
    const ImageNode& node = *unit.node;
    const std::size_t stride = static_cast<std::size_t>(node.size.width) * 4;
    const KernelRegion region{0, first, node.size.width, end - first, followsBandAbove};
    KernelInput windowed;
    if (unit.window) {
        // The band's input rows, made here and addressed as rows of the whole input.
        windowed = views.front();
        std::vector<std::pair<int, int>>& runs = bandScratch().windowRuns;
        (*unit.window)(first, end, windowed.height, node.size.height, runs);
        if (runs.empty()) runs.emplace_back(0, 1);
        const int low = std::clamp(runs.front().first, 0, windowed.height - 1);
        const int high = std::clamp(runs.back().second, low + 1, windowed.height);
        float* rows = grown(bandScratch().window, windowed.rowStride * static_cast<std::size_t>(high - low));
        const RowSource& source = *units_[static_cast<std::size_t>(unit.inputUnits.front())].rowSource;
        for (const auto& [runFirst, runEnd] : runs)
            if (std::max(runFirst, low) < std::min(runEnd, high))
                source.readRows(std::max(runFirst, low), std::min(runEnd, high), {rows, windowed.rowStride, low});
        windowed.rgba = reinterpret_cast<const float*>(reinterpret_cast<std::uintptr_t>(rows) -
                                                       static_cast<std::uintptr_t>(low) * windowed.rowStride * sizeof(float));
        views = {&windowed, 1};
    }
    (*unit.region)(views, target, stride, region, node.size, node.params, node.payload.get());
    // A result kept as halves is rounded as it is coded into them.
    if (!unit.halves)
        roundToFormat(target, static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height),
                      unit.rounding);
}

// The pass over rows [first, end) a few rows at a time, as many as a render
// into a sink takes, each read from the sources read by passes right before.
void GraphExecutor::runFusedOverRows(const Unit& unit, int first, int end, bool streamOut) const {
    const int rows = sinkBandRows(unit.node->size, 1);
    for (int part = first; part < end; part += rows) {
        const int partEnd = std::min(end, part + rows);
        const FusedProgram::LeafRows* leaves = leafRowsFor(unit, part, partEnd, false);
        unit.program.runRows(leaves, outRowsOf(unit), unit.node->size.width, part, partEnd, streamOut);
    }
}

const FusedProgram::LeafRows* GraphExecutor::leafRowsFor(const Unit& unit, int first, int end,
                                                         bool allRowSources) const {
    BandScratch& scratch = bandScratch();
    const FusedProgram& program = unit.program;
    const std::size_t leafCount = program.leaves.size();
    if (scratch.leaves.size() < leafCount) scratch.leaves.resize(leafCount);
    scratch.views.clear();
    for (std::size_t l = 0; l < leafCount; ++l) {
        const int leafUnit = unit.leafUnits[l];
        const Unit* source = leafUnit >= 0 ? &units_[static_cast<std::size_t>(leafUnit)] : nullptr;
        if (!source || !source->rowSource || !(allRowSources || source->readByPasses)) {
            scratch.views.push_back(FusedProgram::rowsOfLeaf(program.leaves[l]));
            continue;
        }
        const ImageSize size = source->rowSource->size();
        if (const std::uint16_t* halves = source->rowSource->halfPixels()) {
            scratch.views.push_back({{}, size, halves});
            continue;
        }
        const std::size_t stride = 4 * static_cast<std::size_t>(size.width);
        const MutableFloatRows rows{grown(scratch.leaves[l], stride * static_cast<std::size_t>(end - first)), stride, first};
        // Rows below a shorter source read as transparent black without being asked for.
        if (first < size.height) source->rowSource->readRows(first, std::min(end, size.height), rows);
        scratch.views.push_back({rows.readOnly(), size});
    }
    return scratch.views.data();
}

void GraphExecutor::runEpilogue(const Unit& region, FloatRows band, int first, int end, float* keep) const {
    const Unit& epilogue = units_[static_cast<std::size_t>(region.epilogue)];
    const FusedProgram& program = epilogue.program;
    std::vector<FusedProgram::LeafRows>& views = bandScratch().epilogue;
    views.clear();
    for (std::size_t l = 0; l < program.leaves.size(); ++l) {
        const int leafUnit = epilogue.leafUnits[l];
        if (leafUnit >= 0 && &units_[static_cast<std::size_t>(leafUnit)] == &region) {
            views.push_back({band, region.node->size});
            continue;
        }
        views.push_back(FusedProgram::rowsOfLeaf(program.leaves[l]));
    }
    const MutableFloatRows kept{keep, band.stride, first};
    program.runRows(views.data(), outRowsOf(epilogue), epilogue.node->size.width, first, end,
                    keep || streamsPastCaches(region.follower, epilogue.node->size), keep ? &kept : nullptr);
}

// Hands back the buffers whose last reader this unit was.
void GraphExecutor::finish(const Unit& unit) {
    for (int dependency : unit.dependencies) {
        Unit& input = units_[static_cast<std::size_t>(dependency)];
        if (--input.readers == 0 && input.owned && pool_) {
            input.out = nullptr;
            pool_->release(std::move(input.owned));
        }
        if (input.readers == 0 && input.ownedHalves && pool_) {
            input.halves = nullptr;
            pool_->release(std::move(input.ownedHalves));
        }
    }
}

void GraphExecutor::copySource(const ImageNode& node, PixelBuffer& out) {
    if (node.rows) {
        forEachBand(node.size, maxThreads_, [&](int first, int end) {
            node.rows->readRows(first, end, rowsOf(out));
        });
        return;
    }
    const PixelBuffer& pixels = *node.pixels;
    forEachBand(node.size, maxThreads_, [&](int first, int end) {
        std::memcpy(out.pixel(0, first), pixels.pixel(0, first),
                    static_cast<std::size_t>(end - first) * static_cast<std::size_t>(pixels.width) * 4 * sizeof(float));
    });
}

bool GraphExecutor::renderRows(const Image& image, RowSink& sink) {
    if (image.isNull() || sink.size() != image.size()) return false;
    if (image.size().isEmpty()) return true;
    const ImageNode& root = resolve(image.node());
    if (root.kind == NodeKind::source) {
        sourceRowsInto(root, sink);
        return true;
    }
    if (!isPoint(root)) return false;
    const int rootUnit = plan(root);
    const bool bands = isBandPass(rootUnit);
    if (bands) {
        const ImageSize size = root.size;
        const int alignment = std::max(1, sink.rowAlignment());
        const int rows = sinkBandRows(size, alignment);
        const Unit& unit = units_[static_cast<std::size_t>(rootUnit)];
        // The render's only job: its workers need not look for another.
        ThreadPool::shared().run(
            (size.height + rows - 1) / rows, bandThreads(maxThreads_),
            [&](int index) {
                const int first = index * rows;
                renderBandInto(unit, first, std::min(size.height, first + rows), sink);
            },
            false);
    }
    // Bands take no buffer from the pool, so this render must not age the
    // pool's idle buffers (which the destructor does for renders that planned units).
    units_.clear();
    unitOf_.clear();
    return bands;
}

// One fused pass whose every leaf is a source (given whole or made by rows).
bool GraphExecutor::isBandPass(int rootUnit) const {
    for (std::size_t u = 0; u < units_.size(); ++u)
        if (static_cast<int>(u) != rootUnit && !units_[u].rowSource) return false;
    return units_[static_cast<std::size_t>(rootUnit)].fused;
}

// A band goes from its source to the sink a few rows at a time: the decoded
// rows and the rows handed to the sink then stay in a core's nearest caches
// (about 60 KiB each at 1080p), where a whole band's (8 rows, 245 KiB each)
// pushed each other out of L2 on their way from decoding to coding.
void GraphExecutor::renderBandInto(const Unit& root, int first, int end, RowSink& sink) const {
    const int alignment = std::max(1, sink.rowAlignment());
    const int width = std::max(1, root.node->size.width);
    const int step = std::max(alignment, kSinkStepPixels / width / alignment * alignment);
    for (int row = first; row < end; row += step) renderRowsInto(root, row, std::min(end, row + step), sink);
}

void GraphExecutor::renderRowsInto(const Unit& root, int first, int end, RowSink& sink) const {
    const FusedProgram::LeafRows* leaves = leafRowsFor(root, first, end, true);
    const int width = root.node->size.width;
    const std::size_t stride = 4 * static_cast<std::size_t>(width);
    const MutableFloatRows out{grown(bandScratch().out, stride * static_cast<std::size_t>(end - first)), stride, first};
    root.program.runRows(leaves, out, width, first, end);
    sink.writeRows(first, end, out.readOnly());
}

// A graph that is only its source: the source's rows as they are.
void GraphExecutor::sourceRowsInto(const ImageNode& source, RowSink& sink) const {
    const std::size_t stride = 4 * static_cast<std::size_t>(source.size.width);
    const int rows = sinkBandRows(source.size, std::max(1, sink.rowAlignment()));
    ThreadPool::shared().run(
        (source.size.height + rows - 1) / rows, bandThreads(maxThreads_),
        [&](int index) {
            const int first = index * rows;
            const int end = std::min(source.size.height, first + rows);
            if (!source.rows) {
                sink.writeRows(first, end, {source.pixels->pixel(0, first), stride, first});
                return;
            }
            const MutableFloatRows band{grown(bandScratch().out, stride * static_cast<std::size_t>(end - first)), stride,
                                        first};
            source.rows->readRows(first, end, band);
            sink.writeRows(first, end, band.readOnly());
        },
        false); // the render's only job, as in renderRows
}

} // namespace tw
