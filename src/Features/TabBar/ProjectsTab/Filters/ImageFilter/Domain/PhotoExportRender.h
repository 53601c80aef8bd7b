#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelsAdjustments.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLAdjustments.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Image/Image.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/EditCollection.h"
#include "Rendering/FilterData.h"
#include "Rendering/LutLoader.h"
#include "Rendering/Masks/Mask.h"
#include "UI/Core/BitmapImage.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// Everything the full-size photo render needs, copied out of the editor when
// the user exports, so the render never reads the live state.
struct PhotoExportInput {
    LutLoader* loader = nullptr; // the process-wide render chain; outlives every render
    Image source;                // upright, within the texture limit
    std::optional<FilterData> look;
    std::vector<EditCollection> edits; // entries of intensity 0 left out
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    CurvePointsByChannel curves = defaultCurves();
    HSLAdjustments hsl = HSLAdjustments::neutral();
    ColorWheelsAdjustments wheels = ColorWheelsAdjustments::neutral();
    std::vector<Mask> masks;
    CropState crop = CropState::identity();
    double intensity = 100;
    BitmapImage fallback; // shown when the render gives nothing
    double scale = 1;
    // The photo's file. The editor holds the photo only at the size it draws it;
    // the render reads the file at full size when it holds more than `source`.
    std::optional<std::filesystem::path> file;
};

// The render source of a photo: its pixels turned upright, within the texture
// limit. None for a null or empty picture.
std::optional<Image> photoRenderSource(const BitmapImage& photo);

// The render source of a photo decoded at full size (upright), for an export:
// its pixels kept as half floats, half the memory of the float decode (192 MB
// for 24 MP against 384), which the render's first pass turns back into floats
// in cache; within the texture limit. The float pixels are freed. None for an
// empty picture.
std::optional<Image> decodedPhotoRenderSource(PixelBuffer pixels);

// True when the crop would leave the picture as it is (an aspect choice alone
// does not count): then the warp is skipped.
bool cropLeavesImageUnchanged(const CropState& crop);

// The lazy graph of the whole grade over the source: crop, exposure
// compensation, base-log LUT, look, adjustments, masks (only when there are
// any), halation and the finishing pass. None when the finishing pass gives none.
std::optional<Image> gradedPhotoExport(const PhotoExportInput& input);

// The input with the photo's file, when it holds more pixels than the source,
// as source (kept as half floats, as the working format keeps every node);
// the input as it is when there is no such file. The fallback stays the
// editor's copy: a full-size float copy beside the source would double it.
PhotoExportInput withFullSizeSource(PhotoExportInput input);

// The graph rendered with the loader's shared context, at the photo's scale
// and upright, from the full-size file when there is one; when anything on
// the way fails, that source ungraded (the fallback's scale and alpha), or the
// fallback picture when there is no full-size source or it fails too.
BitmapImage renderPhotoExport(const PhotoExportInput& input);

// The project's preview after an export: the full-size render reduced to the
// editor's copy, the size leaving the editor stores it at. Stored and listed
// at full size it cost a float copy and an 8-bit one of the whole photo
// beside the export's own (1.6 GB each in floats for 100 MP). The render
// itself when there is no copy or the render is no larger.
SharedImage exportPreview(const BitmapImage& rendered, const BitmapImage& editorCopy);

} // namespace tw
