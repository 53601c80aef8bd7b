#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/EditSnapshot.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/FilteredPreview.h"

#include "PanelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw {
namespace {

TEST(EditSnapshot, EqualityAndSameEditsFollowTheirOwnFields) {
    struct Case {
        const char* what;
        std::function<void(EditSnapshot&)> change;
        bool equal;
        bool sameEdits;
    };
    const FilterData look = test::namedLook("Warm");
    const std::vector<Case> cases = {
        {"no change", [](EditSnapshot&) {}, true, true},
        {"intensity 65 to 65.5", [](EditSnapshot& s) { s.selectedFilterIntensity = 65.5; }, false, false},
        {"only vignette radius", [](EditSnapshot& s) { s.vignetteRadius = 51; }, false, true},
        {"only applied preset", [](EditSnapshot& s) { s.appliedPresetId = UUID::random(); }, false, true},
        {"only no-effect flag", [](EditSnapshot& s) { s.isNoneSelected = false; }, false, true},
        {"curves rebuilt with fresh point ids",
         [](EditSnapshot& s) {
             for (auto& [channel, points] : s.curves)
                 for (auto& point : points) point = CurvePoint(point.x, point.y);
         },
         true, true},
        {"an HSL band of zeros against no entry",
         [](EditSnapshot& s) { s.hslAdjustments.bands[HSLBand::red] = HSLBandValues{}; }, false, false},
        {"trim covering the clip against no trim",
         [](EditSnapshot& s) { s.trim = TrimRange{MediaTime::zero, MediaTime::make(10, 1)}; }, false, false},
        {"stabilisation lock", [](EditSnapshot& s) { s.stabilizationLock = true; }, false, false},
        {"a look selected", [look](EditSnapshot& s) { s.selectedFilter = look; }, false, false},
    };
    for (const auto& c : cases) {
        EditSnapshot changed = EditSnapshot::initial();
        c.change(changed);
        EXPECT_EQ(changed == EditSnapshot::initial(), c.equal) << c.what;
        EXPECT_EQ(changed.hasSameEdits(EditSnapshot::initial()), c.sameEdits) << c.what;
    }
}

TEST(EditSnapshot, LooksCompareByIdOnly) {
    FilterData look = test::namedLook("Warm");
    EditSnapshot a = EditSnapshot::initial();
    a.selectedFilter = look;
    look.name = "Renamed";
    look.cubeDimension = 33;
    EditSnapshot b = EditSnapshot::initial();
    b.selectedFilter = look;
    EXPECT_EQ(a, b);
}

TEST(FilteredPreview, AMissingImageMakesPreviewsDiffer) {
    const FilterData look = test::namedLook("Warm");
    const FilteredPreview withImage{test::solidImage(2, 2), "Warm", look};
    const FilteredPreview withoutImage{nullptr, "Warm", look};
    EXPECT_FALSE(withImage == withoutImage);
    EXPECT_EQ(withImage, (FilteredPreview{withImage.image, "Warm", look}));
}

} // namespace
} // namespace tw
