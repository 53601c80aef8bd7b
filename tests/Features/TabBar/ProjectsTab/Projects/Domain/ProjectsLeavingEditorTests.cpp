#include "ProjectsTestSupport.h"

#include "ClipFactory.h"
#include "Rendering/Masks/BrushRasterCache.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

template <class Wrapper, class EditorAction>
PAction toElement(StackElementID id, EditorAction action) {
    return PAction{pa::path{StackElementAction<ProjectsPath::Action>{id, ProjectsPath::Action{Wrapper{std::move(action)}}}}};
}

CurvePointsByChannel liftedRed() {
    CurvePointsByChannel curves = defaultCurves();
    curves[CurveChannel::red] = {CurvePoint(0, 0), CurvePoint(0.5, 0.7), CurvePoint(1, 1)};
    return curves;
}

// Something for the leaving editor to empty.
void fillBrushCache() {
    BrushRasterCache::shared().insert("mask", {}, Image(), 1);
    ASSERT_EQ(BrushRasterCache::shared().count(), 1u);
}

// Back from the photo editor: the parent pops it, and the editor has purged
// what it held before it went, although the screen's own disappearance comes
// only after the element is gone.
TEST(ProjectsLeavingAnEditor, ThePhotoEditorFreesItsCachesBeforeItIsPopped) {
    ProjectsFixture f;
    const auto photo = photoProject();
    PState initial = f.state();
    initial.set(PState::projectsKey, {photo});
    auto store = TestStore<PState, PAction>(std::move(initial), Projects{}, f.options(false));
    store.send(PAction{pa::navigateToImageFilter{BitmapImage{solidImage(8, 6)}, photo}});
    const auto editor = store.state().path().ids().back();
    f.loader.loader().intensity = 40;
    fillBrushCache();

    store.send(toElement<ProjectsPath::imageFilterAction>(editor, image_action::popToBack{}));
    EXPECT_TRUE(store.state().path().empty());
    EXPECT_EQ(f.loader.loader().intensity, 100.0);
    EXPECT_EQ(BrushRasterCache::shared().count(), 0u);
    // The late disappearance finds no editor and changes nothing.
    store.send(toElement<ProjectsPath::imageFilterAction>(editor, image_action::onDisappear{}));
    store.finish();
}

// Back from the video editor: its player lets go of the clip, and the project
// the list keeps is the one with every edit, not the panel's last save.
TEST(ProjectsLeavingAnEditor, TheVideoEditorTearsItsPlayerDownAndHandsOnEveryEdit) {
    ProjectsFixture f;
    const auto file = f.home / "clip.mp4";
    ASSERT_TRUE(writeClip(file, {}).has_value());
    const auto clip = ProjectData::make(ProjectType::video(file));
    PState initial = f.state();
    initial.set(PState::projectsKey, {clip});
    VideoReducer::State editing(clip.type.url(), clip, idleEnvironment(), f.loader.loader(), f.defaults);
    // Curves moved since the panel last saved its project.
    editing.modify(VideoReducer::State::panelStateKey,
                   [](PanelReducerState& panel) { panel.set(PanelReducerState::curvesKey, liftedRed()); });
    const auto player = editing.filteredPlayer();
    ASSERT_NE(player->currentItem(), nullptr);
    initial.modify(PState::pathKey,
                   [&](PState::Stack& stack) { stack.push(ProjectsPath::videoFilterState{std::move(editing)}); });
    const auto editor = initial.path().ids().back();
    auto store = TestStore<PState, PAction>(std::move(initial), Projects{}, f.options(false));
    f.loader.loader().intensity = 40;

    store.send(toElement<ProjectsPath::videoFilterAction>(editor, video_action::popToBack{}));
    EXPECT_TRUE(store.state().path().empty());
    EXPECT_EQ(player->currentItem(), nullptr);
    EXPECT_EQ(f.loader.loader().intensity, 100.0);
    // Each project handed on is stored and the list sorted after it: the
    // disappearance's first, then the one of popToBack.
    store.receive<pa::sort>();
    store.receive<pa::sort>();
    ASSERT_EQ(store.state().projects().size(), 1u);
    EXPECT_EQ(store.state().projects().front().curves, liftedRed());
    store.finish();
}

} // namespace
} // namespace tw::test
