#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/ObservationTracking.h"

#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tw {
namespace {

using State = PanelReducerState;

// The keys named by did-set calls, in order.
struct Recorder {
    std::vector<std::string> keys;
    ObservationToken token;
    explicit Recorder(State& s) {
        token = s.observationRegistrar().observe({}, nullptr,
                                                 [this](const ObservationKey& k) { keys.emplace_back(k.name()); });
    }
};

const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(PanelStateObservation, WritesNotifyOnlyWhenTheFieldKindSaysChanged) {
    struct Case {
        const char* what;
        std::function<void(State&)> prepare;
        std::function<void(State&)> write;
        std::vector<std::string> notified;
    };
    const auto none = [](State&) {};
    const FilterData look = test::namedLook("Warm");
    FilterData sameIdOtherContents = look;
    sameIdOtherContents.name = "Loaded";
    sameIdOtherContents.cubeDimension = 33;
    const std::vector<Case> cases = {
        {"the same flag twice", [](State& s) { s.set(State::isCroppingKey, true); },
         [](State& s) { s.set(State::isCroppingKey, true); }, {}},
        {"a new flag", none, [](State& s) { s.set(State::isCroppingKey, true); }, {"isCropping"}},
        {"the same slider value", none, [](State& s) { s.set(State::selectedEditIntensityKey, 0.0); }, {}},
        {"NaN over NaN", [](State& s) { s.set(State::selectedEditIntensityKey, nan); },
         [](State& s) { s.set(State::selectedEditIntensityKey, nan); }, {"selectedEditIntensity"}},
        {"an absent histogram over an absent one", none, [](State& s) { s.set(State::colorHistogramKey, std::nullopt); },
         {"colorHistogram"}},
        {"a project differing only in its grade",
         none,
         [](State& s) {
             ProjectData copy = s.project();
             copy.editCollection.clear();
             copy.filterIntensity = 3;
             s.set(State::projectKey, copy);
         },
         {}},
        {"a project with another edit date",
         none,
         [](State& s) {
             ProjectData copy = s.project();
             copy.editDate = Date::fromSecondsSince1970(1);
             s.set(State::projectKey, copy);
         },
         {"project"}},
        {"looks with the same ids and other contents",
         [look](State& s) { s.set(State::filtersDataKey, {look}); },
         [sameIdOtherContents](State& s) { s.set(State::filtersDataKey, {sameIdOtherContents}); }, {}},
        {"the selected look by the same id", [look](State& s) { s.set(State::selectedFilterKey, look); },
         [sameIdOtherContents](State& s) { s.set(State::selectedFilterKey, sameIdOtherContents); }, {}},
        {"a look over none", none, [look](State& s) { s.set(State::selectedFilterKey, look); }, {"selectedFilter"}},
        {"no look over a look", [look](State& s) { s.set(State::selectedFilterKey, look); },
         [](State& s) { s.set(State::selectedFilterKey, std::nullopt); }, {"selectedFilter"}},
        {"a mask appended in place", none,
         [](State& s) { s.modify(State::masksKey, [](auto& m) { m.push_back(Mask(MaskShape::radial)); }); }, {"masks"}},
        {"a crop member set in place to its value", none,
         [](State& s) { s.modify(State::cropKey, [](CropState& c) { c.flipH = false; }); }, {"crop"}},
        {"an equal whole crop", none, [](State& s) { s.set(State::cropKey, CropState::identity()); }, {}},
        {"a zero rectangle over none", none, [](State& s) { s.set(State::cropDialBaseRectKey, Rect2D{}); },
         {"cropDialBaseRect"}},
        {"an equal rectangle", [](State& s) { s.set(State::cropDialBaseRectKey, Rect2D{0, 0, 1, 1}); },
         [](State& s) { s.set(State::cropDialBaseRectKey, Rect2D{0, 0, 1, 1}); }, {}},
        {"the same still object", [](State& s) { s.set(State::originalImageKey, test::solidImage(2, 2)); },
         [](State& s) { s.set(State::originalImageKey, SharedImage(s.originalImage())); }, {}},
        {"an equal-looking other still", [](State& s) { s.set(State::originalImageKey, test::solidImage(2, 2)); },
         [](State& s) { s.set(State::originalImageKey, test::solidImage(2, 2)); }, {"originalImage"}},
        {"untracked fields",
         none,
         [](State& s) {
             s.committedSnapshot.glow = 0.9;
             s.currentFilteredPreview = Image::fromPixels(PixelBuffer(1, 1));
             s.frameSnapper = nullptr;
         },
         {}},
        {"a bound HSL hue equal to the stored one", none,
         [](State& s) { PanelActions::binding::set(State::SelectedHSLHueKey{}, 0.0).apply(s); }, {"hslAdjustments"}},
        {"a bound wheel luminance", none,
         [](State& s) { PanelActions::binding::set(State::SelectedColorWheelLuminanceKey{}, 0.0).apply(s); },
         {"colorWheels"}},
        {"a bound mask flag without an active mask", none,
         [](State& s) { PanelActions::binding::set(State::ActiveMaskInvertKey{}, true).apply(s); }, {}},
        {"a bound stored field", none,
         [](State& s) { PanelActions::binding::set(State::glowKey, 0.25).apply(s); }, {"glow"}},
    };
    test::PanelTestLoader chain;
    for (const auto& c : cases) {
        State s = test::videoState(chain.loader());
        c.prepare(s);
        Recorder recorder(s);
        c.write(s);
        EXPECT_EQ(recorder.keys, c.notified) << c.what;
    }
}

TEST(PanelStateObservation, ComputedValuesRecordTheFieldsTheyRead) {
    test::PanelTestLoader chain;
    State s = test::videoState(chain.loader());
    const auto readKeys = [&s](const std::function<void(const State&)>& read) {
        const auto subscription = ObservationTracking::track([&] { read(s); }, [] {});
        return std::vector<std::string>(subscription.keyNames().begin(), subscription.keyNames().end());
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(readKeys([](const State& st) { (void)st.sliderRange(); }), Keys{"editingMode"});
    EXPECT_EQ(readKeys([](const State& st) { (void)st.selectedFilterKind(); }), Keys{"selectedFilter"});
    EXPECT_EQ(readKeys([](const State& st) { (void)st.activeMask(); }), Keys{"activeMaskID"});
    EXPECT_EQ(readKeys([](const State& st) { (void)st.masksHidingPeekedMask(); }), (Keys{"peekedMaskID", "masks"}));
    EXPECT_EQ(readKeys([](const State& st) {
                  (void)st.committedSnapshot;
                  (void)st.lutLoader;
                  (void)st.id;
              }),
              Keys{});

    bool told = false;
    const auto subscription = ObservationTracking::track([&] { (void)s.isEditingColorCurves(); }, [&] { told = true; });
    s.set(State::editingModeKey, EditingMode::edit);
    EXPECT_TRUE(told);
}

TEST(PanelStateObservation, StatesAreEqualByIdAndTheIdentityCanBeRenewed) {
    test::PanelTestLoader chain;
    State a = test::videoState(chain.loader());
    State copy = a;
    copy.set(State::glowKey, 0.1);
    EXPECT_EQ(a, copy);
    EXPECT_FALSE(a == test::videoState(chain.loader()));

    const UUID before = a.stateIdentity();
    a.renewStateIdentity();
    EXPECT_NE(a.stateIdentity(), before);
}

} // namespace
} // namespace tw
