#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/ColorHistogram.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/ComplexShit.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/EditSnapshot.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/EditingMode.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/FilteredPreview.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/ColorWheelBand.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLBand.h"
#include "Persistence/FileSystem/DirectoryName.h"
#include "Persistence/FileSystem/FileManagerService.h"
#include "Persistence/Records/PresetData.h"
#include "Persistence/Records/PresetSettingItem.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Foundation/UniformType.h"
#include "Platform/Image/Image.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/PlayerItem.h"
#include "Platform/Media/VideoComposition.h"
#include "Rendering/Crop/CropGeometry.h"
#include "Rendering/Crop/Rect2D.h"
#include "Rendering/LutLoader.h"
#include "Stabilization/State/StabilizationState.h"
#include "UI/Core/ImageOrientation.h"
#include "Video/Trim/TrimDragTarget.h"
#include "Video/Trim/VideoFrameSnapper.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw {

// The undo list and the redo list of one photo or clip, oldest first.
using UndoHistory = std::pair<std::vector<EditSnapshot>, std::vector<EditSnapshot>>;

// The range a slider shows, in display units.
struct SliderRange {
    double lower = 0;
    double upper = 100;
    friend bool operator==(const SliderRange&, const SliderRange&) = default;
};

// The whole state of the editing panel that the photo and the video editor
// embed (PanelReducer::State). Only the panel reducer changes it, through the
// write operations of TW_OBSERVABLE_STATE; screens read the tracked fields and
// the computed values below and are told when what they read changes.
//
// Shared references: the render chain, the file service, the media objects and
// the stills; every other field is a value.
struct PanelReducerState {
    using SharedAsset = std::shared_ptr<const Asset>;
    using SharedPlayerItem = std::shared_ptr<PlayerItem>;
    using SharedComposition = std::shared_ptr<const VideoComposition>;
    using SharedSnapper = std::shared_ptr<const VideoFrameSnapper>;

    // Makes the state and loads the project into it, with no undo history. The
    // loader must outlive the state: it is the process-wide render chain.
    PanelReducerState(LutLoader& lutLoader, SharedAsset asset, SharedPlayerItem item, SharedComposition composition,
                      ProjectData project, std::optional<PreparedPhoto> photo = std::nullopt);
    // Defined in the source file: copying, moving and destroying the state
    // are compiled once there, not again in every file that holds one.
    PanelReducerState(const PanelReducerState&);
    PanelReducerState(PanelReducerState&&) noexcept;
    PanelReducerState& operator=(const PanelReducerState&);
    PanelReducerState& operator=(PanelReducerState&&) noexcept;
    ~PanelReducerState();

    // ---- fields, in declaration order ----
    UUID id = UUID::random();
    TW_TRACKED(ProjectData, project);
    FileManagerService* fileManagerStorage = nullptr;
    TW_TRACKED(bool, isVideo, true);
    TW_TRACKED(ImageOrientation, originalImageOrientation, ImageOrientation::up);
    TW_TRACKED(SharedAsset, asset);
    TW_TRACKED(SharedPlayerItem, item);
    TW_TRACKED(SharedComposition, originalComposition);
    TW_TRACKED(SharedComposition, filteredComposition);
    TW_TRACKED(bool, isTracksLoaded, false);
    LutLoader* lutLoader = nullptr;
    TW_TRACKED(EditingMode, editingMode, EditingMode::filters);
    TW_TRACKED(SharedImage, resizedImage);
    TW_TRACKED(SharedImage, originalImage);
    TW_TRACKED(DirectoryName, selectedDirectory, DirectoryName::cinematic);
    TW_TRACKED(LibraryFilters, filtersDataDict);
    TW_TRACKED(std::vector<FilterData>, filtersData);
    TW_TRACKED(std::vector<FilteredPreview>, filterPreviews);
    TW_TRACKED(std::optional<FilterData>, selectedFilter);
    TW_TRACKED(double, selectedFilterIntensity, 65);
    TW_TRACKED(bool, shouldImportingFile, false);
    UniformType cubeType = cubeFileType();
    TW_TRACKED(std::vector<EditCollection>, editCollection);
    TW_TRACKED(EditOption, selectedEditOption, EditOption::exposure);
    TW_TRACKED(EditOption, lastSelectedRegularEffect, EditOption::exposure);
    TW_TRACKED(EditOption, lastSelectedComplexEffect, EditOption::bloom);
    TW_TRACKED(CurrentBaseLog, currentBaseLog, CurrentBaseLog::regular);
    TW_TRACKED(double, selectedEditIntensity, 65);
    TW_TRACKED(double, selectedCompEditIntensity, 65);
    TW_TRACKED(double, vignetteRadius, 50);
    TW_TRACKED(double, size, 0.5);
    TW_TRACKED(double, direction, 0);
    TW_TRACKED(double, glow, 0.5);
    TW_TRACKED(double, threshold, 0.4833);
    TW_TRACKED(bool, isInEditMode, false);
    TW_TRACKED(bool, isNoneSelected, true);
    TW_TRACKED(bool, isInitialFilterApplied, true);
    std::optional<Image> currentFilteredPreview;
    // Photo renders run side by side and may finish out of order: each request
    // takes the next generation, and the preview keeps the newest one shown.
    std::uint64_t requestedRenderGeneration = 0;
    std::uint64_t shownRenderGeneration = 0;
    // A render's result that a newer render's result has already replaced.
    bool isSupersededRender(std::uint64_t generation) const {
        return generation != 0 && generation < shownRenderGeneration;
    }
    TW_TRACKED(bool, shouldSaveAfterFilter, false);
    TW_TRACKED(bool, showSavePresetSheet, false);
    TW_TRACKED(std::string, presetName);
    TW_TRACKED(std::vector<PresetSettingItem>, presetSettingItems);
    TW_TRACKED(std::vector<PresetData>, savedPresets);
    TW_TRACKED(bool, showPresetSavedToast, false);
    TW_TRACKED(bool, showsLogConversionNotice, false);
    TW_TRACKED(bool, hasShownLogConversionNotice, false);
    TW_TRACKED(std::optional<UUID>, appliedPresetId);
    TW_TRACKED(CurveChannel, selectedChannel, CurveChannel::rgb);
    TW_TRACKED(CurvePointsByChannel, curves, defaultCurves());
    TW_TRACKED(HSLAdjustments, hslAdjustments, HSLAdjustments::neutral());
    TW_TRACKED(HSLBand, selectedHSLBand, HSLBand::red);
    TW_TRACKED(ColorWheelsAdjustments, colorWheels, ColorWheelsAdjustments::neutral());
    TW_TRACKED(ColorWheelBand, selectedColorWheelBand, ColorWheelBand::shadows);
    TW_TRACKED(std::optional<UUID>, draggedPointId);
    TW_TRACKED(std::vector<Mask>, masks);
    TW_TRACKED(std::optional<UUID>, activeMaskID);
    TW_TRACKED(bool, isMaskShapingSelected, false);
    TW_TRACKED(double, brushSize, 30);
    TW_TRACKED(bool, isBrushSubtracting, false);
    TW_TRACKED(bool, isMaskRegionVisible, false);
    TW_TRACKED(bool, isSliderEditing, false);
    TW_TRACKED(bool, isMaskOverlayDismissed, false);
    TW_TRACKED(std::optional<UUID>, peekedMaskID);
    TW_TRACKED(std::optional<UUID>, renderedPeekMaskID);
    TW_TRACKED(std::optional<Date>, lastMaskRenderAt);
    TW_TRACKED(CropState, crop, CropState::identity());
    TW_TRACKED(bool, isCropping, false);
    TW_TRACKED(Size2D, mediaSize);
    TW_TRACKED(std::optional<Rect2D>, cropDialBaseRect);
    TW_TRACKED(std::optional<Date>, lastCropRenderAt);
    TW_TRACKED(bool, isCropPreviewStale, false);
    TW_TRACKED(bool, isCropThumbnailPending, false);
    TW_TRACKED(CropState, renderedCrop, CropState::identity());
    TW_TRACKED(std::optional<TrimRange>, trim);
    TW_TRACKED(bool, isTrimming, false);
    TW_TRACKED(std::optional<TrimDragTarget>, trimDragging);
    TW_TRACKED(std::optional<MediaTimeRange>, trimDraft);
    TW_TRACKED(bool, trimPreviewsStale, false);
    TW_TRACKED(double, trimPlayhead, 0);
    TW_TRACKED(MediaTime, videoFileDuration, MediaTime::invalid);
    SharedSnapper frameSnapper;
    TW_TRACKED(StabilizationState, stabilization);
    TW_TRACKED(bool, isStabilizing, false);
    TW_TRACKED(std::optional<double>, stabilizationProgress);
    TW_TRACKED(bool, stabilizationFailed, false);
    TW_TRACKED(bool, stabilizationInterrupted, false);
    TW_TRACKED(bool, isStabilizationAnalysisStale, false);
    TW_TRACKED(std::optional<MediaTimeRange>, stabilizationScanRange);
    TW_TRACKED(bool, showsStabilizationTrimNotice, false);
    // The histogram has no equality: every assignment is news.
    TW_TRACKED_BY(NeverEqual, std::optional<ColorHistogram>, colorHistogram);
    TW_TRACKED(std::vector<EditSnapshot>, undoStack);
    TW_TRACKED(std::vector<EditSnapshot>, redoStack);
    EditSnapshot committedSnapshot = EditSnapshot::initial();

    // ---- loading and the undo history ----

    // Puts a project into this state: media, reset tool flags, the look found
    // again in the catalogue, one adjustment entry per option, the saved grade,
    // the effect sliders and the undo history. Without a photo for an image
    // project the photo is read from the project's media file.
    void restore(ProjectData project, SharedAsset asset = nullptr, SharedPlayerItem item = nullptr,
                 SharedComposition composition = nullptr, std::optional<PreparedPhoto> photo = std::nullopt,
                 std::optional<UndoHistory> history = std::nullopt);

    // Records the committed snapshot as an undo step when the edits changed
    // since (at most kMaximumUndoSteps kept), then commits the current ones.
    void commitHistory();
    static constexpr std::size_t kMaximumUndoSteps = 30;

    // ---- edit snapshot and summaries ----
    EditSnapshot currentSnapshot() const;
    UndoHistory undoHistory() const;
    // The entries whose intensity is not 0 (negative ones count).
    std::vector<EditCollection> appliedEditCollection() const;
    // Bloom, grain, halation or glitch above 0; scratch and motion do not count.
    bool hasActiveEffects() const;
    bool hasEdits() const;
    std::optional<EditCollection> motionEditEntry() const;
    // Whether the motion-blur centre overlay is shown.
    bool isMotionEffectActive() const;

    // ---- write-back and preview ----
    // Both number the project as taken now (a fresh ProjectData::revision):
    // the first with the grade on screen written in, the second as last saved
    // for a caller that writes the grade on screen into it itself.
    ProjectData makeUpdatedProject(bool includePreview) const;
    ProjectData savedProjectTakenNow() const;
    // The preview on screen does not show the current crop.
    bool cropNeedsRender() const;
    SharedImage projectPreviewImage() const;
    // The whole current grade rendered onto a still; the unedited originalImage
    // when the render fails.
    SharedImage renderGradedImage(const SharedImage& source) const;

    // ---- crop and mask display ----
    // The stored crop; while cropping, with the whole frame as its rectangle.
    CropState effectiveCrop() const;
    std::optional<double> renderedCropAspectRatio() const;
    bool hasActiveMask() const;
    std::optional<Mask> maskInCropSpace() const;
    bool isMaskOverlayVisible() const;
    std::optional<CropGeometry> cropTransform() const;
    std::optional<CropGeometry> effectiveCropTransform() const;
    // Converts brush widths between the cropped view and the full frame.
    float cropMaskScale() const;

    // ---- the active mask ----
    std::optional<std::size_t> activeMaskIndex() const;
    std::optional<Mask> activeMask() const;
    double activeMaskFeatherPercent() const;
    void setActiveMaskFeatherPercent(double percent);
    bool activeMaskIsEnabled() const;
    void setActiveMaskIsEnabled(bool isEnabled);
    bool activeMaskInvert() const;
    void setActiveMaskInvert(bool invert);
    // `masks` with the peeked mask switched off.
    std::vector<Mask> masksHidingPeekedMask() const;

    // ---- sliders, looks, trim and stabilisation ----
    SliderRange sliderRange() const;
    bool isFilterIntensitySliderDisabled() const;
    bool isEditingColorCurves() const;
    std::vector<DirectoryName> availableDirectories() const;
    std::optional<MediaTimeRange> displayedTrimRange() const;
    std::optional<double> effectiveCropAspectRatio() const;
    bool showsStabilizationProgress() const;
    // The category whose list holds the chosen look (matched by id).
    std::optional<DirectoryName> selectedFilterKind() const;

    // ---- the selected bands ----
    double selectedHSLHue() const;
    void setSelectedHSLHue(double value);
    double selectedHSLSaturation() const;
    void setSelectedHSLSaturation(double value);
    double selectedHSLLuminance() const;
    void setSelectedHSLLuminance(double value);
    double selectedColorWheelLuminance() const;
    void setSelectedColorWheelLuminance(double value);
    // Some channel is not exactly (0, 0), (1, 1).
    bool hasCurveEdits() const;

    // ---- state changes of single actions, for the reducer ----
    // The new histogram blended half and half into the one held, or stored as it is.
    void applyHistogram(const ColorHistogram& histogram);
    // Puts every member of the snapshot back and makes it the committed one, so
    // the next commit compares against what is now on screen.
    void applySnapshot(const EditSnapshot& snapshot);
    // Moves one step between the stacks: the current edits go onto the other
    // stack and the step to return to comes back; none when the stack is empty.
    std::optional<EditSnapshot> takeUndoStep();
    std::optional<EditSnapshot> takeRedoStep();
    // `none` turns every effect off; another kind selects its tool and loads its value.
    void selectEffect(ComplexShit kind);
    void setBlurMode(BlurMode mode);
    // Clamped to 0...100.
    void setBlurRadius(double radius);
    // Normalised, each clamped to 0...1.
    void setBlurCenter(double x, double y);
    void setSelectedColorWheel(double hue, double strength);
    // Only while an analysis runs; progress never goes back.
    void recordStabilizationProgress(double progress);
    // Stops a running analysis and marks it interrupted; nothing without one.
    void interruptStabilization();
    // Flips the locked camera only with a current analysis and a strength.
    void toggleStabilizationLock();

    // Keys of the computed values that screens bind: writing one changes its
    // underlying field in place, so observers are always told.
    template <class V, const char* Name, V (PanelReducerState::*Get)() const, void (PanelReducerState::*Set)(V)>
    struct ComputedKey {
        using Value = V;
        static constexpr ObservationKey key{Name};
        static Value read(const PanelReducerState& s) { return (s.*Get)(); }
        static void assign(PanelReducerState& s, Value v) { (s.*Set)(v); }
    };
    static constexpr char kSelectedHSLHue[] = "selectedHSLHue";
    static constexpr char kSelectedHSLSaturation[] = "selectedHSLSaturation";
    static constexpr char kSelectedHSLLuminance[] = "selectedHSLLuminance";
    static constexpr char kSelectedColorWheelLuminance[] = "selectedColorWheelLuminance";
    static constexpr char kActiveMaskInvert[] = "activeMaskInvert";
    static constexpr char kActiveMaskIsEnabled[] = "activeMaskIsEnabled";
    static constexpr char kActiveMaskFeatherPercent[] = "activeMaskFeatherPercent";
    using SelectedHSLHueKey = ComputedKey<double, kSelectedHSLHue, &PanelReducerState::selectedHSLHue,
                                          &PanelReducerState::setSelectedHSLHue>;
    using SelectedHSLSaturationKey = ComputedKey<double, kSelectedHSLSaturation, &PanelReducerState::selectedHSLSaturation,
                                                 &PanelReducerState::setSelectedHSLSaturation>;
    using SelectedHSLLuminanceKey = ComputedKey<double, kSelectedHSLLuminance, &PanelReducerState::selectedHSLLuminance,
                                                &PanelReducerState::setSelectedHSLLuminance>;
    using SelectedColorWheelLuminanceKey =
        ComputedKey<double, kSelectedColorWheelLuminance, &PanelReducerState::selectedColorWheelLuminance,
                    &PanelReducerState::setSelectedColorWheelLuminance>;
    using ActiveMaskInvertKey =
        ComputedKey<bool, kActiveMaskInvert, &PanelReducerState::activeMaskInvert, &PanelReducerState::setActiveMaskInvert>;
    using ActiveMaskIsEnabledKey = ComputedKey<bool, kActiveMaskIsEnabled, &PanelReducerState::activeMaskIsEnabled,
                                               &PanelReducerState::setActiveMaskIsEnabled>;
    using ActiveMaskFeatherPercentKey =
        ComputedKey<double, kActiveMaskFeatherPercent, &PanelReducerState::activeMaskFeatherPercent,
                    &PanelReducerState::setActiveMaskFeatherPercent>;

    // The uniform type the LUT importer offers: the one of the "cube" extension.
    static UniformType cubeFileType();

    // Panel states are one state when their ids are.
    friend bool operator==(const PanelReducerState& a, const PanelReducerState& b) { return a.id == b.id; }

    TW_OBSERVABLE_STATE();
};

// The value an effect entry stores for the glow slider: grain keeps it clamped
// to 0...1 plus 2 (loading reverses this), the other effects as it is.
float storedEffectGlow(EditOption option, double slider);

// Maps points (normalised, display frame) through the crop's warp.
std::vector<Float2> warpedPoints(const std::vector<Float2>& points, const CropGeometry& geometry);

} // namespace tw
