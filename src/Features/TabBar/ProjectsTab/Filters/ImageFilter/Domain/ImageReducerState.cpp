#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerState.h"

#include <string>
#include <utility>

namespace tw {

ImageReducerState::ImageReducerState(BitmapImage photo, PanelReducerState panel, UserDefaults& defaults)
    : panelStateStorage_{std::move(panel)},
      didShowSavePresetPrompt(UserDefault<bool>::stored(defaults, std::string(kDidShowSavePresetPromptKey), false)),
      exportsStartedCount(UserDefault<int>::stored(defaults, std::string(kExportsStartedCountKey), 0)),
      shownGrade(PhotoGrade::of(panelStateStorage_.value)) {
    imageStorage_.value = std::move(photo);
}

std::optional<BatchStripState> ImageReducerState::batchStrip() const {
    const auto& session = batchSession();
    if (!session) return std::nullopt;
    return session->makeStripState();
}

ImageReducerState::ImageReducerState(const ImageReducerState&) = default;
ImageReducerState::ImageReducerState(ImageReducerState&&) noexcept = default;
ImageReducerState& ImageReducerState::operator=(const ImageReducerState&) = default;
ImageReducerState& ImageReducerState::operator=(ImageReducerState&&) noexcept = default;
ImageReducerState::~ImageReducerState() = default;

} // namespace tw
