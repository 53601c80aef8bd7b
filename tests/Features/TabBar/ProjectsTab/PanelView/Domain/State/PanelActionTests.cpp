#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/AllCasePaths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace tw {
namespace {

using Action = PanelReducer::Action;

// The vocabulary in declaration order, as the editors and screens rely on it.
const std::vector<std::string_view> kCaseOrder = {
    "onAppear", "onDisappear", "binding", "assetTracksLoaded", "detectLOGVideo", "logVideoDetected",
    "createOriginalImage", "imagesCreated", "loadPreviews", "loadedPreview", "selectFilter", "selectEffect",
    "setBlurMode", "setBlurRadius", "setBlurCenter", "setDirectory", "filter", "filterVideo",
    "originalCompositionBuilt", "filterImage", "previewImageUpdated", "projectVideoPreviewUpdated",
    "sliderFilterIntensityChanged", "addFilter", "applyFilterFrom", "importedFilterSaved",
    "deleteImportedFilter", "save", "saveProject",
    "showErrorAlert", "playerShouldPlay", "undoButtonTapped", "redoButtonTapped", "restore",
    "savePresetButtonTapped", "presetNameChanged", "togglePresetSettingItem", "savePreset", "presetSaved",
    "loadPresets", "presetsLoaded", "applyPreset", "applyLook", "lookPresetIDRestored", "clearAppliedPreset",
    "deletePreset", "presetDeleted", "dismissSavePresetSheet", "dismissPresetSavedToast", "logConversionNoticeShown",
    "stabilizationTrimNoticeShown", "colorCurvesChannelChanged", "hslBandChanged", "colorWheelBandChanged",
    "colorWheelChanged", "restoreColorCurve", "colorCurvesPointStartDragging", "colorCurvesPointStopDragging",
    "updateVideoHistogram", "histogramUpdated", "addMask", "selectMask", "deleteActiveMask", "maskShapingSelected",
    "maskGeometryChanged", "addBrushMask", "addBrushStroke", "setBrushSubtracting", "setMaskRegionVisible",
    "revealMaskOverlay", "peekActiveMask", "maskPeekRendered", "duplicateActiveMask", "cropToolTapped", "exitCrop",
    "cropDialChanged", "cropDialEditingChanged", "cropRectChanged", "cropRectEditingChanged", "cropAspectSelected",
    "cropRotateLeft", "cropFlip", "cropReset", "cropGuidesToggled", "mediaSizeLoaded", "cropRendered",
    "stabilizeToolTapped", "exitStabilize", "stabilizeAnalyzeTapped", "stabilizeCancelTapped",
    "stabilizeInterrupted", "stabilizeResumeIfInterrupted", "stabilizeProgress", "stabilizeAnalysisFinished",
    "stabilizeAnalysisFailed", "stabilizeStrengthSelected", "stabilizeLockToggled", "trimToolTapped", "exitTrim",
    "trimFileInfoLoaded", "trimDragChanged", "trimHandleChanged", "trimPlayheadScrubbed", "trimHandleNudged",
    "refreshTrimPoster", "trimPosterCreated",
};

TEST(PanelActions, TheTableListsEveryCaseInDeclarationOrder) {
    const auto& table = allCasePaths<Action>();
    ASSERT_EQ(table.size(), 106u);
    ASSERT_EQ(kCaseOrder.size(), 106u);
    std::size_t index = 0;
    for (const auto& path : table) {
        EXPECT_EQ(path.name(), kCaseOrder[index]) << "case " << index + 1;
        EXPECT_EQ(path.index(), index);
        ++index;
    }
}

TEST(PanelActions, EmbeddedPayloadsComeBackFromTheirOwnPathOnly) {
    using Alert = CasePath<Action, PanelActions::showErrorAlert>;
    using Crop = CasePath<Action, PanelActions::applyLook>;
    const Action alert = Alert::embed({"Title", "Message"});
    ASSERT_TRUE(Alert::extract(alert));
    EXPECT_EQ(Alert::extract(alert)->message, "Message");
    EXPECT_EQ(Crop::extract(alert), nullptr);

    const auto& path = allCasePaths<Action>().lookup(alert);
    EXPECT_EQ(path.name(), "showErrorAlert");
    EXPECT_NE(path.extract<PanelActions::showErrorAlert>(alert), nullptr);
    EXPECT_EQ(path.extract<PanelActions::save>(alert), nullptr);
    EXPECT_FALSE(allCasePaths<Action>().fallback().matches(alert));
}

TEST(PanelActions, ABindingIsAnActionOfTheBindingCase) {
    const Action action{PanelActions::binding::set(PanelReducerState::glowKey, 0.3)};
    EXPECT_EQ(caseNameOf(action), "binding");
    const auto* binding = extract<PanelActions::binding>(action);
    ASSERT_NE(binding, nullptr);
    ASSERT_NE(binding->value(PanelReducerState::glowKey), nullptr);
    EXPECT_EQ(*binding->value(PanelReducerState::glowKey), 0.3);
}

TEST(PanelActions, CancellingEverythingCoversEveryCancelIdOnce) {
    const auto& order = PanelReducer::cancelAllOrder();
    EXPECT_EQ(order.front(), PanelReducer::CancelID::filterIntensity);
    EXPECT_EQ(order[11], PanelReducer::CancelID::trimPoster);
    EXPECT_EQ(order.back(), PanelReducer::CancelID::stabilization);
    std::vector<bool> seen(13, false);
    for (auto id : order) seen[static_cast<std::size_t>(id)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 13);
}

} // namespace
} // namespace tw
