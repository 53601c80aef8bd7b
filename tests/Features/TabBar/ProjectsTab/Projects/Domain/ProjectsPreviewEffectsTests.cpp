#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPreviewEffects.h"

#include "EffectHarness.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

ProjectData withPreview(int width, int height) {
    auto project = photoProject();
    project.previewImage = solidImage(width, height);
    return project;
}

TEST(ProjectsPreviews, LargePreviewsShrinkToTheLimitAndSmallOnesStayTheSameImage) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case& c : {Case{1600, 900, 400, 225}, Case{300, 1200, 100, 400}, Case{400, 400, 400, 400},
                          Case{400, 120, 400, 120}}) {
        const auto project = withPreview(c.width, c.height);
        const auto result = downscaledPreviews({project});
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].previewImage->width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(result[0].previewImage->height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(result[0].previewImage == project.previewImage, c.width <= 400 && c.height <= 400);
    }
    const auto bare = photoProject();
    EXPECT_EQ(downscaledPreviews({bare})[0].previewImage, nullptr);
    EXPECT_TRUE(downscaledPreviews({}).empty());
}

TEST(ProjectsPreviews, IdentifiersKeepTheListOrder) {
    const auto a = photoProject(), b = clipProject();
    EXPECT_EQ(projectIDs({b, a}), (std::vector<UUID>{b.id, a.id}));
}

// The flush runs inside the reducer's own handling; here it runs alone on the trigger.
struct Flusher {
    Effect<PAction> reduce(PState& state, const PAction& action) const {
        if (!tw::holds_alternative<pa::exportShown>(action)) return Effect<PAction>::none();
        return flushDeferredImportPreviews(state);
    }
};

TEST(ProjectsPreviews, AFlushDropsEntriesOfDeletedProjectsAndLoadsTheClips) {
    ProjectsFixture f;
    const auto clip = clipProject("one.mov"), other = clipProject("two.mov"), photo = photoProject();
    PState initial = f.state();
    initial.set(PState::projectsKey, {clip, other, photo});
    initial.set(PState::deferredImportPreviewsKey,
                {{clip.id, "one.mov"}, {other.id, "two.mov"}, {photo.id, "p.jpg"}, {UUID::random(), "gone.mov"}});
    auto asked = std::make_shared<std::vector<std::filesystem::path>>();
    auto opts = f.options();
    opts.dependencies = [base = opts.dependencies, asked](DependencyValues& d) {
        base(d);
        auto client = MediaImportClient::testValue();
        client.loadVideoPreview = [asked](const std::filesystem::path& url) {
            asked->push_back(url);
            return std::optional<VideoPreview>();
        };
        d.set<MediaImportClient>(client);
    };
    TestStore<PState, PAction> store(std::move(initial), Flusher{}, std::move(opts));
    store.send(PAction{pa::exportShown{false}}, [](PState& s) { s.set(PState::deferredImportPreviewsKey, {}); });
    std::set<std::string> loaded;
    for (int i = 0; i < 2; ++i)
        store.receive<pa::deferredImportPreviewLoaded>([&](const pa::deferredImportPreviewLoaded& l) {
            loaded.insert(l.fileName);
            return !l.value;
        });
    EXPECT_EQ(loaded, (std::set<std::string>{"one.mov", "two.mov"}));
    EXPECT_EQ(asked->size(), 2u);
}

TEST(ProjectsPreviews, AnEmptyFlushStartsNothing) {
    ProjectsFixture f;
    PState state = f.state();
    EXPECT_TRUE(flushDeferredImportPreviews(state).isNone());
}

} // namespace
} // namespace tw::test
