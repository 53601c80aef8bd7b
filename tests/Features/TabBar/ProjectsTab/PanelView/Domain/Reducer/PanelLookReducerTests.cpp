#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/LookImportClaims.h"

#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"
#include "Persistence/FileSystem/FileManagerService.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Action = PanelReducer::Action;
using Strings = std::vector<std::string>;

EditCollection entryOf(const State& state, EditOption option) { return *EditCollection::entry(option, state.editCollection()); }

class LookCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::photoState(loader.loader());
};

TEST_F(LookCases, ADirectoryNeedsTheResizedStill) {
    State clip = test::videoState(loader.loader());
    EXPECT_TRUE(test::reduce(clip, A::setDirectory{DirectoryName::dark}).isNone());
    EXPECT_EQ(clip.selectedDirectory(), DirectoryName::cinematic);

    const auto effect = test::reduce(state, A::setDirectory{DirectoryName::dark});
    EXPECT_EQ(state.selectedDirectory(), DirectoryName::dark);
    EXPECT_EQ(test::describe(effect), (Strings{"send loadPreviews"}));
}

TEST_F(LookCases, PreviewListsStartTheCancellableThumbnailRender) {
    const Image source = Image::fromPixels(test::solidImage(8, 8));
    EXPECT_TRUE(test::reduce(state, A::loadPreviews{std::nullopt, source}).isNone());
    EXPECT_EQ(test::describe(test::reduce(state, A::loadPreviews{std::vector<FilterData>{}, source})),
              (Strings{"send filter"}));
    EXPECT_EQ(test::describe(test::reduce(state, A::loadPreviews{std::vector{test::namedLook("A")}, source})),
              (Strings{"run @previewGeneration!"}));
}

TEST_F(LookCases, AThumbnailReplacesOneOfTheSameNameAndTheLastOneRenders) {
    const FilterData a = test::namedLook("A");
    const FilterData b = test::namedLook("B");
    state.set(State::filtersDataKey, {a, b});
    EXPECT_TRUE(test::reduce(state, A::loadedPreview{a, test::solidImage(2, 2)}).isNone());
    EXPECT_TRUE(test::reduce(state, A::loadedPreview{a, test::solidImage(2, 2)}).isNone());
    EXPECT_EQ(state.filterPreviews().size(), 1u);
    EXPECT_EQ(test::describe(test::reduce(state, A::loadedPreview{b, test::solidImage(2, 2)})), (Strings{"send filter"}));
}

TEST_F(LookCases, AClipRendersAfterItsThumbnailsOnlyOnceItsFirstRenderIsDone) {
    State clip = test::videoState(loader.loader());
    const FilterData a = test::namedLook("A");
    clip.set(State::filtersDataKey, {a});
    clip.set(State::isInitialFilterAppliedKey, false);
    EXPECT_TRUE(test::reduce(clip, A::loadedPreview{a, nullptr}).isNone());
    clip.set(State::isInitialFilterAppliedKey, true);
    EXPECT_EQ(test::describe(test::reduce(clip, A::loadedPreview{a, nullptr})), (Strings{"send filter"}));
}

TEST_F(LookCases, ChoosingALookIsAnUndoableEditThatDropsThePreset) {
    const UUID preset = UUID::random();
    state.set(State::appliedPresetIdKey, preset);
    state.modify(State::projectKey, [&](ProjectData& p) { p.appliedPresetId = preset; });
    const auto effect = test::reduce(state, A::selectFilter{test::namedLook("Warm")});
    EXPECT_EQ(test::describe(effect), (Strings{"send filter"}));
    EXPECT_EQ(state.selectedFilter()->name, "Warm");
    EXPECT_TRUE(state.shouldSaveAfterFilter());
    EXPECT_FALSE(state.appliedPresetId());
    EXPECT_FALSE(state.project().appliedPresetId);
    EXPECT_EQ(state.undoStack().size(), 1u);
}

TEST_F(LookCases, NoEffectTurnsAllSixOffInOneStep) {
    state.modify(State::editCollectionKey, [](std::vector<EditCollection>& edits) {
        for (auto& e : edits) e.intensity = 40;
    });
    state.commitHistory();
    test::reduce(state, A::selectEffect{ComplexShit::none});
    for (EditOption option : effectOptions()) EXPECT_EQ(entryOf(state, option).intensity, 0) << name(option);
    EXPECT_EQ(entryOf(state, EditOption::contrast).intensity, 40);
    EXPECT_TRUE(state.isNoneSelected());
    EXPECT_EQ(state.undoStack().size(), 2u); // the set-up's step and this one
}

TEST_F(LookCases, SelectingAnEffectLoadsItsSliders) {
    state.modify(State::editCollectionKey, [](std::vector<EditCollection>& edits) {
        for (auto& e : edits)
            if (e.option == EditOption::halation) e.intensity = 20, e.glow = 0.9f, e.threshold = 0.1f;
    });
    test::reduce(state, A::selectEffect{ComplexShit::halation});
    EXPECT_EQ(state.selectedEditOption(), EditOption::halation);
    EXPECT_EQ(state.selectedEditIntensity(), 20);
    EXPECT_NEAR(state.glow(), 0.9, 1e-6);
    EXPECT_NEAR(state.threshold(), 0.1, 1e-6);
}

TEST_F(LookCases, BlurSettingsAreClampedAndTheSameModeIsNoEdit) {
    EXPECT_EQ(test::describe(test::reduce(state, A::setBlurRadius{150})), (Strings{"run @effectsFilter!"}));
    EXPECT_EQ(entryOf(state, EditOption::motion).blurRadius, 100.0f);
    test::reduce(state, A::setBlurCenter{-0.2, 1.4});
    EXPECT_EQ(entryOf(state, EditOption::motion).blurCenterX, 0.0f);
    EXPECT_EQ(entryOf(state, EditOption::motion).blurCenterY, 1.0f);
    state.commitHistory();

    const BlurMode stored = entryOf(state, EditOption::motion).blurMode;
    EXPECT_TRUE(test::reduce(state, A::setBlurMode{stored}).isNone());
    EXPECT_TRUE(state.undoStack().size() == 1u);
    const BlurMode other = stored == BlurMode::zoom ? BlurMode::spin : BlurMode::zoom;
    EXPECT_EQ(test::describe(test::reduce(state, A::setBlurMode{other})), (Strings{"send filter"}));
    EXPECT_EQ(state.undoStack().size(), 2u);
}

TEST_F(LookCases, BlurActionsWithoutAMotionEntryDoNothing) {
    state.set(State::editCollectionKey, {});
    EXPECT_TRUE(test::reduce(state, A::setBlurRadius{10}).isNone());
    EXPECT_TRUE(test::reduce(state, A::setBlurCenter{0.1, 0.1}).isNone());
    EXPECT_TRUE(test::reduce(state, A::setBlurMode{BlurMode::zoom}).isNone());
}

TEST_F(LookCases, ReleasingTheSliderRecordsTheStepAndLogs) {
    std::vector<std::string> lines;
    Logger::shared().setObserver([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    state.modify(State::editCollectionKey, [](std::vector<EditCollection>& e) { e.front().intensity = 3; });
    test::reduce(state, A::sliderFilterIntensityChanged{true});
    EXPECT_TRUE(state.isSliderEditing());
    EXPECT_TRUE(state.undoStack().empty());
    test::reduce(state, A::sliderFilterIntensityChanged{false});
    Logger::shared().setObserver(nullptr);
    EXPECT_FALSE(state.isSliderEditing());
    EXPECT_EQ(state.undoStack().size(), 1u);
    EXPECT_EQ(lines, (Strings{"🎛️ PanelReducer: sliderFilterIntensityChanged(editing: true)",
                              "🎛️ PanelReducer: sliderFilterIntensityChanged(editing: false)"}));
}

TEST_F(LookCases, FilterPicksTheRenderOfTheProjectsKind) {
    State clip = test::videoState(loader.loader());
    EXPECT_EQ(test::describe(test::reduce(clip, A::filter{})), (Strings{"send filterVideo"}));
    EXPECT_EQ(test::describe(test::reduce(state, A::filter{})), (Strings{"send filterImage"}));
    EXPECT_TRUE(test::reduce(clip, A::filterVideo{}).isNone()); // no player item
    EXPECT_TRUE(test::reduce(clip, A::filterImage{}).isNone()); // no still
}

TEST_F(LookCases, ThePhotoRenderSendsThePreviewThenTheCropItUsed) {
    const auto actions = test::runEffect(test::reduce(state, A::filterImage{}));
    ASSERT_EQ(test::caseNames(actions), (Strings{"previewImageUpdated", "cropRendered"}));
    const auto* preview = extract<A::previewImageUpdated>(actions[0]);
    EXPECT_EQ(preview->image.size(), (ImageSize{40, 30}));
    EXPECT_EQ(extract<A::cropRendered>(actions[1])->value, state.effectiveCrop());
}

// Renders run side by side; under load an older one (a drag's first step, the
// crop before the last change) can finish after a newer one and must not replace it.
TEST_F(LookCases, ARenderOvertakenByANewerOneIsNotShown) {
    const auto older = test::runEffect(test::reduce(state, A::filterImage{}));
    CropState cropped = state.crop();
    cropped.rect = {0, 0, 0.5, 0.5};
    state.set(State::cropKey, cropped);
    const auto newer = test::runEffect(test::reduce(state, A::filterImage{}));
    ASSERT_EQ(test::caseNames(older), (Strings{"previewImageUpdated", "cropRendered"}));
    ASSERT_EQ(test::caseNames(newer), (Strings{"previewImageUpdated", "cropRendered"}));
    const Image newest = extract<A::previewImageUpdated>(newer[0])->image;

    // The newer render finishes first; the older one's results come after.
    for (const Action& action : {newer[0], newer[1], older[0], older[1]}) test::reduce(state, action);
    ASSERT_TRUE(state.currentFilteredPreview);
    EXPECT_TRUE(state.currentFilteredPreview->isSameImage(newest));
    EXPECT_EQ(state.renderedCrop(), cropped);
    EXPECT_FALSE(state.isCropPreviewStale());

    // A preview sent without a place in the order is always shown.
    const Image unordered = Image::fromPixels(test::solidImage(2, 2));
    test::reduce(state, A::previewImageUpdated{unordered});
    EXPECT_TRUE(state.currentFilteredPreview->isSameImage(unordered));
}

TEST(PreviewBudget, LargeStillsShrinkToEvenSidesWithinTheBudget) {
    struct Case {
        ImageSize in, out;
    } const cases[] = {
        {{4000, 3000}, {1108, 830}}, {{1280, 720}, {1280, 720}}, {{921'599, 1}, {921'599, 1}}, {{641, 1438}, {640, 1436}}};
    for (const Case& c : cases)
        EXPECT_EQ(panel_effects::previewSizeWithinBudget(c.in), c.out) << c.in.width << "x" << c.in.height;
}

TEST(Thumbnails, OnlyAppleLogFootageCarriesASourceEntry) {
    ASSERT_EQ(panel_effects::thumbnailEditCollection(CurrentBaseLog::appleLog).size(), 1u);
    const EditCollection source = panel_effects::thumbnailEditCollection(CurrentBaseLog::appleLog).front();
    EXPECT_EQ(source.option, EditOption::source);
    EXPECT_EQ(source.intensity, 0);
    EXPECT_EQ(source.blurMode, BlurMode::spin);
    EXPECT_FLOAT_EQ(source.threshold, 0.4833f);
    EXPECT_TRUE(panel_effects::thumbnailEditCollection(CurrentBaseLog::appleLog2).empty());
    EXPECT_TRUE(panel_effects::thumbnailEditCollection(CurrentBaseLog::regular).empty());
}

TEST_F(LookCases, EveryLookGetsAThumbnailInOrder) {
    const auto effect = test::reduce(
        state, A::loadPreviews{std::vector{test::namedLook("A"), test::namedLook("B")}, Image::fromPixels(test::solidImage(8, 6))});
    const auto actions = test::runEffect(effect);
    ASSERT_EQ(test::caseNames(actions), (Strings{"loadedPreview", "loadedPreview"}));
    EXPECT_EQ(extract<A::loadedPreview>(actions[0])->filterData.name, "A");
    EXPECT_EQ(extract<A::loadedPreview>(actions[1])->image->width, 8);
}

// Importing goes through the panel's file service, over a folder of the test's own.
class ImportCases : public LookCases {
protected:
    // The library every editor reads, empty before and after each case.
    test::ScopedLookCatalogue library{{}};
    test::TemporaryDirectory folder{"tintwell-import"};
    FileManagerService files{folder.path() / "Documents"};

    std::filesystem::path cubeFile(const std::string& name, bool valid = true, const std::string& folderName = "") {
        const auto file = folder.path() / folderName / (name + ".cube");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file);
        if (valid) out << "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
        else out << "not a table\n";
        return file;
    }
    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<std::string> libraryNames() {
        std::vector<std::string> names;
        // The library's table is a copy: kept here, so the loop does not read a destroyed one.
        auto library = LutLoader::libraryFilters();
        for (const FilterData& look : library[DirectoryName::imported]) names.push_back(look.name);
        return names;
    }
    std::filesystem::path storedFile(const std::string& name) const { return files.url(DirectoryName::imported) / name; }

    // The import's effect, run to its end: the actions it sent.
    std::vector<Action> import(const std::filesystem::path& url) {
        return test::runEffect(test::reduce(state, A::applyFilterFrom{url}));
    }
    std::string alertOf(const std::vector<Action>& actions) const {
        EXPECT_EQ(test::caseNames(actions), (Strings{"showErrorAlert"}));
        const auto* alert = actions.empty() ? nullptr : extract<A::showErrorAlert>(actions[0]);
        return alert ? alert->message : std::string();
    }

    void SetUp() override {
        state.fileManagerStorage = &files;
        state.modify(State::filtersDataDictKey, [](LibraryFilters& folders) { folders[DirectoryName::imported] = {}; });
    }
};

TEST_F(ImportCases, AnImportedLookIsKeptOnDiskBeforeItComesFirstAndIsSelected) {
    state.set(State::filtersDataKey, {test::namedLook("Old")});
    const auto sent = import(cubeFile("Teal"));
    ASSERT_EQ(test::caseNames(sent), (Strings{"importedFilterSaved"}));
    // Copied while the effect ran, before anything in the panel changed.
    EXPECT_TRUE(std::filesystem::exists(storedFile("Teal.cube")));
    EXPECT_EQ(state.selectedFilter(), std::nullopt);

    // Selected and drawn at once, as choosing a look is, besides its thumbnail.
    EXPECT_EQ(test::describe(test::reduce(state, sent[0])), (Strings{"send filter", "send loadPreviews"}));
    EXPECT_EQ(state.filtersDataDict().at(DirectoryName::imported).front().name, "Teal");
    EXPECT_EQ(state.filtersData().front().name, "Teal");
    EXPECT_EQ(state.selectedFilter()->name, "Teal");
    EXPECT_TRUE(state.shouldSaveAfterFilter());
    EXPECT_EQ(state.undoStack().size(), 1u);

    EXPECT_EQ(alertOf(import(cubeFile("Teal"))), localized("error.lut_import.already_exists"));
    EXPECT_EQ(state.filtersDataDict().at(DirectoryName::imported).size(), 1u);
    // The same result arriving twice lists the look once.
    EXPECT_EQ(test::describe(test::reduce(state, sent[0])), Strings{});
    EXPECT_EQ(state.filtersDataDict().at(DirectoryName::imported).size(), 1u);
}

TEST_F(ImportCases, TheImportedLookIsDrawnOnAVideoToo) {
    State video = test::videoState(loader.loader());
    video.fileManagerStorage = &files;
    const auto sent = test::runEffect(test::reduce(video, A::applyFilterFrom{cubeFile("Teal")}));
    ASSERT_EQ(test::caseNames(sent), (Strings{"importedFilterSaved"}));
    EXPECT_EQ(test::describe(test::reduce(video, sent[0])), (Strings{"send filter"}));
    EXPECT_EQ(video.selectedFilter()->name, "Teal");
    EXPECT_EQ(test::describe(test::reduce(video, A::filter{})), (Strings{"send filterVideo"}));
}

// Two imports of one name overlap (two editors, or a second pick while the first
// copies): the second must never copy over the first's file.
TEST_F(ImportCases, AnImportOfANameBeingImportedIsRefusedAndCopiesNothing) {
    const auto first = cubeFile("Teal", true, "first");
    std::optional<LookImportClaims::Claim> copying = LookImportClaims::claim("Teal");
    ASSERT_TRUE(copying.has_value());
    EXPECT_EQ(alertOf(import(cubeFile("Teal", true, "second"))), localized("error.lut_import.already_exists"));
    EXPECT_FALSE(std::filesystem::exists(storedFile("Teal.cube")));
    copying.reset();

    ASSERT_EQ(test::caseNames(import(first)), (Strings{"importedFilterSaved"}));
    const std::string kept = contents(storedFile("Teal.cube"));
    // This panel has not heard of the first yet; the library has, so the second is refused.
    const auto second = folder.path() / "second" / "Teal.cube";
    {
        std::ofstream out(second);
        out << "LUT_3D_SIZE 2\n";
        for (int i = 0; i < 8; ++i) out << "0.5 0.5 0.5\n";
    }
    EXPECT_EQ(alertOf(import(second)), localized("error.lut_import.already_exists"));
    EXPECT_EQ(contents(storedFile("Teal.cube")), kept);
}

// The editor closed while the look was copying: its result reaches no panel,
// yet the look is one of the library's, which the next editor lists.
TEST_F(ImportCases, ACopyThatFinishesAfterTheEditorClosedIsStillALookOfTheLibrary) {
    const auto sent = import(cubeFile("Teal"));
    ASSERT_EQ(test::caseNames(sent), (Strings{"importedFilterSaved"}));
    EXPECT_TRUE(std::filesystem::exists(storedFile("Teal.cube")));
    EXPECT_EQ(libraryNames(), Strings{"Teal"});
}

TEST_F(ImportCases, ALookWhoseFileCannotBeDeletedStaysAndSaysSo) {
    ASSERT_EQ(test::caseNames(import(cubeFile("Teal"))).size(), 1u);
    const FilterData teal = LutLoader::libraryFilters()[DirectoryName::imported].front();
    state.modify(State::filtersDataDictKey, [&](LibraryFilters& f) { f[DirectoryName::imported] = {teal}; });
    state.set(State::filtersDataKey, {teal});
    test::reduce(state, A::selectFilter{teal});
    // Something the folder cannot drop sits where the file was.
    std::filesystem::remove(storedFile("Teal.cube"));
    std::filesystem::create_directories(storedFile("Teal.cube") / "held");

    const auto sent = test::runEffect(test::reduce(state, A::deleteImportedFilter{teal}));
    ASSERT_EQ(test::caseNames(sent), (Strings{"showErrorAlert"}));
    const auto* alert = extract<A::showErrorAlert>(sent[0]);
    EXPECT_EQ(alert->title, localized("error.lut_delete.title"));
    EXPECT_NE(alert->message.find("“Teal”"), std::string::npos) << alert->message;
    EXPECT_EQ(state.selectedFilter()->name, "Teal");
    EXPECT_EQ(state.filtersData().size(), 1u);
    EXPECT_EQ(libraryNames(), Strings{"Teal"});
    EXPECT_FALSE(state.undoStack().empty());
}

TEST_F(ImportCases, TheFirstImportedLookStartsTheImportedList) {
    state.modify(State::filtersDataDictKey, [](LibraryFilters& folders) { folders.erase(DirectoryName::imported); });
    const auto sent = import(cubeFile("Teal"));
    ASSERT_EQ(test::caseNames(sent), (Strings{"importedFilterSaved"}));
    test::reduce(state, sent[0]);
    ASSERT_EQ(state.filtersDataDict().at(DirectoryName::imported).size(), 1u);
    EXPECT_EQ(state.filtersDataDict().at(DirectoryName::imported).front().name, "Teal");
}

TEST_F(ImportCases, ALookWhoseCopyFailsIsReportedAndNotRegistered) {
    // A plain file where the Imported folder belongs: nothing can be stored.
    std::filesystem::create_directories(files.documentsURL());
    std::ofstream(files.url(DirectoryName::imported).string()) << "in the way";
    EXPECT_EQ(alertOf(import(cubeFile("Teal"))), localized("error.lut_import.not_saved"));
    EXPECT_TRUE(state.filtersDataDict().at(DirectoryName::imported).empty());
    EXPECT_FALSE(state.selectedFilter());
}

TEST_F(ImportCases, UnreadableFilesAlertNamingTheFileAndChangeNothing) {
    const auto truncated = folder.path() / "Short.cube";
    std::ofstream(truncated) << "LUT_3D_SIZE 2\n0 0 0\n1 0\n";
    struct Case {
        std::filesystem::path url;
        std::string says; // the fault, beside the file's name
    };
    for (const Case& c : {Case{cubeFile("Broken", false), ": no LUT_3D_SIZE line."},
                          Case{truncated, ": line 3 “1 0”: a table line must give 3 or 4 values, this one gives 2."},
                          Case{folder.path() / "missing.cube", ": not a readable file."},
                          Case{folder.path(), ": not a readable file."}}) {
        SCOPED_TRACE(c.url.string());
        const std::string alert = alertOf(import(c.url));
        EXPECT_NE(alert.find("“" + c.url.filename().string() + "”"), std::string::npos) << alert;
        EXPECT_TRUE(alert.ends_with(c.says)) << alert;
    }
    EXPECT_TRUE(state.filtersDataDict().at(DirectoryName::imported).empty());
    EXPECT_FALSE(state.selectedFilter());
    EXPECT_FALSE(std::filesystem::exists(storedFile("Broken.cube")));
}

TEST_F(ImportCases, DeletingALookClearsTheHistoryAndItsSelection) {
    const FilterData kept = test::namedLook("Kept");
    const FilterData gone = test::namedLook("Gone");
    state.modify(State::filtersDataDictKey, [&](LibraryFilters& f) { f[DirectoryName::imported] = {gone, kept}; });
    state.set(State::filtersDataKey, {gone, kept});
    test::reduce(state, A::selectFilter{gone});
    test::reduce(state, A::deleteImportedFilter{kept});
    EXPECT_EQ(state.selectedFilter()->name, "Gone"); // not the selected one: selection kept
    EXPECT_TRUE(state.undoStack().empty());

    test::reduce(state, A::selectFilter{std::nullopt});
    test::reduce(state, A::selectFilter{gone});
    const auto effect = test::reduce(state, A::deleteImportedFilter{gone});
    EXPECT_EQ(test::describe(effect), (Strings{"send setDirectory"}));
    EXPECT_FALSE(state.selectedFilter());
    EXPECT_TRUE(state.filtersData().empty());
    EXPECT_TRUE(state.filtersDataDict().at(DirectoryName::imported).empty());
    EXPECT_TRUE(state.undoStack().empty());
    EXPECT_TRUE(state.redoStack().empty());
    EXPECT_EQ(state.committedSnapshot, state.currentSnapshot());
}

} // namespace
} // namespace tw
