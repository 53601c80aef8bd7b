#pragma once

#include "Platform/Image/BufferPool.h"
#include "Platform/Image/FusedProgram.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/RowSink.h"

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace tw {

// Renders one image graph, once. The graph is first cut into units: a region
// node (two units for a two-pass kernel such as the blur: its first pass over
// whole bands, then the node's kernel reading it), or a run of point nodes
// fused into one program whose leaves are other units or sources. Each unit
// renders at most once per render however often it is used. Units run in
// waves: every unit whose inputs are ready goes into the same job, band by
// band, so independent branches (a glow's blurs beside the picture's
// adjustments) share the threads instead of queueing. Consecutive waves whose
// bands read a bounded span of rows of the waves before them run as one job,
// each band starting once the rows it reads are written (runStage). A fused unit that only
// waits for one region of its size runs on that region's bands as they are
// written, and the region needs no buffer of its own. A region that halves
// its one input (a glow's extract) runs on the bands that write that input,
// right after them; a frame-sized band stays in per-thread scratch for it
// while it streams to its buffer past the caches. A region kernel that shares
// rows between bands (a sharpen) gets runs of bands from top to bottom.
// Intermediate buffers come from the context's pool and go back as soon as
// their last reader has finished. A result whose format rounds it to halves is
// kept as halves when every unit that reads it takes them (assignHalfOutputs). Sources made by rows (RowSource) are units
// of their own that read every row into a buffer.
//
// A graph that is one fused pass of point nodes over sources can instead be
// rendered band by band into a RowSink: each band of rows is read from its
// sources, run through the pass and handed to the sink while it is in cache,
// and no whole-image buffer exists at all.
class GraphExecutor {
public:
    GraphExecutor(PixelFormat workingFormat, int maxThreads, BufferPool* pool = nullptr)
        : workingFormat_(workingFormat), maxThreads_(maxThreads), pool_(pool) {}
    ~GraphExecutor();
    GraphExecutor(const GraphExecutor&) = delete;
    GraphExecutor& operator=(const GraphExecutor&) = delete;

    // `into` becomes the image's size (reallocated only when it differs).
    void render(const Image& image, PixelBuffer& into);
    // The pixels render() gives, as halves, when every one of them is a half
    // already (the last node rounds to halves): the last pass codes its rows
    // into `into` (8 bytes a pixel) and no float frame exists. False, with
    // nothing planned or written, when they are not.
    bool renderHalves(const Image& image, HalfPixelBuffer& into);
    // Renders by bands into `sink` (of the image's size) when the graph allows
    // it; false, and nothing written, when some node needs whole buffers (a
    // blur, a resampling, a warp) or the sizes differ. Each executor renders once.
    bool renderRows(const Image& image, RowSink& sink);

private:
    struct Unit {
        const ImageNode* node = nullptr;
        bool fused = false;
        const RegionKernel* region = nullptr;  // region units
        // Region units: the format the output rounds to; the first pass of a
        // two-pass kernel keeps float for the second.
        PixelFormat rounding = PixelFormat::rgba32Float;
        // The second pass of a two-pass kernel reads its first pass's rows
        // within the kernel's reach of each band again, so it runs a few tall
        // bands a thread (kTallBandsPerThread).
        bool tallBands = false;
        int epilogue = -1;       // region units: a fused unit run on each band right after it (no buffer then)
        bool isEpilogue = false; // fused units run by their region's bands
        bool halvesRows = false; // region units: the kernel reads rows 2y and 2y + 1 of a twice-as-tall input
        int follower = -1;       // a halving region run on each band this unit writes, after its epilogue
        bool isFollower = false; // halving regions run by the bands that write their input
        int runBy = -1;          // epilogues and followers: the unit whose bands run them
        // Region units whose kernel shares rows between bands: each job band is
        // a run of bands of `subRows` rows, from top to bottom on one thread.
        bool sharesRows = false;
        int subRows = 0;
        const RowSource* rowSource = nullptr;  // units that read a source made by rows
        // A source made by rows whose one reader makes the rows each of its bands reads: no buffer, no band of its own.
        bool readByWindows = false;
        // A source made by rows whose every reader is a fused pass: each reads its rows a few at a time, in cache.
        bool readByPasses = false;
        bool readsRowsInPasses = false; // fused units with a leaf read that way
        const RowWindow* window = nullptr;    // region units that make their input's rows per band (see above)
        FusedProgram program;                 // fused units
        std::vector<int> leafUnits;           // fused: per program leaf, its unit or -1 (a source)
        std::vector<int> inputUnits;          // region: per input, its unit or -1 (a source)
        std::vector<const PixelBuffer*> inputs; // region: per input, its pixels once ready
        std::vector<int> dependencies;        // distinct units read
        std::vector<KernelInput> views;       // region: bound when the unit runs
        int level = 0;                        // 1 + the deepest dependency's level
        int readers = 0;                      // units still to read this one's output
        PixelBuffer* out = nullptr;
        std::unique_ptr<PixelBuffer> owned;
        // The output kept as halves instead of `out` (assignHalfOutputs).
        bool halfOut = false;
        HalfPixelBuffer* halves = nullptr;
        std::unique_ptr<HalfPixelBuffer> ownedHalves;
    };
    struct Band {
        int unit, first, end;
    };

    PixelFormat formatOf(const ImageNode& node) const;
    bool isPoint(const ImageNode& node) const;
    // Skips steps that change nothing (same size, no further rounding), so their
    // body's last node writes straight into the step's output.
    const ImageNode& resolve(const ImageNode& node) const;

    int plan(const ImageNode& node);
    void planInputs(Unit& unit, const ImageNode& node);
    int add(Unit unit);
    void addDependency(Unit& unit, int dependency) const;
    void assignEpilogues();
    void assignFollowers();
    void assignRowWindows();
    void assignPassReads();
    void assignHalfOutputs();
    bool readsAsHalves(const Unit& reader, int input) const;
    FusedProgram::OutRows outRowsOf(const Unit& unit) const;
    FusedProgram::Leaf leafOf(int unit) const;
    std::pair<int, int> writerOf(int unit) const;
    bool hasBands(const Unit& unit) const;
    bool rowsRead(const Unit& reader, int input, int first, int end, int& low, int& high) const;
    template <class Read>
    void forEachRead(const Unit& unit, Read read) const;
    bool joinsStage(const std::vector<int>& wave, int stage) const;
    // Binds the wave's units and appends their bands.
    void cutWave(const std::vector<int>& wave, int threads, std::vector<Band>& bands);
    void runStage(std::span<const std::vector<int>> waves);
    void bind(Unit& unit);
    void runBand(const Unit& unit, int first, int end) const;
    void runBandPart(const Unit& unit, int first, int end, bool followsBandAbove) const;
    void runRegion(const Unit& unit, std::span<const KernelInput> views, float* target, int first, int end,
                   bool followsBandAbove = false) const;
    void runFusedOverRows(const Unit& unit, int first, int end, bool streamOut) const;
    // Per-thread views of the program's leaves for rows [first, end), the rows
    // of sources made by rows read into the thread's scratch (all of them with
    // `allRowSources`, else only those read by passes).
    const FusedProgram::LeafRows* leafRowsFor(const Unit& unit, int first, int end, bool allRowSources) const;
    // `keep`: where the epilogue's rows also go (the band's own scratch), for a halving that follows.
    void runEpilogue(const Unit& region, FloatRows band, int first, int end, float* keep) const;
    void finish(const Unit& unit);
    void runPlanned();
    void copySource(const ImageNode& node, PixelBuffer& out);
    bool isBandPass(int rootUnit) const;
    void renderBandInto(const Unit& root, int first, int end, RowSink& sink) const;
    void renderRowsInto(const Unit& root, int first, int end, RowSink& sink) const;
    void sourceRowsInto(const ImageNode& source, RowSink& sink) const;

    struct ProgramBuilder;

    PixelFormat workingFormat_;
    int maxThreads_;
    BufferPool* pool_;
    std::vector<Unit> units_;
    std::unordered_map<const ImageNode*, int> unitOf_;
};

} // namespace tw
