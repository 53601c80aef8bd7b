#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSession.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageAlert.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoGrade.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Persistence/FileSystem/UserDefault.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/PresentationState.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Image/Image.h"
#include "UI/Core/BitmapImage.h"

#include <optional>
#include <string_view>

namespace tw {

// Pictures count as unchanged when they are the same object.
struct SameBitmapUnchanged {
    bool operator()(const BitmapImage& a, const BitmapImage& b) const { return a.isSameImage(b); }
    bool operator()(const std::optional<BitmapImage>& a, const std::optional<BitmapImage>& b) const {
        if (a.has_value() != b.has_value()) return false;
        return !a || a->isSameImage(*b);
    }
};

struct SameLazyImageUnchanged {
    bool operator()(const std::optional<Image>& a, const std::optional<Image>& b) const {
        if (a.has_value() != b.has_value()) return false;
        return !a || a->isSameImage(*b);
    }
};

// The photo editor (ImageReducer::State): the photo, the panel that grades it,
// the rendered preview, the save-preset prompt and, for a batch, the session.
// Two states are the same editor when their panels are the same panel state:
// a cheap identity test for the navigation path and the test store, never a
// comparison of content.
struct ImageReducerState {
    using Alert = PresentationState<ImageAlert>;

    static constexpr std::string_view kDidShowSavePresetPromptKey = "didShowSavePresetPrompt";
    static constexpr std::string_view kExportsStartedCountKey = "exportsStartedCount";

    // The two counters persist in `defaults`, which must outlive the state;
    // the video editor keeps the same keys, so they are per device, not per editor.
    ImageReducerState(BitmapImage image, PanelReducerState panelState,
                      UserDefaults& defaults = UserDefaults::standard());
    // Defined in the source file: copying, moving and destroying the state
    // are compiled once there, not again in every file that holds one.
    ImageReducerState(const ImageReducerState&);
    ImageReducerState(ImageReducerState&&) noexcept;
    ImageReducerState& operator=(const ImageReducerState&);
    ImageReducerState& operator=(ImageReducerState&&) noexcept;
    ~ImageReducerState();

    // The initialiser only satisfies the field declaration: the constructor
    // always stores the creator's panel state instead, so it never runs.
    TW_TRACKED(PanelReducerState, panelState, PanelReducerState(LutLoader::shared(), nullptr, nullptr, nullptr, {}));
    TW_TRACKED(Alert, alert);
    UserDefault<bool> didShowSavePresetPrompt;
    UserDefault<int> exportsStartedCount;
    TW_TRACKED(bool, exportsAfterPresetSheet, false);
    TW_TRACKED(bool, showsSavePresetPrompt, false);
    TW_TRACKED_BY(SameBitmapUnchanged, BitmapImage, image);
    TW_TRACKED_BY(SameLazyImageUnchanged, std::optional<Image>, previewImage);
    TW_TRACKED_BY(SameBitmapUnchanged, std::optional<BitmapImage>, originalImage);
    TW_TRACKED(bool, showOriginalImage, false);
    // A session has no equality: every assignment notifies.
    TW_TRACKED_BY(NeverEqual, std::optional<BatchSession>, batchSession);
    TW_TRACKED(int, batchSwitchFailures, 0);
    // The grade the editor last saw on screen; a panel step that changes it is
    // an edit, and the edits are stored after a short pause. No view reads it.
    PhotoGrade shownGrade;

    // The strip for the session; none without one. Reading it observes `batchSession`.
    std::optional<BatchStripState> batchStrip() const;

    friend bool operator==(const ImageReducerState& a, const ImageReducerState& b) {
        return a.panelStateStorage_.value.id == b.panelStateStorage_.value.id;
    }

    TW_OBSERVABLE_STATE();
};

} // namespace tw
