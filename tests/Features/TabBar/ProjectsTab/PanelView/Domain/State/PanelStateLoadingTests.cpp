#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelEditLists.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Persistence/Records/RecordComparison.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"

#include "PanelTestSupport.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw {
namespace {

using test::namedLook;

EditCollection& entryOf(std::vector<EditCollection>& edits, EditOption option) {
    return *std::find_if(edits.begin(), edits.end(), [option](const EditCollection& e) { return e.option == option; });
}

Mask labelledMask(MaskShape shape, std::int64_t label) {
    Mask mask(shape);
    mask.label = label;
    mask.feather = 0.3f;
    mask.invert = true;
    mask.adjustments.exposure = 0.4;
    return mask;
}

// A project with every grade field away from its default.
ProjectData gradedProject() {
    ProjectData project = test::imageProject();
    project.baseLog = CurrentBaseLog::sonySLog3Cine;
    project.editCollection = newProjectEditCollection();
    entryOf(project.editCollection, EditOption::exposure).intensity = -20;
    entryOf(project.editCollection, EditOption::motion).intensity = 30;
    entryOf(project.editCollection, EditOption::motion).blurMode = BlurMode::zoom;
    entryOf(project.editCollection, EditOption::exposureComp).intensity = 12;
    project.filterDataName = "Warm";
    project.filterIntensity = 80;
    project.appliedPresetId = UUID::random();
    project.curves[CurveChannel::red] = {CurvePoint(0, 0), CurvePoint(0.5, 0.6), CurvePoint(1, 1)};
    project.hslAdjustments.bands[HSLBand::aqua] = HSLBandValues{10, -20, 5};
    project.colorWheels.midtones = ColorWheelValues{120, 40, -10};
    project.masks = {labelledMask(MaskShape::radial, 1), labelledMask(MaskShape::linear, 2)};
    project.crop.quarterTurns = 1;
    project.crop.flipH = true;
    project.crop.rect = Rect2D{0.1, 0.2, 0.6, 0.5};
    project.crop.aspect = CropAspect::square;
    project.trim = TrimRange{MediaTime::make(1, 1), MediaTime::make(4, 1)};
    project.stabilization.strength = StabilizationStrength::maximum;
    project.stabilization.lockCamera = true;
    return project;
}

TEST(PanelStateLoading, LoadingAProjectAndWritingItBackKeepsEveryField) {
    test::PanelTestLoader chain;
    const test::ScopedLookCatalogue catalogue({{DirectoryName::cinematic, {namedLook("Cool")}},
                                               {DirectoryName::movies, {namedLook("Other"), namedLook("Warm")}}});
    const ProjectData project = gradedProject();
    const PanelReducerState state = test::photoState(chain.loader(), project);

    EXPECT_EQ(state.selectedDirectory(), DirectoryName::movies);
    ASSERT_TRUE(state.selectedFilter());
    EXPECT_EQ(state.selectedFilter()->name, "Warm");
    EXPECT_EQ(state.filtersData().size(), 2u);
    EXPECT_EQ(chain.loader().intensity.load(), 80.0);

    const ProjectData written = withDependencies(
        [&](DependencyValues& d) { d.set<DateKey>(DateGenerator::constant(project.editDate)); },
        [&] { return state.makeUpdatedProject(false); });
    EXPECT_EQ(firstDifference(project, written), std::nullopt);
}

TEST(PanelStateLoading, AProjectWithoutEditsGetsDefaultEntriesAndSliders) {
    test::PanelTestLoader chain;
    ProjectData project = test::videoProject();
    project.editCollection.clear();
    const PanelReducerState state = test::videoState(chain.loader(), project);

    ASSERT_EQ(state.editCollection().size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) EXPECT_EQ(state.editCollection()[i], defaultEditEntry(loadedPanelEditOptions()[i]));
    EXPECT_TRUE(state.isVideo());
    EXPECT_EQ(state.selectedEditOption(), EditOption::exposure);
    EXPECT_EQ(state.lastSelectedComplexEffect(), EditOption::bloom);
    EXPECT_TRUE(state.isNoneSelected());
    EXPECT_EQ(state.size(), 0.5);
    EXPECT_EQ(state.direction(), 0.0);
    EXPECT_EQ(state.vignetteRadius(), 50.0);
    EXPECT_EQ(state.glow(), 0.5);
    EXPECT_EQ(state.threshold(), 0.4833);
    EXPECT_EQ(state.brushSize(), 30.0);
    EXPECT_FALSE(state.originalImage());
    EXPECT_FALSE(state.resizedImage());
    EXPECT_EQ(state.mediaSize(), (Size2D{0, 0}));
    EXPECT_EQ(state.selectedDirectory(), DirectoryName::cinematic);
    EXPECT_FALSE(state.trimDragging());
    EXPECT_FALSE(state.videoFileDuration().isValid());
}

TEST(PanelStateLoading, TheIntensitySlidersOpenOnTheSelectedToolsOwnValues) {
    test::PanelTestLoader chain;
    ProjectData project = test::videoProject();
    const PanelReducerState untouched = test::videoState(chain.loader(), project);
    EXPECT_EQ(untouched.selectedEditIntensity(), 0.0);
    EXPECT_EQ(untouched.selectedCompEditIntensity(), 0.0);

    entryOf(project.editCollection, EditOption::exposure).intensity = 40;
    entryOf(project.editCollection, EditOption::exposureComp).intensity = -20;
    const PanelReducerState graded = test::videoState(chain.loader(), project);
    EXPECT_EQ(graded.selectedEditIntensity(), 40.0);
    EXPECT_EQ(graded.selectedCompEditIntensity(), -20.0);

    // An active effect is what the panel selects, and its intensity is shown.
    entryOf(project.editCollection, EditOption::grain).intensity = 30;
    EXPECT_EQ(test::videoState(chain.loader(), project).selectedEditIntensity(), 30.0);
}

TEST(PanelStateLoading, TheSavedEntriesAreReducedToOnePerOptionInListOrder) {
    test::PanelTestLoader chain;
    ProjectData project = test::videoProject();
    EditCollection first = defaultEditEntry(EditOption::contrast);
    first.intensity = 10;
    EditCollection repeated = first;
    repeated.intensity = 90;
    project.editCollection = {defaultEditEntry(EditOption::temperatureComp), first, repeated};
    const PanelReducerState state = test::videoState(chain.loader(), project);

    ASSERT_EQ(state.editCollection().size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) EXPECT_EQ(state.editCollection()[i].option, loadedPanelEditOptions()[i]);
    EXPECT_EQ(EditCollection::entry(EditOption::contrast, state.editCollection())->intensity, 10);
}

TEST(PanelStateLoading, TheFirstActiveEffectPicksTheEffectSliders) {
    struct Case {
        const char* what;
        std::function<void(std::vector<EditCollection>&)> change;
        EditOption selected;
        bool isNoneSelected;
        double glow;
        double threshold;
    };
    const std::vector<Case> cases = {
        {"grain and bloom: bloom comes first in search order",
         [](auto& e) {
             entryOf(e, EditOption::grain).intensity = 40;
             entryOf(e, EditOption::bloom).intensity = 20;
             entryOf(e, EditOption::bloom).glow = 0.8f;
             entryOf(e, EditOption::bloom).threshold = 0.25f;
         },
         EditOption::bloom, false, 0.800000011920929, 0.25},
        {"grain alone: the stored glow less 2",
         [](auto& e) {
             entryOf(e, EditOption::grain).intensity = 40;
             entryOf(e, EditOption::grain).glow = 2.7f;
         },
         EditOption::grain, false, static_cast<double>(2.7f) - 2.0, 0.4833},
        {"grain with a glow never written by the panel", [](auto& e) { entryOf(e, EditOption::grain).intensity = 40; },
         EditOption::grain, false, 0.0, 0.4833},
        {"an effect at exactly 0 is not active", [](auto&) {}, EditOption::exposure, true, 0.5, 0.4833},
        {"an effect below 0 is not active", [](auto& e) { entryOf(e, EditOption::scratch).intensity = -5; },
         EditOption::exposure, true, 0.5, 0.4833},
    };
    test::PanelTestLoader chain;
    for (const auto& c : cases) {
        ProjectData project = test::videoProject();
        c.change(project.editCollection);
        const PanelReducerState state = test::videoState(chain.loader(), project);
        EXPECT_EQ(state.selectedEditOption(), c.selected) << c.what;
        EXPECT_EQ(state.lastSelectedComplexEffect(), c.isNoneSelected ? EditOption::bloom : c.selected) << c.what;
        EXPECT_EQ(state.isNoneSelected(), c.isNoneSelected) << c.what;
        EXPECT_DOUBLE_EQ(state.glow(), c.glow) << c.what;
        EXPECT_DOUBLE_EQ(state.threshold(), c.threshold) << c.what;
    }
}

TEST(PanelStateLoading, ALookMissingFromTheCatalogueOpensWithoutALook) {
    test::PanelTestLoader chain;
    const test::ScopedLookCatalogue catalogue({{DirectoryName::cinematic, {namedLook("Cool")}}});
    ProjectData project = test::videoProject();
    project.filterDataName = "Gone";
    project.filterIntensity = 42;
    const PanelReducerState state = test::videoState(chain.loader(), project);
    EXPECT_FALSE(state.selectedFilter());
    EXPECT_EQ(state.selectedDirectory(), DirectoryName::cinematic);
    ASSERT_EQ(state.filtersData().size(), 1u);
    EXPECT_EQ(state.filtersData()[0].name, "Cool");
    EXPECT_EQ(state.selectedFilterIntensity(), 42);
}

TEST(PanelStateLoading, AnUnreadablePhotoOpensWithoutImagesButWithItsGrade) {
    test::PanelTestLoader chain;
    ProjectData project = test::imageProject();
    project.filterIntensity = 33;
    const PanelReducerState state(chain.loader(), nullptr, nullptr, nullptr, project);
    EXPECT_FALSE(state.isVideo());
    EXPECT_FALSE(state.originalImage());
    EXPECT_EQ(state.mediaSize(), (Size2D{0, 0}));
    EXPECT_EQ(state.originalImageOrientation(), ImageOrientation::up);
    EXPECT_EQ(state.selectedFilterIntensity(), 33);
}

TEST(PanelStateLoading, APhotoReadFromItsFileIsBoundedAndGetsAThumbnail) {
    test::PanelTestLoader chain;
    const test::TemporaryDirectory folder;
    const auto file = folder / "wide.png";
    ASSERT_TRUE(writePNG(file, *test::solidImage(2400, 1200)));
    const PanelReducerState state(chain.loader(), nullptr, nullptr, nullptr,
                                  ProjectData::make(ProjectType::image(file)));
    ASSERT_TRUE(state.originalImage());
    ASSERT_TRUE(state.resizedImage());
    EXPECT_EQ(state.mediaSize(), (Size2D{1980, 990}));
    EXPECT_EQ(state.resizedImage()->width, 200);
    EXPECT_EQ(state.resizedImage()->height, 100);
}

TEST(PanelStateLoading, APreparedPhotoGivesTheImagesAndTheMediaSize) {
    test::PanelTestLoader chain;
    const PanelReducerState state = test::photoState(chain.loader(), test::imageProject(), 40, 30);
    EXPECT_EQ(state.mediaSize(), (Size2D{40, 30}));
    EXPECT_EQ(state.originalImageOrientation(), ImageOrientation::right);
    ASSERT_TRUE(state.resizedImage());
    EXPECT_EQ(state.resizedImage()->width, 20);
}

TEST(PanelStateLoading, ReloadingResetsToolFlagsAndTakesTheGivenHistory) {
    test::PanelTestLoader chain;
    PanelReducerState state = test::videoState(chain.loader());
    state.set(PanelReducerState::isCroppingKey, true);
    state.set(PanelReducerState::isStabilizingKey, true);
    state.set(PanelReducerState::activeMaskIDKey, UUID::random());
    state.set(PanelReducerState::undoStackKey, {EditSnapshot::initial()});

    state.restore(test::videoProject());
    EXPECT_FALSE(state.isCropping());
    EXPECT_FALSE(state.isStabilizing());
    EXPECT_FALSE(state.activeMaskID());
    EXPECT_TRUE(state.undoStack().empty());
    EXPECT_EQ(state.committedSnapshot, state.currentSnapshot());
    state.commitHistory();
    EXPECT_TRUE(state.undoStack().empty());

    EditSnapshot older = EditSnapshot::initial();
    older.selectedFilterIntensity = 10;
    state.restore(test::videoProject(), nullptr, nullptr, nullptr, std::nullopt,
                  UndoHistory{{older}, {older, older}});
    EXPECT_EQ(state.undoStack().size(), 1u);
    EXPECT_EQ(state.redoStack().size(), 2u);
    EXPECT_EQ(state.undoHistory(), (UndoHistory{{older}, {older, older}}));
}

TEST(PanelStateHistory, ACommitRecordsOnlyEditsAndKeepsThirtySteps) {
    test::PanelTestLoader chain;
    PanelReducerState state = test::videoState(chain.loader());
    state.set(PanelReducerState::redoStackKey, {EditSnapshot::initial()});

    state.set(PanelReducerState::vignetteRadiusKey, 70.0);
    state.commitHistory();
    EXPECT_TRUE(state.undoStack().empty()) << "an effect slider alone is no edit";
    EXPECT_EQ(state.committedSnapshot.vignetteRadius, 70.0);
    EXPECT_EQ(state.redoStack().size(), 1u);

    for (int step = 1; step <= 35; ++step) {
        state.set(PanelReducerState::selectedFilterIntensityKey, static_cast<double>(step));
        state.commitHistory();
    }
    ASSERT_EQ(state.undoStack().size(), PanelReducerState::kMaximumUndoSteps);
    EXPECT_EQ(state.undoStack().front().selectedFilterIntensity, 5.0) << "the oldest steps are dropped first";
    EXPECT_EQ(state.undoStack().back().selectedFilterIntensity, 34.0);
    EXPECT_TRUE(state.redoStack().empty());
}

} // namespace
} // namespace tw
