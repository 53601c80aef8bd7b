// Loading a project into the panel state.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelEditLists.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelIntensitySync.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

namespace tw {

namespace {

// The directory of the first look named `name`, walking the directories in
// their declaration order so that a name found in two folders always resolves
// the same way.
DirectoryName directoryOfLook(const LibraryFilters& catalogue, const std::optional<std::string>& name) {
    if (!name) return DirectoryName::cinematic;
    for (const auto& [directory, looks] : catalogue)
        if (firstFilter(*name, looks)) return directory;
    return DirectoryName::cinematic;
}

// One entry per option in list order: the project's first entry for it, else the default.
std::vector<EditCollection> completedEditCollection(const std::vector<EditCollection>& saved) {
    std::vector<EditCollection> entries;
    entries.reserve(loadedPanelEditOptions().size());
    for (EditOption option : loadedPanelEditOptions())
        entries.push_back(EditCollection::entry(option, saved).value_or(defaultEditEntry(option)));
    return entries;
}

// The panel keeps the grain glow slider in 0...1 and stores it plus 2.
double grainGlowSlider(float storedGlow) {
    const double glow = static_cast<double>(storedGlow) - 2.0;
    return glow >= 0.0 && glow <= 1.0 ? glow : 0.0;
}

} // namespace

void PanelReducerState::restore(ProjectData loaded, SharedAsset asset, SharedPlayerItem item,
                                SharedComposition composition, std::optional<PreparedPhoto> photo,
                                std::optional<UndoHistory> history) {
    set(assetKey, std::move(asset));
    set(itemKey, std::move(item));
    set(originalCompositionKey, std::move(composition));
    set(filteredCompositionKey, nullptr);
    set(isTracksLoadedKey, false);
    set(projectKey, loaded);

    set(originalImageOrientationKey, ImageOrientation::up);
    set(originalImageKey, nullptr);
    set(resizedImageKey, nullptr);
    set(mediaSizeKey, Size2D{0, 0});
    currentFilteredPreview.reset();
    set(filterPreviewsKey, {});
    set(colorHistogramKey, std::nullopt);
    set(shouldSaveAfterFilterKey, false);
    set(isInitialFilterAppliedKey, true);

    set(isCroppingKey, false);
    set(isCropPreviewStaleKey, false);
    set(isCropThumbnailPendingKey, false);
    set(cropDialBaseRectKey, std::nullopt);

    set(isTrimmingKey, false);
    set(trimDraggingKey, std::nullopt);
    set(trimDraftKey, std::nullopt);
    set(trimPreviewsStaleKey, false);

    set(isStabilizingKey, false);
    set(stabilizationProgressKey, std::nullopt);
    set(stabilizationFailedKey, false);
    set(stabilizationInterruptedKey, false);
    set(isStabilizationAnalysisStaleKey, false);
    set(stabilizationScanRangeKey, std::nullopt);
    set(showsStabilizationTrimNoticeKey, false);

    set(trimPlayheadKey, 0.0);
    set(videoFileDurationKey, MediaTime::invalid);
    frameSnapper.reset();

    set(activeMaskIDKey, std::nullopt);
    set(isMaskShapingSelectedKey, false);
    set(isBrushSubtractingKey, false);
    set(isMaskOverlayDismissedKey, false);
    set(peekedMaskIDKey, std::nullopt);
    set(renderedPeekMaskIDKey, std::nullopt);

    set(isNoneSelectedKey, true);

    set(filtersDataDictKey, LutLoader::libraryFilters());
    const DirectoryName directory = directoryOfLook(filtersDataDict(), loaded.filterDataName);
    const auto list = filtersDataDict().find(directory);
    std::optional<FilterData> look;
    if (list != filtersDataDict().end() && loaded.filterDataName) look = firstFilter(*loaded.filterDataName, list->second);
    set(selectedFilterKey, std::move(look));
    set(selectedDirectoryKey, directory);
    set(filtersDataKey, list != filtersDataDict().end() ? list->second : std::vector<FilterData>{});

    if (loaded.type.isVideo()) {
        set(isVideoKey, true);
    } else {
        set(isVideoKey, false);
        if (!photo) photo = loadPreparedPhoto(loaded.type.url());
        if (photo) {
            set(originalImageOrientationKey, photo->orientation);
            set(originalImageKey, photo->original);
            const SharedImage& original = photo->original;
            set(mediaSizeKey, original ? Size2D{static_cast<double>(original->width), static_cast<double>(original->height)}
                                       : Size2D{0, 0});
            set(resizedImageKey, photo->resized);
        }
    }

    set(selectedFilterIntensityKey, loaded.filterIntensity);
    set(editCollectionKey, completedEditCollection(loaded.editCollection));
    set(currentBaseLogKey, loaded.baseLog);
    set(appliedPresetIdKey, loaded.appliedPresetId);
    set(curvesKey, loaded.curves);
    set(hslAdjustmentsKey, loaded.hslAdjustments);
    set(colorWheelsKey, loaded.colorWheels);
    set(masksKey, assignMissingMaskLabels(loaded.masks));
    set(cropKey, loaded.crop);
    set(renderedCropKey, loaded.crop);
    set(trimKey, loaded.trim);
    set(stabilizationKey, loaded.stabilization);
    lutLoader->intensity = loaded.filterIntensity;

    set(selectedEditOptionKey, EditOption::exposure);
    set(lastSelectedComplexEffectKey, EditOption::bloom);
    set(sizeKey, 0.5);
    set(directionKey, 0.0);
    set(glowKey, 0.5);
    set(thresholdKey, 0.4833);
    set(vignetteRadiusKey, 50.0);

    if (auto effect = firstActiveEffectOption(editCollection())) {
        set(selectedEditOptionKey, *effect);
        set(lastSelectedComplexEffectKey, *effect);
        set(isNoneSelectedKey, false);
    }

    const auto entry = [this](EditOption option) { return *EditCollection::entry(option, editCollection()); };
    set(sizeKey, static_cast<double>(entry(EditOption::grain).size));
    set(directionKey, static_cast<double>(entry(EditOption::motion).direction));
    set(vignetteRadiusKey, static_cast<double>(entry(EditOption::vignette).size) * 100.0);

    switch (const EditOption selected = selectedEditOption(); selected) {
    case EditOption::halation:
    case EditOption::bloom:
        set(glowKey, static_cast<double>(entry(selected).glow));
        set(thresholdKey, static_cast<double>(entry(selected).threshold));
        break;
    case EditOption::grain: set(glowKey, grainGlowSlider(entry(EditOption::grain).glow)); break;
    default: break;
    }

    // The sliders open on the selected tool's own values. Left at its default,
    // the adjust slider showed 65 over an untouched exposure, and the first
    // nudge of it wrote that jump into the grade.
    syncSelectedIntensities(*this);

    committedSnapshot = currentSnapshot();
    set(undoStackKey, history ? history->first : std::vector<EditSnapshot>{});
    set(redoStackKey, history ? history->second : std::vector<EditSnapshot>{});
}

} // namespace tw
