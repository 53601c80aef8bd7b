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

TEST_F(VideoReducerTest, ExportPressedAgainWhileTheOptionsAreUpKeepsThemAsTheyAre) {
    auto store = makeStore(false);
    store->send(va::exportThisClip{});
    store->send(sheetAction(eo::diskSpaceLoaded{123'456'789}));
    store->send(va::saveButtonTapped{});
    store->receive<va::continueExport>();
    store->receive<va::exportThisClip>();
    ASSERT_TRUE(store->state().exportOptions().isPresented());
    EXPECT_EQ(store->state().exportOptions()->freeDiskSpace(), std::optional<std::int64_t>(123'456'789))
        << "the open options were put back to fresh ones";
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

// The panel's stills as its first still gives them: the clip's frame, its
// copy for the looks, and the frame standing in for the missing preview.
void showStill(VideoStore& store, const SharedImage& still) {
    store.send(va::panel{pa::imagesCreated{still, std::make_shared<const PixelBuffer>(32, 18)}});
    store.skipReceivedActions();
}

// The export screen covers the editor until the movie is written: its stills
// and look thumbnails go meanwhile, while the save before the export still
// hands them on to be stored.
TEST_F(VideoReducerTest, TheExportTakesTheEditorsStillsAndTheSaveKeepsThem) {
    const auto still = std::make_shared<const PixelBuffer>(64, 36);
    auto store = makeStore(false);
    showStill(*store, still);
    store->send(va::panel{pa::loadedPreview{FilterData{}, std::make_shared<const PixelBuffer>(16, 9)}});
    ASSERT_FALSE(store->state().panelState().filterPreviews().empty());
    store->send(va::save{VideoQuality::p1080, std::nullopt});
    store->receive<va::projectSaved>([&](const va::projectSaved& saved) {
        return saved.value.originalImage == still && saved.value.resizedImage && saved.value.previewImage;
    });
    store->receive<va::navigateToExport>();
    const auto& panel = store->state().panelState();
    EXPECT_FALSE(panel.originalImage());
    EXPECT_FALSE(panel.resizedImage());
    EXPECT_TRUE(panel.filterPreviews().empty());
    EXPECT_FALSE(panel.currentFilteredPreview.has_value());
    EXPECT_FALSE(panel.project().originalImage);
    EXPECT_FALSE(panel.project().resizedImage);
    EXPECT_NE(panel.project().previewImage, still) << "the frame stood in for the preview";
}

// Back from the export the panel makes its stills again; the grade goes onto
// the new item at once instead of after the look thumbnails. Leaving before
// the stills are back hands on a whole project all the same: one without its
// stills would have the stored ones deleted and the preview lost.
TEST_F(VideoReducerTest, TheStillsComeBackAfterTheExportAndBeforeLeaving) {
    const auto remade = std::make_shared<const PixelBuffer>(64, 36);
    int frames = 0;
    panelMedia().copyImage = [&](const ImageGenerator&, const MediaTime& at) -> std::expected<SharedImage, MediaError> {
        EXPECT_EQ(at, MediaTime::zero);
        ++frames;
        return remade;
    };
    auto store = makeStore(false);
    showStill(*store, std::make_shared<const PixelBuffer>(64, 36));
    store->send(va::save{VideoQuality::p1080, std::nullopt});
    store->receive<va::navigateToExport>();
    ASSERT_FALSE(store->state().panelState().originalImage());

    store->send(va::returnedFromExport{});
    store->receive<va::panel>([](const va::panel& p) { return tw::holds_alternative<pa::filter>(p.action); });
    store->receive<va::panel>([](const va::panel& p) { return tw::holds_alternative<pa::imagesCreated>(p.action); });
    EXPECT_EQ(store->state().panelState().originalImage(), remade);
    store->skipReceivedActions();

    store->send(va::save{VideoQuality::p1080, std::nullopt});
    store->receive<va::navigateToExport>();
    frames = 0;
    store->send(va::popToBack{});
    EXPECT_EQ(frames, 1) << "made at once, not left to the panel's effect";
    store->receive<va::projectSaved>([&](const va::projectSaved& saved) {
        return saved.value.originalImage == remade && saved.value.resizedImage && saved.value.previewImage;
    });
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
