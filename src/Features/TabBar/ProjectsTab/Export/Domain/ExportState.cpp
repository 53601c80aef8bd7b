#include "Features/TabBar/ProjectsTab/Export/Domain/ExportState.h"

#include "Platform/Foundation/Localizer.h"

namespace tw {

ExportState::ExportState(UserDefaults& defaults, std::shared_ptr<LutLoader> loader)
    : reviewAsked(UserDefault<bool>::stored(defaults, std::string(kReviewAskedKey), false)),
      lutLoader(std::move(loader)) {
    errorStorage_.value = FilterError::raw(localized("error.generic.title"), localized("error.generic.message"));
}

ExportState ExportState::photo(BitmapImage filteredImage, CurrentBaseLog baseLog, URL sourceImageURL,
                               UserDefaults& defaults, std::shared_ptr<LutLoader> loader) {
    ExportState state(defaults, std::move(loader));
    state.filteredImageStorage_.value = std::move(filteredImage);
    state.baseLog = baseLog;
    state.sourceImageURLStorage_.value = std::move(sourceImageURL);
    return state;
}

ExportState ExportState::video(ExportVideoInputs inputs, UserDefaults& defaults, std::shared_ptr<LutLoader> loader) {
    ExportState state(defaults, std::move(loader));
    state.videoPreviewImageStorage_.value = std::move(inputs.videoPreviewImage);
    state.videoURLStorage_.value = std::move(inputs.videoURL);
    state.selectedFilterStorage_.value = std::move(inputs.selectedFilter);
    state.baseLog = inputs.baseLog;
    state.videoQualityStorage_.value = inputs.videoQuality;
    state.proSettingsStorage_.value = inputs.proSettings;
    state.editCollectionStorage_.value = std::move(inputs.editCollection);
    state.filterIntensityStorage_.value = inputs.filterIntensity;
    state.colorCurvesStorage_.value = std::move(inputs.colorCurves);
    state.hslAdjustmentsStorage_.value = std::move(inputs.hslAdjustments);
    state.colorWheelsStorage_.value = std::move(inputs.colorWheels);
    state.masksStorage_.value = std::move(inputs.masks);
    state.cropStorage_.value = std::move(inputs.crop);
    state.trimStorage_.value = std::move(inputs.trim);
    state.stabilizationStorage_.value = std::move(inputs.stabilization);
    return state;
}

std::string ExportState::progressText() const {
    const float percent = exportProgress() * 100.0f;
    return std::to_string(static_cast<long long>(percent)) + "%";
}

ExportState::ExportState(const ExportState&) = default;
ExportState::ExportState(ExportState&&) noexcept = default;
ExportState& ExportState::operator=(const ExportState&) = default;
ExportState& ExportState::operator=(ExportState&&) noexcept = default;
ExportState::~ExportState() = default;

} // namespace tw
