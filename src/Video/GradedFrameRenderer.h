#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/RowSink.h"
#include "Rendering/Crop/CropStagePlan.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/FilterData.h"
#include "Rendering/FinishingPass.h"
#include "Rendering/LutLoader.h"
#include "Rendering/Masks/Mask.h"
#include "Stabilization/StabilizationPlan.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

// Everything a graded frame is rendered from. A plain value, captured by copy
// into every per-frame handler, which never changes it.
struct VideoGrade {
    std::vector<EditCollection> edits;
    std::optional<FilterData> look;
    // The look's intensity (0...100); the loader's own when absent.
    std::optional<double> filterIntensity;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    std::optional<CurvePointsByChannel> colorCurves;
    std::optional<HSLAdjustments> hslAdjustments;
    std::optional<ColorWheelsAdjustments> colorWheels;
    std::vector<Mask> masks;
    CropState crop;
};

// Renders one source frame of a clip through the grade: stabilisation warp
// and crop, then the loader's stages in the preview's order, then the
// finishing pass with the frame's decimated index. The preview and both
// exports use this one object, so every path grades a frame identically.
//
// Frames are images in the working space (extended linear Rec.709 float
// RGBA); the compositors bring decoded Y'CbCr frames into it and encode the
// result back, so a handler never sees coded values.
class GradedFrameRenderer {
public:
    // Preview frames are brought to at most this many pixels before grading.
    static constexpr std::int64_t kPreviewPixelBudget = 921'600;

    enum class Budget {
        preview,  // at most kPreviewPixelBudget pixels, even sides
        fullSize, // the crop's output size of the source (exports)
    };

    struct Input {
        // Held weakly: frames rendered after the loader is gone are blank.
        std::weak_ptr<const LutLoader> loader;
        VideoGrade grade;
        // Absent without stabilisation; a frame outside its range gets no warp.
        std::shared_ptr<const StabilizationPlan> stabilization;
        // The clip's nominal frame rate, for the finishing pass's frame index.
        double frameRate = 30;
        // The source is HDR (PQ or HLG): the finishing pass works on linear values.
        bool isHDR = false;
        // Only crop, warp and the source-look conversion (the "before" view).
        bool showOriginal = false;
        // Exports: the frame is cropped through a crop stage plan targeting
        // this size, and what the plan leaves larger is brought to it
        // (resizeForExport) before it is graded, so the grade runs at the
        // output size.
        std::optional<ImageSize> exportSize;
    };

    GradedFrameRenderer(Input input, Budget budget);

    // The graded image of one frame, as a lazy graph. A missing source or a
    // released loader gives transparent black of `renderSize`.
    Image render(const std::optional<Image>& source, const MediaTime& time, ImageSize renderSize) const;

    // The same, rendered to pixels with the loader's shared context (working
    // space in, working space out). The size is that of the graded image:
    // with Budget::fullSize, the crop's output size of the source.
    PixelBuffer renderPixels(const PixelBuffer& source, const MediaTime& time) const;
    // The same into a caller's buffer, reused when it already has the graded
    // size; `source` is read in place, not copied.
    void renderPixels(const PixelBuffer& source, const MediaTime& time, PixelBuffer& into) const;

    // The same from any source image (a frame decoded by rows on demand) into
    // `sink`, of the graded size, a band of rows at a time, when the grade is
    // per-pixel only; the pixels renderPixels gives, with no whole-frame buffer.
    // False, and nothing written, when the grade needs whole buffers (blur,
    // resampling, warps) or the loader is gone: then renderPixels.
    bool renderRows(const Image& source, const MediaTime& time, RowSink& sink) const;

    // The size a source of `sourceSize` is graded at under this budget.
    ImageSize gradedSize(ImageSize sourceSize) const;

    const Input& input() const { return input_; }
    Budget budget() const { return budget_; }

    // A loader handle for the process-wide loader, which is never released.
    static std::weak_ptr<const LutLoader> sharedLoader();

private:
    struct Geometry {
        Image image;
        std::vector<Mask> masks;
    };
    std::optional<StabilizationWarp> warpAt(const MediaTime& time) const;
    Geometry applyGeometry(const Image& source, const MediaTime& time) const;
    Geometry geometryAtOutputSize(const Image& source, const MediaTime& time) const;
    Image grade(const LutLoader& loader, const Geometry& geometry, const MediaTime& time) const;

    Input input_;
    Budget budget_;
    // Exports: the crop resolved once per source size and warped straight to
    // the export size when that is close, so a crop is resampled once.
    std::shared_ptr<const CropStagePlan> exportCrop_;
};

} // namespace tw
