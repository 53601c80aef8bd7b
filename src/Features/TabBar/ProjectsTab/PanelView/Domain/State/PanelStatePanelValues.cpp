// Values the sliders, the look panel, the trim band and the stabilise panel show.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

namespace tw {

SliderRange PanelReducerState::sliderRange() const {
    if (editingMode() == EditingMode::filters) return {0, 100};
    const EditOption option = selectedEditOption();
    return {displayValue(option, minimumValue(option)), displayValue(option, maximumValue(option))};
}

bool PanelReducerState::isFilterIntensitySliderDisabled() const {
    if (editingMode() != EditingMode::filters) return false;
    if (selectedDirectory() == DirectoryName::myPresets) return true;
    return !selectedFilter().has_value();
}

bool PanelReducerState::isEditingColorCurves() const {
    return editingMode() == EditingMode::edit && selectedEditOption() == EditOption::colorCurves;
}

std::vector<DirectoryName> PanelReducerState::availableDirectories() const {
    const bool hasPresets = !savedPresets().empty();
    std::vector<DirectoryName> directories;
    for (DirectoryName directory : allDirectoryNames())
        if (hasPresets || directory != DirectoryName::myPresets) directories.push_back(directory);
    return directories;
}

std::optional<MediaTimeRange> PanelReducerState::displayedTrimRange() const {
    const MediaTime duration = videoFileDuration();
    if (!duration.isNumeric()) return std::nullopt;
    if (const auto& draft = trimDraft()) return draft;
    const auto& kept = trim();
    if (!kept) return MediaTimeRange::make(MediaTime::zero, duration);
    return MediaTimeRange::fromStartEnd(kept->start, kept->end);
}

bool PanelReducerState::showsStabilizationProgress() const {
    return stabilizationProgress().has_value() && isStabilizing();
}

std::optional<DirectoryName> PanelReducerState::selectedFilterKind() const {
    const auto& look = selectedFilter();
    if (!look) return std::nullopt;
    for (const auto& [directory, looks] : filtersDataDict())
        for (const FilterData& candidate : looks)
            if (candidate.id == look->id) return directory;
    return std::nullopt;
}

} // namespace tw
