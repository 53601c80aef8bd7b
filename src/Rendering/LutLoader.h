#pragma once

#include "Persistence/FileSystem/DirectoryName.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/RenderContext.h"
#include "Rendering/Crop/CropStage.h"
#include "Rendering/CubeData.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/ExportSlot.h"
#include "Rendering/FinishingPass.h"
#include "Rendering/FilterData.h"
#include "Rendering/LibraryCacheFile.h"
#include "Rendering/LutLibraryEnvironment.h"
#include "Rendering/ProExportHandle.h"
#include "Rendering/SerialQueue.h"
#include "Rendering/VideoExportColorMetadata.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <utility>
#include <vector>

namespace tw {

using LibraryFilters = std::map<DirectoryName, std::vector<FilterData>>;

// The object every picture is graded through. Each loader owns a render context;
// the stages only build lazy graphs and keep no state, so they run on any thread.
// The look library (folders and the ten log conversions) is process-wide.
class LutLoader {
public:
    explicit LutLoader(LutLibraryEnvironment environment = LutLibraryEnvironment::live());
    ~LutLoader();
    LutLoader(const LutLoader&) = delete;
    LutLoader& operator=(const LutLoader&) = delete;

    // Created on first use and kept for the whole process.
    static LutLoader& shared();

    // The look intensity (0...100) that the histogram renders with.
    std::atomic<double> intensity{65.0};
    // Work queue offered to callers.
    SerialQueue queue{"processing"};
    // Stored by the export flows while an export runs.
    ExportSlot<std::optional<std::stop_source>> currentExportTask;
    ExportSlot<std::optional<std::stop_source>> progressMonitorTask;
    ExportSlot<std::shared_ptr<ProExportHandle>> currentProHandle;
    std::atomic<bool> isCancelRequested{false};

    // The render context, created on first use under the context lock (working
    // format RGBA 16-bit float). Fatal when it cannot be created.
    std::shared_ptr<RenderContext> sharedContext();
    // Clears the context's caches and drops it; the next sharedContext() makes a new one.
    void purgeContext();
    // Sets the flag, cancels and clears the export task and the pro export handle.
    void cancelExport();

    // Log compensation: exposure and white-balance gains for log footage.
    Image applyExposureComp(const Image& image, std::span<const EditCollection> edits, CurrentBaseLog baseLog) const;
    // Base-log conversion: the built-in conversion look at full strength, when the Source tool is on.
    Image applyLUT(const Image& image, std::span<const EditCollection> edits, CurrentBaseLog baseLog) const;
    // The look at an intensity (0...100): the cube result faded over the input.
    static Image applyCoreImageLUT(const Image& image, const std::optional<FilterData>& look, double intensity);
    // The basic adjustments (exposure through vignette), each tool only when its intensity is not 0.
    Image applyBasicAdjustments(const Image& image, std::span<const EditCollection> edits) const;
    // Halation, glitch and bloom, in this order.
    Image applyHalation(const Image& image, std::span<const EditCollection> edits) const;
    // Scratch, HSL, colour curves, colour wheels, motion blur and film grain. Nothing
    // once this loader is gone (a render still pending when an editor closed).
    std::optional<Image> applyFinishingPass(const Image& image, std::span<const EditCollection> edits,
                                            const std::optional<HSLAdjustments>& hsl,
                                            const std::optional<CurvePointsByChannel>& curves, bool linear,
                                            const std::optional<ColorWheelsAdjustments>& wheels,
                                            std::int64_t frameIndex, bool still) const;
    Image applyColorCurves(const Image& image, const CurvePointsByChannel& curves, bool linear) const;
    // The crop (and a video frame's stabilisation) with the masks carried into the cropped frame.
    static CroppedFrame applyCrop(const CropState& crop, const Image& image, std::span<const Mask> masks,
                                  std::int64_t pixelBudget, bool unlimited,
                                  const std::optional<StabilizationWarp>& stabilization = std::nullopt);
    // Every enabled mask's local adjustments, in list order.
    static Image applyMasks(const Image& image, std::span<const Mask> masks);
    // The photo editor's cropped still, upright, within its pixel budget, rendered with this loader's context.
    std::optional<PixelBuffer> renderCroppedImage(const PixelBuffer& storedPixels, int exifOrientation,
                                                  const CropState& crop);

    // The built-in conversion of a base log; none for `regular` or an empty slot.
    static std::optional<FilterData> conversionFilter(CurrentBaseLog baseLog);

    // Whether a tagged source that is not Rec.709 and carries no transfer tag
    // needs its colour converted before grading: only when the Source tool is on
    // and the base log has a conversion.
    static bool needsSourceColorFilter(const VideoExportColorMetadata& metadata, std::span<const EditCollection> edits,
                                       CurrentBaseLog baseLog);

    // The frame counter that seeds film grain: frames at 30 fps or fewer each get
    // their own index, faster footage shares one per 1/30 s step.
    static std::int64_t decimatedFrameIndex(const MediaTime& time, double fps);

    // ---- the look library ----

    // A look from a parsed table, with its colour-cube filter (extrapolating).
    static FilterData makeFilterData(const CubeData& cube);
    // A copy of the folders' looks.
    static LibraryFilters libraryFilters();
    // The ten conversion slots.
    static std::optional<FilterData> conversionSlot(CurrentBaseLog baseLog);
    static std::optional<FilterData> appleLogFilter() { return conversionSlot(CurrentBaseLog::appleLog); }
    static std::optional<FilterData> appleLog2Filter() { return conversionSlot(CurrentBaseLog::appleLog2); }
    static std::optional<FilterData> lunaLogFilter() { return conversionSlot(CurrentBaseLog::lunaUltra); }
    static std::optional<FilterData> goUltraLogFilter() { return conversionSlot(CurrentBaseLog::goUltra); }
    static std::optional<FilterData> acePro2LogFilter() { return conversionSlot(CurrentBaseLog::acePro2); }
    static std::optional<FilterData> dLogMFilter() { return conversionSlot(CurrentBaseLog::dLogM); }
    static std::optional<FilterData> pocket4DLogFilter() { return conversionSlot(CurrentBaseLog::pocket4DLog); }
    static std::optional<FilterData> pocket4DLog2Filter() { return conversionSlot(CurrentBaseLog::pocket4DLog2); }
    static std::optional<FilterData> sonySLog2Filter() { return conversionSlot(CurrentBaseLog::sonySLog2); }
    static std::optional<FilterData> sonySLog3CineFilter() { return conversionSlot(CurrentBaseLog::sonySLog3Cine); }

    // Launch preparation: installs the library from a complete, fresh disk cache, or
    // rebuilds it from the LUT files (always when `forceRebuild`). Blocks until installed.
    static void prepareLibrary(bool forceRebuild,
                               const LutLibraryEnvironment& environment = LutLibraryEnvironment::live());
    // Waits for the cache writes already queued (an import's, a removal's, a
    // rebuild's). The program calls it as it ends: a write cut short leaves the
    // previous cache file, which a launch within twelve hours trusts, so a look
    // imported just before quitting would be missing after the relaunch.
    static void finishCacheWrites();
    // Parses every LUT file (folders and conversions in parallel), rewrites the cache and installs.
    static void rebuildLibrary(const LutLibraryEnvironment& environment = LutLibraryEnvironment::live());
    // One cache key as a library folder; none for conversion keys, expired entries
    // (removed from the cache) and keys that name no folder.
    static std::optional<std::pair<DirectoryName, std::vector<FilterData>>> libraryFolder(const std::string& key,
                                                                                        LibraryCache& cache);
    static std::expected<std::filesystem::path, LibraryCacheError> cacheFileURL(
        std::string_view name, const LutLibraryEnvironment& environment);

    // ---- imported looks ----

    // Puts the look first in the Imported folder at once; the disk cache follows on
    // the cache queue (the future is ready when it has).
    std::shared_future<void> saveImportedCube(const FilterData& filter, const CubeData& cubeData) const;
    static void insertImportedFilter(const FilterData& filter);
    // Removes the first imported look of that name from memory at once and from the cache after.
    std::shared_future<void> removeImportedCube(const FilterData& filter) const;

    const LutLibraryEnvironment& environment() const { return environment_; }

private:
    OwnerAliveCheck aliveCheck() const;

    // Passes hold only a weak reference to this, so a pending render can tell that its loader went away.
    std::shared_ptr<const int> aliveToken_ = std::make_shared<const int>(0);
    LutLibraryEnvironment environment_;
    std::mutex contextLock_;
    std::shared_ptr<RenderContext> mtiContext_;
};

} // namespace tw
