#include "VideoReducerTestFixture.h"

namespace tw::test {
namespace {

using S = VideoReducerState;
namespace eo = export_option_action;

va::exportOptions sheetAction(ExportOptionAction action) {
    return va::exportOptions{PresentationAction<ExportOptionAction>(Presented<ExportOptionAction>{std::move(action)})};
}

TEST_F(VideoReducerTest, SaveOpensTheOptionsSheetWithTheClipsQualities) {
    state().set(S::availableQualitiesKey, {VideoQuality::p540, VideoQuality::p1080, VideoQuality::original});
    ASSERT_TRUE(defaults().setString("preferredExportTab", "pro"));
    auto store = makeStore(false);
    store->send(va::saveButtonTapped{});
    store->receive<va::continueExport>();
    store->receive<va::exportThisClip>();
    const auto& sheet = store->state().exportOptions();
    ASSERT_TRUE(sheet.isPresented());
    EXPECT_EQ(sheet->tab(), ExportOptionsTab::pro);
    EXPECT_EQ(sheet->availableResolutions(), store->state().availableQualities()) << "media size not known yet";
    EXPECT_EQ(sheet->selectedQuality(), VideoQuality::original);

    store->send(sheetAction(eo::dismiss{}));
    EXPECT_FALSE(store->state().exportOptions().isPresented());
}

TEST_F(VideoReducerTest, KnownMediaSizeNarrowsTheQualitiesToTheCroppedOutput) {
    state().set(S::availableQualitiesKey, {VideoQuality::p720, VideoQuality::original});
    state().modify(S::panelStateKey,
                   [](PanelReducerState& p) { p.set(PanelReducerState::mediaSizeKey, Size2D{1920, 1080}); });
    auto store = makeStore(false);
    store->send(va::exportThisClip{});
    EXPECT_EQ(store->state().exportOptions()->availableResolutions(),
              (std::vector{VideoQuality::p720, VideoQuality::original}));
}

TEST_F(VideoReducerTest, ExportTappedOnTheStandardTabSavesAndHandsOverTheClip) {
    auto store = makeStore(false);
    store->send(va::exportThisClip{});
    store->send(sheetAction(eo::exportTapped{}));
    EXPECT_FALSE(store->state().exportOptions().isPresented());
    store->receive<va::save>([](const va::save& s) { return !s.proSettings && s.quality == VideoQuality::p540; });
    EXPECT_TRUE(store->state().exportButtonTapped());
    store->receive<va::projectSaved>();
    store->receive<va::navigateToExport>([&](const va::navigateToExport& n) {
        return n.inputs.videoURL == sampleClip() && n.item && n.item != store->state().item();
    });
    EXPECT_FALSE(store->state().exportButtonTapped());
    EXPECT_EQ(store->state().exportsStartedCount.wrappedValue(), 1);
    EXPECT_FALSE(player().currentItem()) << "the editor's player holds no media during the export";
    ASSERT_EQ(counters().events.size(), 1u);
    const VideoSaveTappedEvent& event = counters().events[0];
    EXPECT_EQ(event.filterData, "NONE");
    EXPECT_EQ(event.exportSettings, "Standard");
    EXPECT_EQ(event.baseLog, "Regular");
    EXPECT_EQ(event.logUsed, false);
}

// The export screen holds its picture as long as the export runs: what it can
// show, not the clip's whole still (a small one is kept as it is).
TEST_F(VideoReducerTest, TheExportScreenGetsTheStillAtMostAWindowsSize) {
    struct Case {
        int width, height, shownWidth, shownHeight;
    };
    for (const Case c : {Case{2400, 1200, 1440, 720}, Case{640, 360, 640, 360}}) {
        SCOPED_TRACE(c.width);
        const auto still = std::make_shared<const PixelBuffer>(c.width, c.height);
        state().modify(S::panelStateKey, [&](PanelReducerState& p) { p.set(PanelReducerState::originalImageKey, still); });
        auto store = makeStore(false);
        store->send(va::save{VideoQuality::p1080, std::nullopt});
        store->receive<va::projectSaved>();
        store->receive<va::navigateToExport>([&](const va::navigateToExport& n) {
            const auto& shown = n.inputs.videoPreviewImage;
            return shown && shown->pixels && shown->pixels->width == c.shownWidth &&
                   shown->pixels->height == c.shownHeight;
        });
    }
}

TEST_F(VideoReducerTest, ThePhotoLibraryRefusalShowsTheGenericErrorAfterSaving) {
    counters().authorised = false;
    auto store = makeStore(false);
    store->send(va::save{VideoQuality::p1080, std::nullopt});
    store->receive<va::projectSaved>();
    store->receive<va::showError>();
    EXPECT_TRUE(store->state().alert().isPresented());
    EXPECT_TRUE(store->state().exportButtonTapped());
    EXPECT_EQ(store->state().exportsStartedCount.wrappedValue(), 0);
    store->send(va::alert{PresentationAction<VideoAlert::Action>(Presented<VideoAlert::Action>{VideoAlert::Action::cancel})});
    EXPECT_FALSE(store->state().alert().isPresented());
}

TEST_F(VideoReducerTest, TheEventListsEffectsAboveZeroAndAdjustmentsAwayFromZero) {
    state().modify(S::panelStateKey, [](PanelReducerState& p) {
        p.set(PanelReducerState::editCollectionKey,
              {EditCollection{.option = EditOption::grain, .intensity = 0},
               EditCollection{.option = EditOption::exposure, .intensity = -0.5},
               EditCollection{.option = EditOption::source, .intensity = 1}});
    });
    auto store = makeStore(false);
    store->send(va::save{VideoQuality::p1080, ProExportSettings{}});
    store->skipReceivedActions();
    store->finish();
    ASSERT_EQ(counters().events.size(), 1u);
    EXPECT_FALSE(counters().events[0].effects);
    EXPECT_EQ(counters().events[0].adjustments, (std::vector<std::string>{std::string(name(EditOption::exposure))}));
    EXPECT_EQ(counters().events[0].exportSettings, "Pro");
}

TEST_F(VideoReducerTest, TheSavePresetOfferComesOnceAfterTwoExportsWithEdits) {
    ASSERT_TRUE(defaults().setInteger("exportsStartedCount", 2));
    auto store = makeStore(false);
    store->send(va::saveButtonTapped{});
    store->receive<va::continueExport>();  // no edits: no offer
    store->skipReceivedActions();
    EXPECT_FALSE(store->state().didShowSavePresetPrompt.wrappedValue());

    state().modify(S::panelStateKey, [](PanelReducerState& p) {
        p.set(PanelReducerState::editCollectionKey, {EditCollection{.option = EditOption::exposure, .intensity = 0.4}});
    });
    auto edited = makeStore();
    edited->send(va::saveButtonTapped{}, [](auto& s) { s.set(S::showsSavePresetPromptKey, true); });
    EXPECT_TRUE(edited->state().didShowSavePresetPrompt.wrappedValue());
    edited->send(va::savePresetPromptDeclined{}, [](auto& s) { s.set(S::showsSavePresetPromptKey, false); });
    edited->receive<va::continueExport>();
    edited->skipReceivedActions();

    auto later = makeStore(false);
    later->send(va::saveButtonTapped{});
    later->receive<va::continueExport>();
    later->skipReceivedActions();
    EXPECT_FALSE(later->state().showsSavePresetPrompt()) << "shown once per device";
}

TEST_F(VideoReducerTest, AcceptingTheOfferContinuesTheExportOnceTheSheetEnds) {
    state().set(S::exportsAfterPresetSheetKey, true);
    auto store = makeStore(false);
    store->send(va::panel{pa::presetSaved{PresetData{}}});
    store->receive<va::continueExport>();
    store->skipReceivedActions();
    EXPECT_FALSE(store->state().exportsAfterPresetSheet());
    store->send(va::panel{pa::dismissSavePresetSheet{}});
    store->finish();
}

TEST_F(VideoReducerTest, LeavingSavesTheProjectAndClosesTheSheet) {
    auto store = makeStore(false);
    store->send(va::exportThisClip{});
    store->send(va::popToBack{});
    EXPECT_FALSE(store->state().exportOptions().isPresented());
    store->receive<va::projectSaved>();
}

} // namespace
} // namespace tw::test
