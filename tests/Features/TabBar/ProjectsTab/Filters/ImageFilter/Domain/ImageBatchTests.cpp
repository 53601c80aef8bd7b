/*
 * Drives the photo editor's reducer through a batch of projects and checks both the state and the
 * follow-up actions. A tap moves the session's current ID at once, while the panel keeps the shown
 * photo until the decode answers with batchPhotoLoaded or batchSwitchFailed. In between the two
 * IDs differ, and several tests start from that point by setting the current ID by hand. Menu,
 * sync and export requests go out as actions for the parent, carrying the shown photo's project.
 * The closures given to send and receive describe the expected state change; a call without one
 * expects none.
 */
#include "ImageFilterTestSupport.h"

#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using State = ImageReducerState;
using Action = ImageReducerAction;
using Session = std::optional<BatchSession>;
namespace ia = image_action;
namespace pa = PanelActions;

// Three photos and one video. Each test picks the members it needs, and the first one passed to
// batchState is the photo on screen.
struct Batch {
    ProjectData a = photoProject("a");
    ProjectData b = photoProject("b");
    ProjectData c = photoProject("c");
    ProjectData clip = clipProject("clip");
};

// The last image stays 20 by 15 whatever size is asked for, so it does not follow the proportions
// of the full one.
DecodedBatchPhoto decoded(int width, int height) {
    return {BitmapImage::make(PixelBuffer(width, height), 1.0, ImageOrientation::up, false),
            PreparedPhoto{ImageOrientation::up, solidImage(width, height), solidImage(20, 15)}};
}

// Moves the session's current ID and leaves the panel alone, which is just how a decode in
// progress looks. The state must hold a session, since the optional is dereferenced unchecked.
void setCurrent(State& s, const UUID& id) {
    s.modify(State::batchSessionKey, [&](Session& session) { session->currentID = id; });
}

// The shown member written back: its grade without a new preview, and its history parked.
void parkShown(State& s) {
    // Everything here is read from the panel, so this has to run before the panel is replaced by
    // the next photo's. Otherwise the new photo would be written back in place of the one being
    // left.
    const PanelReducerState& panel = s.panelState();
    ProjectData updated = panel.makeUpdatedProject(false);
    // The date is pinned to the fixture's, so the expected project can compare equal to the one
    // the editor writes.
    updated.editDate = ImageFixture::fixedDate();
    ClipHistory history{panel.undoStack(), panel.redoStack()};
    s.modify(State::batchSessionKey, [&](Session& session) {
        session->projects.updateOrAppend(updated);
        session->histories[panel.project().id] = history;
    });
}

// Three taps with no effect: the member already shown, an ID that is not in the session, and a tap
// in an editor that has no session at all.
TEST(ImageBatchSwitching, TappingTheCurrentClipOrAStrangerDoesNothing) {
    ImageFixture f;
    Batch m;
    ImageStore store(f.batchState({m.a, m.b}), f.loggingPanel(), f.options());
    store.send(Action{ia::batchClipTapped{m.a.id}});
    store.send(Action{ia::batchClipTapped{UUID::random()}});
    ImageStore single(f.state(), f.loggingPanel(), f.options());
    single.send(Action{ia::batchClipTapped{m.b.id}});
}

// Follows a whole switch: the tap marks B as current, the decode arrives, A is written back and
// its history parked, B takes the panel with its own history, and then A is handed on and the
// panel appears anew.
TEST(ImageBatchSwitching, APhotoIsDecodedShownWithItsOwnHistoryAndTheSelectionKept) {
    ImageFixture f;
    Batch m;
    f.photos.emplace("b.jpg", decoded(30, 20));
    State state = f.batchState({m.a, m.b});
    // One snapshot is enough to tell B's restored history from an empty one or from A's.
    const std::vector<EditSnapshot> parkedUndo{EditSnapshot::initial()};
    state.modify(State::batchSessionKey, [&](Session& s) { s->histories[m.b.id] = ClipHistory{parkedUndo, {}}; });
    state.modify(State::panelStateKey, [](PanelReducerState& p) {
        p.set(PanelReducerState::editingModeKey, EditingMode::effects);
        p.set(PanelReducerState::selectedEditOptionKey, EditOption::grain);
    });
    ImageStore store(std::move(state), f.loggingPanel(), f.options());

    // A stays on screen, and in the editor's hands, until B is decoded.
    store.send(Action{ia::batchClipTapped{m.b.id}}, [&](State& s) { setCurrent(s, m.b.id); });
    const DecodedBatchPhoto& photo = f.photos.at("b.jpg");
    store.receive<ia::batchPhotoLoaded>(
        [&](const ia::batchPhotoLoaded& l) { return l.id == m.b.id && l.image.isSameImage(photo.image); },
        [&](State& s) {
            // The outgoing photo is parked first, while the expected state still holds A's panel.
            parkShown(s);
            s.set(State::imageKey, photo.image);
            // Copying the panel from the store makes this comparison hold for any panel, so the
            // expectations after the receive are what really checks it.
            s.set(State::panelStateKey, store.state().panelState()); // checked field by field below
            // B's history now lives in the panel. Its parked copy is removed, so the same undo
            // steps are not kept in two places.
            s.modify(State::batchSessionKey, [&](Session& session) { session->histories.erase(m.b.id); });
        });
    const PanelReducerState& panel = store.state().panelState();
    EXPECT_EQ(panel.project().id, m.b.id);
    EXPECT_EQ(panel.originalImage(), photo.photo.original);
    EXPECT_EQ(panel.undoStack(), parkedUndo);
    // The editing mode and the selected tool belong to the screen and not to the photo, so they
    // carry over from A to B.
    EXPECT_EQ(panel.editingMode(), EditingMode::effects);
    EXPECT_EQ(panel.selectedEditOption(), EditOption::grain);
    EXPECT_TRUE(store.state().batchSession()->histories.contains(m.a.id));
    // A is handed on before the panel appears for B, and these two receives fix that order.
    store.receive<ia::batchClipLeft>([&](const ia::batchClipLeft& left) { return left.value.id == m.a.id; });
    // The panel's work on the old photo is cancelled before it appears for the new one.
    store.receive<ia::panel>([](const ia::panel& p) { return is<pa::onAppear>(p.action); });
}

// The panel still shows A, so tapping A resets the current ID and nothing more: no write-back, no
// parked history and no reload.
TEST(ImageBatchSwitching, BackToTheShownClipBeforeTheDecodeEndsOnlyCancelsIt) {
    ImageFixture f;
    Batch m;
    State state = f.batchState({m.a, m.b});
    setCurrent(state, m.b.id); // B's decode is on its way
    ImageStore store(std::move(state), f.loggingPanel(), f.options());
    store.send(Action{ia::batchClipTapped{m.a.id}}, [&](State& s) { setCurrent(s, m.a.id); });
    // A result for B that arrives late is dropped.
    store.send(Action{ia::batchPhotoLoaded{f.photo(), decoded(4, 4).photo, m.b.id}});
}

// The panel shows A while B is current. A second tap must not write A back again, so the expected
// change is the current ID alone.
TEST(ImageBatchSwitching, ASecondTapWhileDecodingWritesNothingBackAgain) {
    ImageFixture f;
    Batch m;
    State state = f.batchState({m.a, m.b, m.c});
    setCurrent(state, m.b.id);
    ImageStore store(std::move(state), f.loggingPanel(), f.options());
    // C is not decodable here: the failure puts the shown clip back as current.
    store.send(Action{ia::batchClipTapped{m.c.id}}, [&](State& s) { setCurrent(s, m.c.id); });
    store.receive<ia::batchSwitchFailed>([&](State& s) {
        // The fallback is A, the photo on screen, and not B, which was current but never shown.
        setCurrent(s, m.a.id);
        s.set(State::batchSwitchFailuresKey, 1);
    });
}

// The video is marked as current like any other member before the switch fails. A was not parked
// or handed on, so putting the current ID back is all the recovery needed.
TEST(ImageBatchSwitching, AVideoMemberFailsBackToThePhotoWhichNeverLeft) {
    ImageFixture f;
    Batch m;
    ImageStore store(f.batchState({m.a, m.clip}), f.loggingPanel(), f.options());
    store.send(Action{ia::batchClipTapped{m.clip.id}}, [&](State& s) { setCurrent(s, m.clip.id); });
    store.receive<ia::batchSwitchFailed>([&](State& s) {
        setCurrent(s, m.a.id);
        s.set(State::batchSwitchFailuresKey, 1);
    });
    EXPECT_EQ(store.state().panelState().project().id, m.a.id);
}

// Each request pairs its target with the shown photo: the menu names B, yet the project sent along
// is A's. The parent needs that project because A's latest grade may exist nowhere but in the
// panel.
TEST(ImageBatchRequests, MenuSyncAndExportGoToTheParentWithTheCurrentGrade) {
    ImageFixture f;
    Batch m;
    State state = f.batchState({m.a, m.b});
    state.modify(State::batchSessionKey, [](Session& s) { s->syncLook = true; });
    ImageStore store(std::move(state), f.loggingPanel(), f.options());
    const auto isA = [&](const ProjectData& p) { return p.id == m.a.id && p.editDate == ImageFixture::fixedDate(); };

    store.send(Action{ia::batchClipMenu{batch_clip_action::makeCover{}, {m.b.id}}});
    store.receive<ia::batchClipRequested>([&](const ia::batchClipRequested& r) {
        return std::holds_alternative<batch_clip_action::makeCover>(r.action) && r.clipIDs == std::vector{m.b.id} &&
               isA(r.current);
    });
    // Turning sync off is immediate; turning it on waits for the parent.
    store.send(Action{ia::batchSyncTapped{}},
               [](State& s) { s.modify(State::batchSessionKey, [](Session& session) { session->syncLook = false; }); });
    store.receive<ia::batchSyncChanged>([&](const ia::batchSyncChanged& c) { return !c.isOn && isA(c.current); });
    // Sync is off by now, and this tap changes no state: syncLook stays false while the request
    // for turning it on goes to the parent.
    store.send(Action{ia::batchSyncTapped{}});
    store.receive<ia::batchSyncChanged>([](const ia::batchSyncChanged& c) { return c.isOn; });

    store.send(Action{ia::batchExportSelectedTapped{{m.b.id}}});
    // The tap alone counts nothing. The counter is written when batchExportRequested is handled,
    // so it is still absent here and reads 1 after the receive.
    EXPECT_EQ(f.defaults.integer("exportsStartedCount"), std::nullopt);
    store.receive<ia::batchExportRequested>([&](const ia::batchExportRequested& r) {
        return r.only == std::vector{m.b.id} && isA(r.current);
    });
    EXPECT_EQ(f.defaults.integer("exportsStartedCount"), 1);
    // With two members the save button exports the batch.
    store.send(Action{ia::continueExport{}});
    // An empty selection stands for the whole batch, unlike the tap above, which named B.
    store.receive<ia::batchExportRequested>([](const ia::batchExportRequested& r) { return !r.only; });
    EXPECT_EQ(f.defaults.integer("exportsStartedCount"), 2);
}

// A batch with a single member takes the ordinary route and sends no batch request. The project is
// saved before the export screen opens.
TEST(ImageBatchRequests, ABatchOfOneExportsThePhotoOnScreen) {
    ImageFixture f;
    ImageStore store(f.batchState({photoProject("only")}), f.loggingPanel(), f.options());
    store.send(Action{ia::continueExport{}});
    store.receive<ia::exportThisClip>();
    store.receive<ia::projectSaved>();
    store.receive<ia::navigateToExport>();
}

// The whole grade is pasted, tools the photo has not touched included, but
// never the copied clip's own source profile.
TEST(ImageBatchRequests, ACopiedGradeIsAppliedAsALookWithoutTheSourceProfile) {
    ImageFixture f;
    ProjectData look = photoProject("look");
    look.filterDataName = "Noir";
    look.filterIntensity = 80;
    look.appliedPresetId = UUID::random();
    look.editCollection = {EditCollection{.option = EditOption::exposure, .intensity = 12},
                           EditCollection{.option = EditOption::source, .intensity = 1},
                           EditCollection{.option = EditOption::vignette, .intensity = 30}};
    // Entries 0 and 2 remain, in their order; entry 1 is the source profile and is left out.
    const std::vector<EditCollection> pasted{look.editCollection[0], look.editCollection[2]};
    CropState crop = CropState::identity();
    // A quarter turn makes the crop differ from the identity, so a crop lost on the way would be
    // noticed.
    crop.quarterTurns = 1;
    // This state has no batch session, so pasting a grade must work for a single photo too.
    ImageStore store(f.state(), f.loggingPanel(), f.options());
    store.send(Action{ia::applyCopiedGrade{look, crop}});
    // The grade reaches the panel as an ordinary applyLook, with the copied project's fields
    // repacked as a preset. The preset ID and the crop travel beside the preset, not inside it.
    store.receive<ia::panel>([&](const ia::panel& p) {
        const auto* apply = extract<pa::applyLook>(p.action);
        return apply && apply->presetID == look.appliedPresetId && apply->crop == crop &&
               apply->preset.filterName == look.filterDataName && apply->preset.filterIntensity == 80 &&
               apply->preset.editCollection == pasted && apply->preset.name == "Copied grade" &&
               apply->preset.createdAt == ImageFixture::fixedDate();
    });
}

// Without a session there is no strip. With one, the clips keep the order of the members: the
// photo comes first as both current and cover, and the video is marked as such.
TEST(ImageBatchStrip, TheStripFollowsTheSession) {
    ImageFixture f;
    Batch m;
    EXPECT_FALSE(f.state().batchStrip());
    State state = f.batchState({m.a, m.clip});
    const auto strip = state.batchStrip();
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->clips.size(), 2u);
    EXPECT_TRUE(strip->clips[0].isCurrent && strip->clips[0].isCover);
    EXPECT_TRUE(strip->clips[1].isVideo && !strip->clips[1].isCover);
}

} // namespace
} // namespace tw::test
