#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Services/Logger.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Strings = std::vector<std::string>;

class SaveCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    Date now = Date::fromSecondsSinceReferenceDate(5000);
    std::vector<std::string> lines;

    void SetUp() override {
        Logger::shared().setObserver([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { Logger::shared().setObserver(nullptr); }

    std::vector<PanelReducer::Action> save(State& state) {
        return withDependencies([&](DependencyValues& d) { d.set<DateKey>(DateGenerator::constant(now)); },
                                [&] { return test::runEffect(test::reduce(state, A::save{})); });
    }
};

TEST_F(SaveCases, WritesTheGradeAndHandsTheProjectOver) {
    State state = test::photoState(loader.loader());
    state.set(State::selectedFilterIntensityKey, 80.0);
    state.set(State::currentBaseLogKey, CurrentBaseLog::acePro2);
    const auto sent = save(state);
    ASSERT_EQ(test::caseNames(sent), (Strings{"saveProject"}));
    const ProjectData& project = state.project();
    EXPECT_EQ(project.editDate, now);
    EXPECT_FALSE(project.filterDataName);
    EXPECT_EQ(project.filterIntensity, 80);
    EXPECT_EQ(project.baseLog, CurrentBaseLog::acePro2);
    EXPECT_EQ(project.editCollection, state.editCollection());
    EXPECT_EQ(extract<A::saveProject>(sent[0])->value, project);

    now = Date::fromSecondsSinceReferenceDate(6000);
    state.set(State::selectedFilterKey, test::namedLook("Warm"));
    save(state);
    EXPECT_EQ(state.project().editDate, now);
    EXPECT_EQ(state.project().filterDataName, "Warm");
}

TEST_F(SaveCases, APendingCropRenderKeepsThePreviewForLater) {
    State state = test::photoState(loader.loader());
    const SharedImage old = test::solidImage(2, 2);
    state.modify(State::projectKey, [&](ProjectData& p) { p.previewImage = old; });
    state.set(State::isCroppingKey, true);
    state.currentFilteredPreview = Image::fromPixels(test::solidImage(4, 4));
    save(state);
    EXPECT_TRUE(state.isCropThumbnailPending());
    EXPECT_EQ(state.project().previewImage, old);
}

TEST_F(SaveCases, TheRenderedPreviewBecomesTheProjectsPreview) {
    State state = test::photoState(loader.loader());
    state.currentFilteredPreview = Image::fromPixels(test::solidImage(4, 3));
    save(state);
    ASSERT_TRUE(state.project().previewImage);
    EXPECT_EQ(state.project().previewImage->width, 4);
    EXPECT_EQ(lines.back(), "🎛️ PanelReducer: Preview image updated");
}

TEST_F(SaveCases, AClipWithoutAStillStillSaves) {
    State clip = test::videoState(loader.loader());
    EXPECT_EQ(test::caseNames(save(clip)), (Strings{"saveProject"}));
    EXPECT_EQ(lines, (Strings{"🎛️ PanelReducer: .save received", "🎛️ PanelReducer: No filteredPreview available"}));
}

TEST_F(SaveCases, TheEditorsPreviewFrameIsSavedWithTheProject) {
    State clip = test::videoState(loader.loader());
    const SharedImage frame = test::solidImage(3, 3);
    const auto sent = test::runEffect(test::reduce(clip, A::projectVideoPreviewUpdated{frame}));
    ASSERT_EQ(test::caseNames(sent), (Strings{"saveProject"}));
    EXPECT_EQ(clip.project().previewImage, frame);
}

} // namespace
} // namespace tw
