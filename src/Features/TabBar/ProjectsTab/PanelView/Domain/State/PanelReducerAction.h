#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/ColorHistogram.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/ComplexShit.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/EditSnapshot.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelBand.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLBand.h"
#include "Persistence/FileSystem/DirectoryName.h"
#include "Persistence/Records/PresetData.h"
#include "Persistence/Records/ProjectData.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Architecture/ActionSum.h"
#include "Platform/Architecture/BindingAction.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/ImageTypes.h"
#include "Platform/Media/VideoComposition.h"
#include "Rendering/BlurMode.h"
#include "Rendering/Crop/CropAspect.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/Crop/Rect2D.h"
#include "Rendering/CubeData.h"
#include "Rendering/FilterData.h"
#include "Rendering/Masks/MaskGeometry.h"
#include "Rendering/Masks/MaskShape.h"
#include "Stabilization/State/StabilizationAnalysis.h"
#include "Stabilization/State/StabilizationStrength.h"
#include "Video/Trim/TrimDragTarget.h"
#include "Video/Trim/VideoFrameSnapper.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tw {

struct PanelReducerState;

// The cases of the panel's actions (PanelReducer::Action), one struct each.
// A payload without a label in the vocabulary is `value`.
namespace PanelActions {

// Lifecycle.
struct onAppear {};
struct onDisappear {};
using binding = BindingAction<PanelReducerState>;
struct assetTracksLoaded {};
struct detectLOGVideo {};
struct logVideoDetected { CurrentBaseLog value; };
struct createOriginalImage {};
struct imagesCreated { SharedImage originalImage; SharedImage resizedImage; };
// Looks.
struct loadPreviews { std::optional<std::vector<FilterData>> filtersData; Image sourceImage; };
struct loadedPreview { FilterData filterData; SharedImage image; };
struct selectFilter { std::optional<FilterData> value; };
// Effects.
struct selectEffect { ComplexShit value; };
struct setBlurMode { BlurMode value; };
struct setBlurRadius { double value; };
struct setBlurCenter { double x; double y; };
struct setDirectory { DirectoryName value; };
// Rendering.
struct filter {};
struct filterVideo {};
struct originalCompositionBuilt { std::shared_ptr<const VideoComposition> value; };
struct filterImage {};
// `generation` is the render's place in request order (0: not ordered); an
// older render that finishes after a newer one is not shown.
struct previewImageUpdated { Image image; std::uint64_t generation = 0; };
struct projectVideoPreviewUpdated { SharedImage value; };
struct sliderFilterIntensityChanged { bool editing; };
struct addFilter {};
struct applyFilterFrom { std::filesystem::path url; };
// The picked file was read and its copy kept in the Imported folder.
struct importedFilterSaved { FilterData look; CubeData cube; };
struct deleteImportedFilter { FilterData value; };
// Saving and alerts.
struct save {};
struct saveProject { ProjectData value; };
struct showErrorAlert { std::string title; std::string message; };
struct playerShouldPlay {};
// Undo and redo.
struct undoButtonTapped {};
struct redoButtonTapped {};
struct restore { EditSnapshot value; };
// Presets.
struct savePresetButtonTapped {};
struct presetNameChanged { std::string value; };
struct togglePresetSettingItem { UUID value; };
struct savePreset { SharedImage thumbnail; };
struct presetSaved { PresetData value; };
struct loadPresets {};
struct presetsLoaded { std::vector<PresetData> value; };
struct applyPreset { PresetData value; };
struct applyLook { PresetData preset; std::optional<UUID> presetID; std::optional<CropState> crop; };
struct lookPresetIDRestored { std::optional<UUID> value; };
struct clearAppliedPreset {};
struct deletePreset { PresetData value; };
struct presetDeleted { PresetData value; };
struct dismissSavePresetSheet {};
struct dismissPresetSavedToast {};
struct logConversionNoticeShown {};
struct stabilizationTrimNoticeShown {};
// Curves, HSL and colour wheels.
struct colorCurvesChannelChanged { CurveChannel value; };
struct hslBandChanged { HSLBand value; };
struct colorWheelBandChanged { ColorWheelBand value; };
struct colorWheelChanged { double hue; double strength; };
struct restoreColorCurve {};
struct colorCurvesPointStartDragging {};
struct colorCurvesPointStopDragging {};
// Histogram.
struct updateVideoHistogram {};
struct histogramUpdated { ColorHistogram value; };
// Masks.
struct addMask { MaskShape value; };
struct selectMask { std::optional<UUID> value; };
struct deleteActiveMask {};
struct maskShapingSelected {};
struct maskGeometryChanged { UUID id; MaskGeometry geometry; float feather; };
struct addBrushMask {};
struct addBrushStroke { std::vector<Float2> uvPoints; float aspect; };
struct setBrushSubtracting { bool value; };
struct setMaskRegionVisible { bool value; };
struct revealMaskOverlay {};
struct peekActiveMask { bool value; };
struct maskPeekRendered { std::optional<UUID> value; };
struct duplicateActiveMask {};
// Crop.
struct cropToolTapped {};
struct exitCrop {};
struct cropDialChanged { float value; };
struct cropDialEditingChanged { bool value; };
struct cropRectChanged { Rect2D value; };
struct cropRectEditingChanged { bool value; };
struct cropAspectSelected { CropAspect value; };
struct cropRotateLeft {};
struct cropFlip { bool horizontal; };
struct cropReset {};
struct cropGuidesToggled {};
struct mediaSizeLoaded { Size2D value; };
struct cropRendered { CropState value; std::uint64_t generation = 0; };
// Stabilisation.
struct stabilizeToolTapped {};
struct exitStabilize {};
struct stabilizeAnalyzeTapped {};
struct stabilizeCancelTapped {};
struct stabilizeInterrupted {};
struct stabilizeResumeIfInterrupted {};
struct stabilizeProgress { double value; };
struct stabilizeAnalysisFinished { SharedStabilizationAnalysis value; };
struct stabilizeAnalysisFailed {};
struct stabilizeStrengthSelected { StabilizationStrength value; };
struct stabilizeLockToggled {};
// Trim.
struct trimToolTapped {};
struct exitTrim {};
struct trimFileInfoLoaded { MediaTime duration; std::shared_ptr<const VideoFrameSnapper> snapper; };
struct trimDragChanged { std::optional<TrimDragTarget> value; };
struct trimHandleChanged { TrimDragTarget target; MediaTime time; };
struct trimPlayheadScrubbed { MediaTime value; };
struct trimHandleNudged { TrimDragTarget target; bool forward; };
struct refreshTrimPoster {};
struct trimPosterCreated { SharedImage originalImage; SharedImage resizedImage; };

} // namespace PanelActions

// The panel's action vocabulary in declaration order; parents embed it in
// their own `panel` case. Actions have no equality: tests match case and payload.
TW_ACTION_SUM(PanelReducerAction,
    PanelActions::onAppear, PanelActions::onDisappear, PanelActions::binding, PanelActions::assetTracksLoaded,
    PanelActions::detectLOGVideo, PanelActions::logVideoDetected, PanelActions::createOriginalImage,
    PanelActions::imagesCreated, PanelActions::loadPreviews, PanelActions::loadedPreview, PanelActions::selectFilter,
    PanelActions::selectEffect, PanelActions::setBlurMode, PanelActions::setBlurRadius, PanelActions::setBlurCenter,
    PanelActions::setDirectory, PanelActions::filter, PanelActions::filterVideo,
    PanelActions::originalCompositionBuilt, PanelActions::filterImage, PanelActions::previewImageUpdated,
    PanelActions::projectVideoPreviewUpdated, PanelActions::sliderFilterIntensityChanged, PanelActions::addFilter,
    PanelActions::applyFilterFrom, PanelActions::importedFilterSaved, PanelActions::deleteImportedFilter,
    PanelActions::save, PanelActions::saveProject,
    PanelActions::showErrorAlert, PanelActions::playerShouldPlay, PanelActions::undoButtonTapped,
    PanelActions::redoButtonTapped, PanelActions::restore, PanelActions::savePresetButtonTapped,
    PanelActions::presetNameChanged, PanelActions::togglePresetSettingItem, PanelActions::savePreset,
    PanelActions::presetSaved, PanelActions::loadPresets, PanelActions::presetsLoaded, PanelActions::applyPreset,
    PanelActions::applyLook, PanelActions::lookPresetIDRestored, PanelActions::clearAppliedPreset,
    PanelActions::deletePreset, PanelActions::presetDeleted, PanelActions::dismissSavePresetSheet,
    PanelActions::dismissPresetSavedToast, PanelActions::logConversionNoticeShown,
    PanelActions::stabilizationTrimNoticeShown, PanelActions::colorCurvesChannelChanged, PanelActions::hslBandChanged,
    PanelActions::colorWheelBandChanged, PanelActions::colorWheelChanged, PanelActions::restoreColorCurve,
    PanelActions::colorCurvesPointStartDragging, PanelActions::colorCurvesPointStopDragging,
    PanelActions::updateVideoHistogram, PanelActions::histogramUpdated, PanelActions::addMask, PanelActions::selectMask,
    PanelActions::deleteActiveMask, PanelActions::maskShapingSelected, PanelActions::maskGeometryChanged,
    PanelActions::addBrushMask, PanelActions::addBrushStroke, PanelActions::setBrushSubtracting,
    PanelActions::setMaskRegionVisible, PanelActions::revealMaskOverlay, PanelActions::peekActiveMask,
    PanelActions::maskPeekRendered, PanelActions::duplicateActiveMask, PanelActions::cropToolTapped,
    PanelActions::exitCrop, PanelActions::cropDialChanged, PanelActions::cropDialEditingChanged,
    PanelActions::cropRectChanged, PanelActions::cropRectEditingChanged, PanelActions::cropAspectSelected,
    PanelActions::cropRotateLeft, PanelActions::cropFlip, PanelActions::cropReset, PanelActions::cropGuidesToggled,
    PanelActions::mediaSizeLoaded, PanelActions::cropRendered, PanelActions::stabilizeToolTapped,
    PanelActions::exitStabilize, PanelActions::stabilizeAnalyzeTapped, PanelActions::stabilizeCancelTapped,
    PanelActions::stabilizeInterrupted, PanelActions::stabilizeResumeIfInterrupted, PanelActions::stabilizeProgress,
    PanelActions::stabilizeAnalysisFinished, PanelActions::stabilizeAnalysisFailed,
    PanelActions::stabilizeStrengthSelected, PanelActions::stabilizeLockToggled, PanelActions::trimToolTapped,
    PanelActions::exitTrim, PanelActions::trimFileInfoLoaded, PanelActions::trimDragChanged,
    PanelActions::trimHandleChanged, PanelActions::trimPlayheadScrubbed, PanelActions::trimHandleNudged,
    PanelActions::refreshTrimPoster, PanelActions::trimPosterCreated);

} // namespace tw
