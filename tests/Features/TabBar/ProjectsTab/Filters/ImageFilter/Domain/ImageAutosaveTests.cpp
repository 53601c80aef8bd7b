#include "ImageFilterTestSupport.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerCore.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw::test {
namespace {

using State = ImageReducerState;
using Action = ImageReducerAction;
namespace ia = image_action;
namespace pa = PanelActions;
using namespace std::chrono_literals;
using image_core::kAutosaveDelay;

// Every project the editor hands to the projects feature to store, in order,
// and the batch members it hands on when it switches away from them.
struct Handed {
    std::mutex mutex;
    std::vector<ProjectData> projects;
    std::vector<ProjectData> left;
    std::vector<ProjectData> taken() {
        std::lock_guard lock(mutex);
        return projects;
    }
};

Reducer<State, Action> recordingEditor(std::shared_ptr<Handed> handed) {
    return Reducer<State, Action>([editor = ImageReducer(), handed](State& state, const Action& action) {
        if (const auto* saved = tw::get_if<ia::projectSaved>(&action)) {
            std::lock_guard lock(handed->mutex);
            handed->projects.push_back(saved->value);
        }
        if (const auto* left = tw::get_if<ia::batchClipLeft>(&action)) {
            std::lock_guard lock(handed->mutex);
            handed->left.push_back(left->value);
        }
        return editor.reduce(state, action);
    });
}

Action panel(PanelReducerAction action) { return Action{ia::panel{std::move(action)}}; }

const EditCollection& entry(const ProjectData& project, EditOption option) {
    return *std::ranges::find(project.editCollection, option, &EditCollection::option);
}

// A photo stored with a bloom, a rectangle mask and a brush mask.
ProjectData gradedPhoto() {
    ProjectData project = photoProject("graded");
    EditCollection bloom;
    bloom.option = EditOption::bloom;
    bloom.intensity = 40;
    project.editCollection = {bloom};
    project.masks = {Mask(MaskShape::rectangle), Mask::newBrush()};
    return project;
}

// The editor as it opens on that photo, the brush mask active.
State gradedEditor(ImageFixture& f, ProjectData photo = gradedPhoto()) {
    State state = f.state(std::move(photo));
    state.modify(State::panelStateKey, [](PanelReducerState& p) {
        p.set(PanelReducerState::activeMaskIDKey, p.masks()[1].id);
    });
    return state;
}

MaskGeometry movedRectangle() {
    MaskGeometry moved = MaskGeometry::defaultGeometry(MaskShape::rectangle);
    moved.centre = {0.3f, 0.6f};
    return moved;
}

struct AutosaveStore {
    ImageFixture f;
    std::shared_ptr<Handed> handed = std::make_shared<Handed>();
    std::optional<ImageStore> store;

    explicit AutosaveStore(std::function<State(ImageFixture&)> make = [](ImageFixture& f) { return f.state(); }) {
        TestStoreOptions<State> options = f.options();
        options.exhaustive = false;
        store.emplace(make(f), recordingEditor(handed), std::move(options));
    }
    void send(Action action) {
        store->send(std::move(action));
        store->receiveAll();
    }
    void wait(std::chrono::milliseconds by) {
        f.clock->advance(by);
        store->receiveAll();
    }
};

TEST(ImageAutosave, EachEditIsStoredOnceWithinHalfASecondAndNotBeforeThePause) {
    struct Case {
        const char* name;
        PanelReducerAction edit;
        std::function<bool(const ProjectData&)> stored;
    };
    const ProjectData photo = gradedPhoto();
    const UUID rectangle = photo.masks[0].id;
    const std::vector<Case> cases{
        {"look picked", pa::selectFilter{namedLook("Noir")},
         [](const ProjectData& p) { return p.filterDataName == "Noir"; }},
        {"no effect picked", pa::selectEffect{ComplexShit::none},
         [](const ProjectData& p) { return entry(p, EditOption::bloom).intensity == 0; }},
        {"blur mode picked", pa::setBlurMode{BlurMode::zoom},
         [](const ProjectData& p) { return entry(p, EditOption::motion).blurMode == BlurMode::zoom; }},
        {"mask moved", pa::maskGeometryChanged{rectangle, movedRectangle(), 0.25f},
         [](const ProjectData& p) { return p.masks[0].geometry() == movedRectangle() && p.masks[0].feather == 0.25f; }},
        {"brush stroke", pa::addBrushStroke{{{0.2f, 0.2f}, {0.4f, 0.5f}}, 1.5f},
         [](const ProjectData& p) { return p.masks[1].strokes() && p.masks[1].strokes()->size() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutosaveStore s([&](ImageFixture& f) { return gradedEditor(f, photo); });
        s.send(panel(c.edit));
        s.wait(kAutosaveDelay - 1ms);
        EXPECT_TRUE(s.handed->taken().empty());
        s.wait(500ms - kAutosaveDelay + 1ms);
        const auto handed = s.handed->taken();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_TRUE(c.stored(handed.front()));
        EXPECT_TRUE(c.stored(s.store->state().panelState().project()));
        s.wait(5s);
        EXPECT_EQ(s.handed->taken().size(), 1u);
    }
}

TEST(ImageAutosave, RapidEditsEndInOneStoreOfTheLastGrade) {
    AutosaveStore s([](ImageFixture& f) { return gradedEditor(f); });
    const UUID rectangle = s.store->state().panelState().masks()[0].id;
    s.send(panel(pa::selectFilter{namedLook("Noir")}));
    s.wait(200ms);
    s.send(panel(pa::maskGeometryChanged{rectangle, movedRectangle(), 0.1f}));
    s.wait(200ms);
    s.send(panel(pa::selectFilter{namedLook("Teal")}));
    s.wait(200ms); // 600 ms after the first edit: each edit restarted the pause
    EXPECT_TRUE(s.handed->taken().empty());
    s.wait(kAutosaveDelay);
    const auto handed = s.handed->taken();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed.front().filterDataName, "Teal");
    EXPECT_EQ(handed.front().masks[0].geometry(), movedRectangle());
}

TEST(ImageAutosave, PassingChangesAndTheEditorsOwnStoresStartNoOtherStore) {
    AutosaveStore s;
    // Not edits: a render arriving, the tab shown, a mask peeked.
    s.send(panel(pa::previewImageUpdated{Image::fromPixels(PixelBuffer(4, 3)), 1}));
    s.send(Action{ia::binding::set(State::showOriginalImageKey, true)});
    s.wait(2s);
    EXPECT_TRUE(s.handed->taken().empty());

    // Letting go of the look slider stores at once; the pause it started has nothing left to store.
    s.send(panel(pa::binding::set(PanelReducerState::selectedFilterIntensityKey, 30.0)));
    s.send(panel(pa::sliderFilterIntensityChanged{false}));
    s.wait(2s);
    const auto handed = s.handed->taken();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed.front().filterIntensity, 30.0);
}

TEST(ImageAutosave, LeavingBeforeThePauseStoresTheEditOnceAndNothingAfter) {
    for (const Action& leave : {Action{ia::onDisappear{}}, Action{ia::popToBack{}}}) {
        SCOPED_TRACE(caseNameOf(leave));
        AutosaveStore s;
        s.send(panel(pa::selectFilter{namedLook("Noir")}));
        s.send(leave);
        s.wait(2s);
        const auto handed = s.handed->taken();
        ASSERT_GE(handed.size(), 1u);
        EXPECT_EQ(handed.back().filterDataName, "Noir");
        // The panel drops its look when the screen goes; that is no edit to store.
        for (const ProjectData& p : handed) EXPECT_EQ(p.filterDataName, "Noir");
    }
}

TEST(ImageAutosave, AStoreOvertakenByLeavingDoesNotOverwriteTheGradeLeavingStored) {
    AutosaveStore s;
    // A store on its way with one look, a newer look, and the editor left before the store arrives.
    s.send(panel(pa::selectFilter{namedLook("Noir")}));
    s.store->send(panel(pa::save{}));
    s.store->send(panel(pa::selectFilter{namedLook("Teal")}));
    s.store->send(Action{ia::onDisappear{}});
    s.store->receiveAll();
    s.wait(2s);
    const auto handed = s.handed->taken();
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed.back().filterDataName, "Teal");
}

TEST(ImageAutosave, SwitchingBatchPhotosHandsTheLeftPhotoOnAndStoresOnlyTheShownOnesEdits) {
    const ProjectData a = photoProject("a");
    const ProjectData b = photoProject("b");
    AutosaveStore s([&](ImageFixture& f) {
        f.photos.emplace("b.jpg", DecodedBatchPhoto{f.photo(30, 20), PreparedPhoto{ImageOrientation::up, solidImage(30, 20),
                                                                                   solidImage(20, 15)}});
        return f.batchState({a, b});
    });
    s.send(panel(pa::selectFilter{namedLook("Noir")}));
    s.send(Action{ia::batchClipTapped{b.id}});
    s.wait(2s);
    ASSERT_EQ(s.store->state().panelState().project().id, b.id);
    // A went on whole with the switch; B, only loaded, is not stored.
    EXPECT_TRUE(s.handed->taken().empty());
    ASSERT_EQ(s.handed->left.size(), 1u);
    EXPECT_EQ(s.handed->left.front().id, a.id);
    EXPECT_EQ(s.handed->left.front().filterDataName, "Noir");

    s.send(panel(pa::selectFilter{namedLook("Teal")}));
    s.wait(500ms);
    const auto handed = s.handed->taken();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed.front().id, b.id);
    EXPECT_EQ(handed.front().filterDataName, "Teal");
}

// The photo on screen can still be edited while the next one decodes; the
// switch hands it on with that edit, and coming back shows it.
TEST(ImageAutosave, AnEditMadeWhileTheNextPhotoDecodesIsKept) {
    struct Case {
        const char* name;
        bool clickedBack; // back to the photo on screen before the decode ended
    };
    for (const Case& c : {Case{"the decode ends", false}, Case{"clicked back first", true}}) {
        SCOPED_TRACE(c.name);
        const ProjectData a = photoProject("a");
        const ProjectData b = photoProject("b");
        AutosaveStore s([&](ImageFixture& f) {
            for (const char* name : {"a.jpg", "b.jpg"})
                f.photos.emplace(name, DecodedBatchPhoto{f.photo(30, 20), PreparedPhoto{ImageOrientation::up,
                                                                                        solidImage(30, 20),
                                                                                        solidImage(20, 15)}});
            f.decodeTakes = 200ms; // shorter than the pause before a store
            return f.batchState({a, b});
        });
        s.send(panel(pa::selectFilter{namedLook("Noir")}));
        s.send(Action{ia::batchClipTapped{b.id}});
        s.wait(100ms);
        ASSERT_EQ(s.store->state().panelState().project().id, a.id) << "still decoding";
        s.send(panel(pa::selectFilter{namedLook("Teal")}));
        if (c.clickedBack) s.send(Action{ia::batchClipTapped{a.id}});
        s.wait(2s);

        if (c.clickedBack) {
            // A never left: its own store keeps the edit.
            EXPECT_EQ(s.store->state().panelState().project().id, a.id);
            EXPECT_TRUE(s.handed->left.empty());
            const auto handed = s.handed->taken();
            ASSERT_FALSE(handed.empty());
            EXPECT_EQ(handed.back().filterDataName, "Teal");
            continue;
        }
        ASSERT_EQ(s.store->state().panelState().project().id, b.id);
        ASSERT_EQ(s.handed->left.size(), 1u);
        EXPECT_EQ(s.handed->left.front().filterDataName, "Teal");
        s.send(Action{ia::batchClipTapped{a.id}});
        s.wait(2s);
        ASSERT_EQ(s.store->state().panelState().project().id, a.id);
        EXPECT_EQ(s.store->state().panelState().selectedFilter()->name, "Teal");
        // Nothing older reached the store after the switch handed on the edit.
        for (const ProjectData& p : s.handed->taken())
            if (p.id == a.id) {
                EXPECT_EQ(p.filterDataName, "Teal");
            }
    }
}

} // namespace
} // namespace tw::test
