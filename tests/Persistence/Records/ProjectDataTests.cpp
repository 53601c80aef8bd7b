/*
 * Checks how a project record is created, copied, moved to another media file and compared. The
 * copy, media and equality tests start from gradedVideo, whose filled fields make a loss visible.
 * The first two compare the result with a hand-edited expectation through firstDifference, because
 * operator== looks at six members and would pass over a lost look, mask or crop. Files of known
 * length in a temporary directory make the measured sizes predictable.
 */
#include "Persistence/Records/ProjectData.h"
#include "Persistence/Records/RecordComparison.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tw {
namespace {

const Date kNow = Date::fromSecondsSince1970(1'700'000'000);

// Makes a new object on each call. Images compare as objects, so two results with the same pixels
// count as different.
SharedImage image() { return std::make_shared<const PixelBuffer>(2, 2); }

// Writes one byte per character, so the length is exactly size; zero gives a file that exists but
// is empty. An existing file of that name is replaced.
std::filesystem::path fileOfSize(const test::TemporaryDirectory& dir, const char* name, std::size_t size) {
    const auto path = dir / name;
    test::writeTextFile(path, std::string(size, 'x'));
    return path;
}

// A project with something in every field, so changes of any of them show.
ProjectData gradedVideo(const std::filesystem::path& media) {
    // The path may have no file behind it, as in the equality test; make then leaves dataSize
    // absent.
    ProjectData p = ProjectData::make(ProjectType::video(media), UUID::random(), kNow);
    p.filterDataName = "Portra";
    p.filterIntensity = 80;
    p.appliedPresetId = UUID::random();
    p.previewImage = image();
    p.originalImage = image();
    p.resizedImage = image();
    p.videoDuration = 12.5;
    p.masks.emplace_back(MaskShape::radial);
    p.crop.quarterTurns = 1;
    // Runs from 600/600 to 3000/600, that is from second 1 to second 5.
    p.trim = TrimRange{MediaTime::make(600, 600), MediaTime::make(3000, 600)};
    p.stabilization = {StabilizationStrength::maximum,
                       StabilizationAnalysis::make({.id = UUID::random(), .times = {0}, .dx = {0}, .dy = {0}, .dAngle = {0}}),
                       true};
    return p;
}

TEST(ProjectData, NewProjectHasTheDefaultGradeAndMeasuresItsFile) {
    test::TemporaryDirectory dir;
    const auto media = fileOfSize(dir, "clip.mov", 1'234'567);
    const UUID id = UUID::random();
    const ProjectData p = ProjectData::make(ProjectType::video(media), id, kNow);

    EXPECT_EQ(p.id, id);
    EXPECT_EQ(p.type, ProjectType::video(media));
    EXPECT_EQ(p.dataSize, 1'234'567);
    EXPECT_EQ(p.baseLog, CurrentBaseLog::regular);
    EXPECT_FALSE(p.filterDataName.has_value());
    EXPECT_EQ(p.filterIntensity, 65);
    EXPECT_EQ(p.creationDate, kNow);
    EXPECT_EQ(p.editDate, kNow);
    // Optionals and image pointers convert to true when they hold something, so even a duration of
    // 0 would fail here.
    EXPECT_FALSE(p.previewImage || p.originalImage || p.resizedImage || p.videoDuration || p.trim || p.appliedPresetId);
    EXPECT_TRUE(curvePointsByChannelEqual(p.curves, defaultCurves()));
    EXPECT_EQ(p.curves.at(CurveChannel::rgb).front().id, defaultCurves().at(CurveChannel::rgb).front().id)
        << "new projects share the default curve's point ids";
    EXPECT_EQ(p.hslAdjustments, HSLAdjustments::neutral());
    EXPECT_EQ(p.colorWheels, ColorWheelsAdjustments::neutral());
    EXPECT_TRUE(p.masks.empty());
    EXPECT_EQ(p.crop, CropState::identity());
    EXPECT_TRUE(p.stabilization.isNeutral());
}

// Absent and zero are different answers: a missing file or a folder gives nullopt, an empty file
// gives 0.
TEST(ProjectData, SizeIsAbsentWhenTheFileCannotBeMeasured) {
    test::TemporaryDirectory dir;
    EXPECT_FALSE(ProjectData::make(ProjectType::image(dir / "missing.jpg")).dataSize.has_value());
    EXPECT_FALSE(ProjectData::make(ProjectType::image(dir.path())).dataSize.has_value()) << "a folder has no size";
    EXPECT_EQ(ProjectData::make(ProjectType::image(fileOfSize(dir, "empty.jpg", 0))).dataSize, 0);
}

TEST(ProjectData, NewEditCollectionHasEveryToolInPanelOrderAtItsDefault) {
    const auto edits = newProjectEditCollection();
    std::vector<std::string_view> names;
    for (const EditCollection& e : edits) {
        names.push_back(name(e.option));
        // Adds the tool's name to a failure in this loop, which would otherwise not tell which
        // entry was wrong.
        SCOPED_TRACE(std::string(name(e.option)));
        EXPECT_EQ(e.intensity, 0);
        EXPECT_EQ(e.glow, 0.5f);
        // The suffix is part of the expectation: 0.4833 has no exact binary form, so the double of
        // that name is a different number from the float.
        EXPECT_EQ(e.threshold, 0.4833f);
        EXPECT_EQ(e.roughness, 0.5f);
        EXPECT_EQ(e.size, 0.5f);
        EXPECT_EQ(e.direction, 0.0f);
        EXPECT_EQ(e.blurMode, BlurMode::spin);
        EXPECT_EQ(e.blurCenterX, 0.5f);
        EXPECT_EQ(e.blurCenterY, 0.5f);
        EXPECT_EQ(e.blurRadius, 0.25f);
    }
    std::vector<std::string_view> expected;
    for (EditOption o : {EditOption::source, EditOption::exposure, EditOption::shadow, EditOption::highlight,
                         EditOption::whites, EditOption::blacks, EditOption::temperature, EditOption::tint,
                         EditOption::contrast, EditOption::hue, EditOption::hsl, EditOption::vibrance,
                         EditOption::saturation, EditOption::sharpen, EditOption::vignette, EditOption::colorWheels,
                         EditOption::colorCurves, EditOption::bloom, EditOption::grain, EditOption::halation,
                         EditOption::glitch, EditOption::scratch, EditOption::motion, EditOption::exposureComp,
                         EditOption::temperatureComp})
        expected.push_back(name(o));
    // Comparing the two lists whole catches a missing, doubled or swapped tool, which the loop
    // over the entries cannot see.
    EXPECT_EQ(names, expected);
}

TEST(ProjectData, CopyHasNewIdentityAndDatesAndSharesTheRest) {
    test::TemporaryDirectory dir;
    const auto media = fileOfSize(dir, "clip.mov", 10);
    const ProjectData source = gradedVideo(media);
    // The file grows from 10 to 25 bytes after source measured it, so a copy that carried the old
    // size over would be caught. makeCopy has to measure again.
    test::writeTextFile(media, std::string(25, 'y'));
    const Date later = kNow.addingSeconds(60);
    const UUID copyId = UUID::random();

    const ProjectData copy = source.makeCopy(copyId, later);
    EXPECT_EQ(copy.id, copyId);
    EXPECT_EQ(copy.creationDate, later);
    EXPECT_EQ(copy.editDate, later);
    EXPECT_EQ(copy.dataSize, 25);
    EXPECT_NE(copy, source);

    // The expectation starts as a full copy of source, so a field not changed here must come
    // through makeCopy as it was.
    ProjectData expected = source;
    expected.id = copyId;
    expected.creationDate = expected.editDate = later;
    expected.dataSize = 25;
    EXPECT_EQ(firstDifference(copy, expected), std::nullopt);
    // The same pointer on both sides means that the pixels are shared and not duplicated.
    EXPECT_EQ(copy.previewImage.get(), source.previewImage.get());
}

TEST(ProjectData, ChangingMediaDropsWhatBelongedToTheOldFile) {
    test::TemporaryDirectory dir;
    ProjectData project = gradedVideo(fileOfSize(dir, "old.mov", 10));
    const ProjectData before = project;
    const auto newMedia = fileOfSize(dir, "new.mov", 77);

    project.changeMedia(ProjectType::video(newMedia));

    // What is not reset below must survive the change, such as the look, the masks, the crop and
    // the preset id.
    ProjectData expected = before;
    expected.type = ProjectType::video(newMedia);
    expected.videoDuration.reset();
    expected.trim.reset();
    // Only the analysis is tied to the old file's frames. Strength and camera lock are settings
    // and carry over to the new one.
    expected.stabilization.analysis.reset();
    expected.previewImage = expected.originalImage = expected.resizedImage = nullptr;
    expected.dataSize = 77;
    EXPECT_EQ(firstDifference(project, expected), std::nullopt);
    EXPECT_EQ(project.stabilization.strength, StabilizationStrength::maximum);
    EXPECT_TRUE(project.stabilization.lockCamera);
}

// The two results are stated apart because the comparisons can disagree: a changed look is still
// equal for operator==, while the deep comparison names filterDataName.
struct EqualityCase {
    const char* name;
    std::function<void(ProjectData&)> change;
    bool equal;
    const char* firstDifference; // what the deep comparison names
};

class ProjectDataEquality : public testing::TestWithParam<EqualityCase> {};

// The six are id, preview image, edit date, duration, size and trim. A change to another member
// has to leave the projects equal.
TEST_P(ProjectDataEquality, ComparesOnlyItsSixMembers) {
    const EqualityCase& c = GetParam();
    const ProjectData base = gradedVideo("/media/clip.mov");
    ProjectData changed = base;
    c.change(changed);
    EXPECT_EQ(changed == base, c.equal);
    // No difference comes back as nullopt; the text (none) lets the case without a change state
    // that like the others.
    EXPECT_EQ(firstDifference(changed, base).value_or("(none)"), c.firstDifference);
}

// The case name becomes the suffix of the test name, so it must be unique and free of spaces and
// punctuation. Trims compare by instant: 1/1 to 5/1 equals 600/600 to 3000/600, and the deep
// comparison alone reports the timescale, while an end at 3001/600 makes the projects differ.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectDataEquality,
    testing::Values(
        EqualityCase{"Id", [](ProjectData& p) { p.id = UUID::random(); }, false, "id"},
        EqualityCase{"NewPreviewSamePixels", [](ProjectData& p) { p.previewImage = image(); }, false, "previewImage"},
        EqualityCase{"NoPreview", [](ProjectData& p) { p.previewImage = nullptr; }, false, "previewImage"},
        EqualityCase{"EditDate", [](ProjectData& p) { p.editDate = p.editDate.addingSeconds(0.001); }, false,
                     "editDate"},
        EqualityCase{"Duration", [](ProjectData& p) { p.videoDuration = 12.0; }, false, "videoDuration"},
        EqualityCase{"NoDuration", [](ProjectData& p) { p.videoDuration.reset(); }, false, "videoDuration"},
        EqualityCase{"Size", [](ProjectData& p) { p.dataSize = 1; }, false, "dataSize"},
        EqualityCase{"TrimEnd", [](ProjectData& p) { p.trim->end = MediaTime::make(3001, 600); }, false, "trim"},
        EqualityCase{"NoTrim", [](ProjectData& p) { p.trim.reset(); }, false, "trim"},
        EqualityCase{"TrimOtherTimescaleSameInstants",
                     [](ProjectData& p) { p.trim = TrimRange{MediaTime::make(1, 1), MediaTime::make(5, 1)}; }, true,
                     "trim.timescale"},
        EqualityCase{"Look", [](ProjectData& p) { p.filterDataName = "Velvia"; }, true, "filterDataName"},
        EqualityCase{"Tool", [](ProjectData& p) { p.editCollection[3].intensity = 40; }, true, "editCollection[3]"},
        EqualityCase{"Curves",
                     [](ProjectData& p) { p.curves[CurveChannel::red] = {CurvePoint(0, 0.1), CurvePoint(1, 1)}; },
                     true, "curves.Red"},
        EqualityCase{"Masks", [](ProjectData& p) { p.masks.clear(); }, true, "masks.size"},
        EqualityCase{"Crop", [](ProjectData& p) { p.crop.flipV = true; }, true, "crop"},
        EqualityCase{"Media", [](ProjectData& p) { p.type = ProjectType::image("/media/clip.mov"); }, true, "type"},
        EqualityCase{"OriginalImage", [](ProjectData& p) { p.originalImage = image(); }, true, "originalImage"},
        EqualityCase{"AnalysisArrays",
                     [](ProjectData& p) {
                         // Builds a new analysis from changed fields instead of writing into the
                         // existing one.
                         auto f = p.stabilization.analysis->fields();
                         f.dx = {1};
                         p.stabilization.analysis = StabilizationAnalysis::make(f);
                     },
                     true, "stabilization.analysis.dx"},
        EqualityCase{"Strength", [](ProjectData& p) { p.stabilization.strength = StabilizationStrength::off; }, true,
                     "stabilization.strength"},
        EqualityCase{"Nothing", [](ProjectData&) {}, true, "(none)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace tw
