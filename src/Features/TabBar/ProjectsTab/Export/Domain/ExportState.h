#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportAlert.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportVideoInputs.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/OptionalTrimRanges.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/FilterError.h"
#include "Persistence/FileSystem/UserDefault.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Architecture/PresentationState.h"
#include "Platform/Foundation/UUID.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Rendering/LutLoader.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Pictures count as unchanged when both are absent or they are the same object.
struct SameImageUnchanged {
    bool operator()(const std::optional<BitmapImage>& a, const std::optional<BitmapImage>& b) const {
        if (a.has_value() != b.has_value()) return false;
        return !a || a->isSameImage(*b);
    }
};

// Stabilisation counts as unchanged with the same strength and lock and the
// same analysis (the same object, or the same id).
struct StabilizationUnchanged {
    bool operator()(const StabilizationState& a, const StabilizationState& b) const { return a == b; }
};

// The single-item export flow: what is exported (a finished photo, or a clip
// with its whole grade and settings), the running export's progress and the
// flags the export screen shows. Equality compares the flow's id only, so the
// presenting feature compares flows cheaply however large their grade is.
struct ExportState {
    using Alert = PresentationState<ExportAlert>;
    using Edits = std::vector<EditCollection>;
    using Masks = std::vector<Mask>;
    using URL = std::optional<std::filesystem::path>;

    static constexpr std::string_view kReviewAskedKey = "reviewAsked";

    // A graded photo; the grade fields stay neutral.
    static ExportState photo(BitmapImage filteredImage, CurrentBaseLog baseLog, URL sourceImageURL,
                             UserDefaults& defaults = UserDefaults::standard(),
                             std::shared_ptr<LutLoader> loader = std::make_shared<LutLoader>());
    static ExportState video(ExportVideoInputs inputs, UserDefaults& defaults = UserDefaults::standard(),
                             std::shared_ptr<LutLoader> loader = std::make_shared<LutLoader>());

    TW_TRACKED(UUID, id, UUID::random());
    // Shared with the settings screen's review flag (same key); outlives the flow.
    UserDefault<bool> reviewAsked;
    // The flow's own render chain, never an editor's: it renders, cancels and is purged here.
    std::shared_ptr<LutLoader> lutLoader;
    TW_TRACKED(Alert, alert);
    TW_TRACKED(bool, showAlert, false);
    TW_TRACKED_BY(NeverEqual, FilterError, error, FilterError::raw({}, {}));
    TW_TRACKED(bool, isExported, false);
    TW_TRACKED(bool, showLoading, false);
    // Set by the first save session: a flow writes its file once.
    TW_TRACKED(bool, saveStarted, false);
    TW_TRACKED(bool, showRateUs, false);
    TW_TRACKED(bool, showActivitySheet, false);
    TW_TRACKED(float, exportProgress, 0.0f);
    TW_TRACKED(bool, didCopyTag, false);
    TW_TRACKED_BY(SameImageUnchanged, std::optional<BitmapImage>, filteredImage);
    TW_TRACKED(URL, sourceImageURL);
    TW_TRACKED_BY(SameImageUnchanged, std::optional<BitmapImage>, videoPreviewImage);
    // Present for a video: saving then takes the video path.
    TW_TRACKED(URL, videoURL);
    // The file the video export wrote; removed when the flow is left.
    TW_TRACKED(URL, exporterVideoURL);
    TW_TRACKED(std::optional<FilterData>, selectedFilter);
    // The source's log profile; constant for the flow.
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    TW_TRACKED(std::optional<VideoQuality>, videoQuality);
    TW_TRACKED(std::optional<ProExportSettings>, proSettings);
    TW_TRACKED(Edits, editCollection);
    TW_TRACKED(double, filterIntensity, 65.0);
    TW_TRACKED(CurvePointsByChannel, colorCurves);
    TW_TRACKED(HSLAdjustments, hslAdjustments);
    TW_TRACKED(ColorWheelsAdjustments, colorWheels);
    TW_TRACKED(Masks, masks);
    TW_TRACKED(CropState, crop, CropState::identity());
    TW_TRACKED_BY(TrimRangeUnchanged, std::optional<TrimRange>, trim);
    TW_TRACKED_BY(StabilizationUnchanged, StabilizationState, stabilization);

    // "0%" ... "100%": the whole percent below the progress, in single precision.
    std::string progressText() const;

    friend bool operator==(const ExportState& a, const ExportState& b) { return a.idStorage_ == b.idStorage_; }

    // Defined in the source file: copying, moving and destroying the state
    // are compiled once there, not again in every file that holds one.
    ExportState(const ExportState&);
    ExportState(ExportState&&) noexcept;
    ExportState& operator=(const ExportState&);
    ExportState& operator=(ExportState&&) noexcept;
    ~ExportState();

    TW_OBSERVABLE_STATE();

private:
    ExportState(UserDefaults& defaults, std::shared_ptr<LutLoader> loader);
};

} // namespace tw
