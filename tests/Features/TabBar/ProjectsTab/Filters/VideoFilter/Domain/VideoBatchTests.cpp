#include "VideoReducerTestFixture.h"

namespace tw::test {
namespace {

using S = VideoReducerState;
using Session = std::optional<BatchSession>;

// The stored copy carries the store's edit date.
bool sameEdits(ProjectData stored, const ProjectData& expected) {
    stored.editDate = expected.editDate;
    return stored == expected;
}

// The open clip, a second clip on a real file, a photo and a clip whose file is gone.
class VideoBatchTest : public VideoReducerTest {
protected:
    VideoBatchTest() {
        next.trim = trimOf(1, 3);
        next.videoDuration = 1.0;
        next.filterIntensity = 65;
        photo = ProjectData::make(ProjectType::image(sampleClip()));
        BatchSession session;
        session.projects = IdentifiedArray<ProjectData>{open(), next, photo, missing};
        session.currentID = open().id;
        state().set(S::batchSessionKey, session);
    }

    const ProjectData& open() { return state().panelState().project(); }
    void setSession(const std::function<void(BatchSession&)>& change) {
        state().modify(S::batchSessionKey, [&](Session& s) { change(*s); });
    }

    ProjectData next = ProjectData::make(ProjectType::video(sampleClip(24)));
    ProjectData photo;
    ProjectData missing = ProjectData::make(ProjectType::video("/nonexistent/gone.mp4"));
};

TEST_F(VideoBatchTest, TappingTheOpenClipAStrangerOrWithoutABatchDoesNothing) {
    {
        auto store = makeStore();
        store->send(va::batchClipTapped{open().id});
        store->send(va::batchClipTapped{UUID::random()});
        store->finish();
    }
    state().set(S::batchSessionKey, std::nullopt);
    auto single = makeStore();
    single->send(va::batchClipTapped{next.id});
    single->send(va::batchSyncTapped{});
}

TEST_F(VideoBatchTest, APhotoOrAMissingFileFailsTheSwitchAndKeepsTheOpenClip) {
    for (const ProjectData& target : {photo, missing}) {
        state().set(S::shouldPlayKey, true);
        player().play();
        auto store = makeStore();
        store->send(va::batchClipTapped{target.id}, [](auto& s) { s.set(S::shouldPlayKey, false); });
        EXPECT_EQ(player().rate(), 0.0f);
        const int failures = state().batchSwitchFailures();
        store->receive<va::batchSwitchFailed>(
            [&](auto& s) { s.set(S::batchSwitchFailuresKey, failures + 1); });
        EXPECT_EQ(store->state().batchSession()->currentID, open().id);
        state() = store->state();
    }
    EXPECT_EQ(state().batchSwitchFailures(), 2);
}

TEST_F(VideoBatchTest, AFailureReportedLatePutsTheOpenClipBackAsCurrent) {
    setSession([&](BatchSession& s) { s.currentID = next.id; });
    auto store = makeStore();
    store->send(va::batchSwitchFailed{}, [&](auto& s) {
        s.modify(S::batchSessionKey, [&](Session& session) { session->currentID = open().id; });
        s.set(S::batchSwitchFailuresKey, 1);
    });
}

TEST_F(VideoBatchTest, SwitchingParksTheLeavingClipAndOpensTheNextWithItsOwnHistory) {
    const std::vector<EditSnapshot> leavingUndo{EditSnapshot::initial()};
    const std::vector<EditSnapshot> parkedUndo{EditSnapshot::initial(), EditSnapshot::initial()};
    state().modify(S::panelStateKey, [&](PanelReducerState& p) {
        p.set(PanelReducerState::undoStackKey, leavingUndo);
        p.set(PanelReducerState::editingModeKey, EditingMode::effects);
    });
    setSession([&](BatchSession& s) { s.histories[next.id] = ClipHistory{parkedUndo, {}}; });
    state().set(S::availableQualitiesKey, {VideoQuality::p720});
    const ProjectData leaving = state().panelState().makeUpdatedProject(false);
    const auto oldItem = state().item();
    const auto oldObserver = state().playerFrameObserver;

    auto store = makeStore(false);
    store->send(va::exportThisClip{});
    ASSERT_TRUE(store->state().exportOptions().isPresented());
    store->send(va::batchClipTapped{next.id});
    const S& s = store->state();
    const BatchSession& session = *s.batchSession();
    EXPECT_EQ(session.currentID, next.id);
    EXPECT_TRUE(sameEdits(*session.projects.find(leaving.id), leaving));
    EXPECT_EQ(session.histories.at(leaving.id), (ClipHistory{leavingUndo, {}}));
    EXPECT_FALSE(session.histories.contains(next.id)) << "the history moved into the panel";

    EXPECT_EQ(s.panelState().project().id, next.id);
    EXPECT_EQ(s.panelState().undoStack(), parkedUndo);
    EXPECT_EQ(s.panelState().editingMode(), EditingMode::effects);
    EXPECT_EQ(s.url(), sampleClip(24));
    EXPECT_NE(s.item(), oldItem);
    EXPECT_EQ(player().currentItem(), s.item());
    EXPECT_EQ(s.panelState().item(), s.item());
    EXPECT_NE(s.playerFrameObserver, oldObserver);
    EXPECT_EQ(made().players.size(), 1u) << "the same player serves the next clip";
    EXPECT_FALSE(s.exportOptions().isPresented());
    EXPECT_TRUE(s.availableQualities().empty());
    EXPECT_FALSE(s.autoplays());
    EXPECT_TRUE(s.isLoading());
    EXPECT_EQ(s.videoDuration(), 1.0);
    EXPECT_EQ(s.videoPosition(), 1.0) << "a trimmed clip starts at its trim";
    EXPECT_EQ(player().seeks().back(), MediaTime::make(1, 1));
    EXPECT_EQ(s.lutLoader->intensity.load(), 65.0);

    store->receive<va::batchClipLeft>([&](const va::batchClipLeft& left) { return sameEdits(left.value, leaving); });
    store->receive<va::onAppear>();
    store->receive<va::panel>([](const va::panel& p) { return is<pa::onAppear>(p.action); });
    // The new clip's start-up learns its length, and only then can its trim reach the player.
    store->receive<va::panel>([](const va::panel& p) { return is<pa::trimFileInfoLoaded>(p.action); });
    EXPECT_EQ(s.item()->forwardPlaybackEndTime(), MediaTime::make(3, 1));
    store->send(va::onDisappear{});
    store->skipReceivedActions();
}

TEST_F(VideoBatchTest, AClipWithoutStoredDurationOrHistoryStartsEmptyAtZero) {
    next.trim.reset();
    next.videoDuration.reset();
    setSession([&](BatchSession& s) { s.projects.updateOrAppend(next); });
    auto store = makeStore(false);
    store->send(va::batchClipTapped{next.id});
    EXPECT_EQ(store->state().videoDuration(), 0.0);
    EXPECT_EQ(store->state().videoPosition(), 0.0);
    EXPECT_TRUE(store->state().panelState().undoStack().empty());
    store->skipReceivedActions();
}

TEST_F(VideoBatchTest, TheSyncSwitchTurnsOffAtOnceAndLeavesTurningOnToTheProjects) {
    for (const bool wasOn : {true, false}) {
        SCOPED_TRACE(wasOn);
        setSession([&](BatchSession& s) { s.syncLook = wasOn; });
        auto store = makeStore();
        store->send(va::batchSyncTapped{}, [](auto& s) {
            s.modify(S::batchSessionKey, [](Session& session) { session->syncLook = false; });
        });
        store->receive<va::batchSyncChanged>([&](const va::batchSyncChanged& changed) {
            return changed.isOn == !wasOn && changed.current.id == open().id;
        });
    }
}

TEST_F(VideoBatchTest, OutwardBatchActionsLeaveTheEditorAlone) {
    auto store = makeStore();
    const std::vector<UUID> ids{next.id, photo.id};
    store->send(va::batchClipMenu{batch_clip_action::copyGrade{}, ids});
    store->receive<va::batchClipRequested>([&](const va::batchClipRequested& r) {
        return std::holds_alternative<batch_clip_action::copyGrade>(r.action) && r.clipIDs == ids &&
               r.current.id == open().id;
    });
    store->send(va::batchClipRequested{batch_clip_action::moveLeft{}, ids, next});
    store->send(va::batchClipLeft{next});
    store->send(va::batchSyncChanged{true, next});
    store->send(va::batchAddClipsTapped{});
}

TEST_F(VideoBatchTest, APastedGradeIsAppliedAsALookWithoutTheSourceProfile) {
    ProjectData copied = ProjectData::make(ProjectType::video("/elsewhere/graded.mp4"));
    copied.filterDataName = "Portra";
    copied.filterIntensity = 40;
    copied.appliedPresetId = UUID::random();
    copied.editCollection = {EditCollection{.option = EditOption::source, .intensity = 3},
                             EditCollection{.option = EditOption::exposure, .intensity = 20}};
    for (const std::optional<CropState>& crop : {std::optional<CropState>{}, std::optional<CropState>{CropState{}}}) {
        auto store = makeStore(false);
        store->send(va::applyCopiedGrade{copied, crop});
        store->receive<va::panel>([&](const va::panel& p) {
            const auto* apply = extract<pa::applyLook>(p.action);
            if (!apply) return false;
            const PresetData& look = apply->preset;
            return look.name == "Copied grade" && look.filterName == copied.filterDataName &&
                   look.filterIntensity == 40 && apply->presetID == copied.appliedPresetId &&
                   apply->crop.has_value() == crop.has_value() && look.editCollection.size() == 1 &&
                   look.editCollection[0].option == EditOption::exposure;
        });
        store->skipReceivedActions();
    }
}

TEST_F(VideoBatchTest, ExportingABatchCountsOnceAndStopsPlayback) {
    state().set(S::shouldPlayKey, true);
    auto store = makeStore();
    store->send(va::continueExport{}, [](auto& s) { s.set(S::shouldPlayKey, false); });
    store->receive<va::batchExportRequested>([](const va::batchExportRequested& r) { return !r.only; });
    EXPECT_EQ(store->state().exportsStartedCount.wrappedValue(), 1);
    const std::vector<UUID> ids{next.id, photo.id};
    store->send(va::batchExportSelectedTapped{ids});
    store->receive<va::batchExportRequested>([&](const va::batchExportRequested& r) { return r.only == ids; });
    EXPECT_EQ(store->state().exportsStartedCount.wrappedValue(), 2);
    EXPECT_EQ(player().rate(), 0.0f);
}

TEST_F(VideoBatchTest, ALentPlayerWithoutAGradedPictureIsCoveredByTheStripsThumbnail) {
    const SharedImage thumbnail = std::make_shared<const PixelBuffer>(4, 3);
    setSession([&](BatchSession& s) {
        ProjectData current = open();
        current.resizedImage = thumbnail;
        s.projects.updateOrAppend(current);
    });
    ASSERT_FALSE(state().panelState().projectPreviewImage());
    auto store = makeStore(false);
    store->send(va::prepareForBatchExport{});
    EXPECT_EQ(store->state().batchExportStill(), thumbnail);
    clock().advance(std::chrono::milliseconds(150));
    store->skipReceivedActions();

    // The panel's graded picture comes first when there is one.
    const SharedImage graded = std::make_shared<const PixelBuffer>(8, 6);
    state().modify(S::panelStateKey, [&](PanelReducerState& p) { p.set(PanelReducerState::originalImageKey, graded); });
    auto again = makeStore(false);
    again->send(va::prepareForBatchExport{});
    EXPECT_EQ(again->state().batchExportStill(), graded);
    clock().advance(std::chrono::milliseconds(150));
    again->skipReceivedActions();
}

TEST_F(VideoBatchTest, ABatchOfOneExportsTheClipAlone) {
    setSession([&](BatchSession& s) { s.projects = IdentifiedArray<ProjectData>{open()}; });
    auto store = makeStore(false);
    store->send(va::continueExport{});
    store->receive<va::exportThisClip>();
}

} // namespace
} // namespace tw::test
