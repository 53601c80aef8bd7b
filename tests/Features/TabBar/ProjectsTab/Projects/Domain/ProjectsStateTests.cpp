#include "ProjectsTestSupport.h"

#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/ObservationTracking.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

struct Watch {
    int count = 0;
    ObservationToken token;
    template <class Key>
    Watch(PState& state, Key) {
        token = state.observationRegistrar().observe({&Key::key}, nullptr, [this](const ObservationKey&) { ++count; });
    }
};

ImageReducer::State photoEditor(ProjectsFixture& f) {
    return ImageReducer::State(BitmapImage{solidImage(8, 6)}, photoState(f.loader.loader()), f.defaults);
}

TEST(ProjectsState, FreshStateHasTheInitialValues) {
    ProjectsFixture f;
    PState state = f.state();
    EXPECT_TRUE(state.path().empty());
    EXPECT_FALSE(state.galleryAccess().isPresented());
    EXPECT_FALSE(state.exportState().has_value());
    EXPECT_FALSE(state.whatIsNew().isPresented());
    EXPECT_FALSE(state.batchExport().isPresented());
    EXPECT_EQ(state.projectSort(), (ProjectSort{SortByType::dateEdited, SortOrder::newestFirst}));
    EXPECT_TRUE(state.pendingBatchDeletionIsVideo());
    EXPECT_EQ(state.pendingImportFailures(), ImportFailures{});
    EXPECT_FALSE(state.isLoading() || state.isOpeningProject() || state.isSelecting() || state.exportShown());
    EXPECT_FALSE(state.isGalleryAccessAsked.wrappedValue());
}

TEST(ProjectsState, GalleryFlagReadsTheDefaultsEveryTime) {
    ProjectsFixture f;
    PState state = f.state();
    ASSERT_TRUE(f.defaults.setBool(PState::kGalleryAccessAskedKey, true));
    EXPECT_TRUE(state.isGalleryAccessAsked.wrappedValue());
}

TEST(ProjectsState, ValueFieldsNotifyOnlyWhenChanged) {
    ProjectsFixture f;
    PState state = f.state();
    Watch selecting(state, PState::isSelectingKey);
    Watch loading(state, PState::isLoadingKey);
    state.set(PState::isSelectingKey, false);
    EXPECT_EQ(selecting.count, 0);
    state.set(PState::isSelectingKey, true);
    EXPECT_EQ(selecting.count, 1);
    EXPECT_EQ(loading.count, 0);
}

TEST(ProjectsState, ProjectListsCompareByTheFieldsTheGridShows) {
    ProjectsFixture f;
    PState state = f.state();
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    state.set(PState::projectsKey, {a, b});
    Watch projects(state, PState::projectsKey);
    auto regraded = a;
    regraded.filterIntensity = 12;
    state.set(PState::projectsKey, {regraded, b});
    EXPECT_EQ(projects.count, 0);
    // Sorting in place into the same order still tells once.
    state.modify(PState::projectsKey, [](std::vector<ProjectData>&) {});
    EXPECT_EQ(projects.count, 1);
}

TEST(ProjectsState, OptionalChildrenAndSlotsHaveTheirOwnUnchangedTests) {
    ProjectsFixture f;
    PState state = f.state();
    Watch exporting(state, PState::exportStateKey);
    Watch whatsNew(state, PState::whatIsNewKey);
    state.set(PState::exportStateKey, std::nullopt);
    EXPECT_EQ(exporting.count, 1);
    state.set(PState::whatIsNewKey, PState::WhatIsNew{});
    EXPECT_EQ(whatsNew.count, 0);

    auto first = ExportState::photo(BitmapImage{solidImage(4, 4)}, CurrentBaseLog::regular, std::nullopt, f.defaults);
    state.set(PState::exportStateKey, first);
    state.set(PState::exportStateKey, first);
    EXPECT_EQ(exporting.count, 2);
    state.set(PState::exportStateKey,
              ExportState::photo(BitmapImage{solidImage(4, 4)}, CurrentBaseLog::regular, std::nullopt, f.defaults));
    EXPECT_EQ(exporting.count, 3);
}

TEST(ProjectsState, StackNotifiesOnlyWhenItsIdsChange) {
    ProjectsFixture f;
    PState state = f.state();
    state.modify(PState::pathKey, [&](PState::Stack& stack) { stack.push(ProjectsPath::imageFilterState{photoEditor(f)}); });
    Watch path(state, PState::pathKey);
    state.modify(PState::pathKey, [&](PState::Stack& stack) {
        auto& editor = std::get<ProjectsPath::imageFilterState>(*stack.find(stack.ids().back())).state;
        editor.set(ImageReducer::State::showOriginalImageKey, true);
    });
    EXPECT_EQ(path.count, 0);
    state.modify(PState::pathKey, [&](PState::Stack& stack) { stack.push(ProjectsPath::imageFilterState{photoEditor(f)}); });
    EXPECT_EQ(path.count, 1);
}

TEST(ProjectsActions, CasePathsTellCasesWithTheSamePayloadApart) {
    const PAction tapped{pa::batchTapped{UUID::random()}};
    EXPECT_EQ(extract<pa::projectDeleted>(tapped), nullptr);
    EXPECT_NE(extract<pa::batchTapped>(tapped), nullptr);
    EXPECT_EQ(allCasePaths<PAction>().lookup(tapped).name(), "batchTapped");
    EXPECT_EQ(allCasePaths<PAction>().lookup(PAction{pa::exportAction{}}).name(), "export");
}

} // namespace
} // namespace tw::test
