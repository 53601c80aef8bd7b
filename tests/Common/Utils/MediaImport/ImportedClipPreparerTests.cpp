#include "Common/Utils/MediaImport/ImportedClipPreparer.h"

#include "ClipFactory.h"
#include "ImportFixtures.h"
#include "Platform/Media/MediaPixelConversion.h"
#include "Support/TemporaryDirectory.h"
#include "Video/CompositionPixelTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

double sourceValue(const ProjectData& project) {
    for (const EditCollection& edit : project.editCollection)
        if (edit.option == EditOption::source) return edit.intensity;
    return -1;
}

void setIntensity(ProjectData& project, EditOption option, double value) {
    for (EditCollection& edit : project.editCollection)
        if (edit.option == option) edit.intensity = value;
}

ProjectData videoProject(const fs::path& url = "/clips/a.mov") {
    return ProjectData::make(ProjectType::video(url), UUID::random(), Date::fromSecondsSince1970(1.7e9));
}

SharedImage stillOf(int width, int height) { return std::make_shared<const PixelBuffer>(PixelBuffer(width, height)); }

// Steps that count what they are asked and answer as told.
struct FakeSteps {
    std::optional<VideoPreview> preview = VideoPreview{stillOf(8, 6), 12.5};
    CurrentBaseLog detected = CurrentBaseLog::regular;
    SharedImage graded = stillOf(4, 3);
    int previewLoads = 0;
    int detections = 0;

    ImportedClipPreparer::Steps steps() {
        return {[this](const fs::path&) { return ++previewLoads, preview; },
                [this](const fs::path&) { return ++detections, detected; },
                [this](const ProjectData&) { return graded; }};
    }
};

TEST(ImportedClipPreparer, ApplyingALogProfileTurnsTheSourceToolUpAndRegularChangesNothing) {
    ProjectData project = videoProject();
    const double before = sourceValue(project);
    ImportedClipPreparer::applyBaseLog(CurrentBaseLog::regular, project);
    EXPECT_EQ(project.baseLog, CurrentBaseLog::regular);
    EXPECT_EQ(sourceValue(project), before);

    ImportedClipPreparer::applyBaseLog(CurrentBaseLog::sonySLog3Cine, project);
    EXPECT_EQ(project.baseLog, CurrentBaseLog::sonySLog3Cine);
    EXPECT_EQ(sourceValue(project), ImportedClipPreparer::kSourceValueForLog);

    ProjectData withoutSource = videoProject();
    std::erase_if(withoutSource.editCollection, [](const EditCollection& e) { return e.option == EditOption::source; });
    const auto edits = withoutSource.editCollection;
    ImportedClipPreparer::applyBaseLog(CurrentBaseLog::dLogM, withoutSource);
    EXPECT_EQ(withoutSource.baseLog, CurrentBaseLog::dLogM);
    EXPECT_EQ(withoutSource.editCollection, edits);
}

TEST(ImportedClipPreparer, ReconcilingKeepsTheUsersLaterEditsAndCarriesOnlyTheProfileOver) {
    ProjectData prepared = videoProject();
    ImportedClipPreparer::applyBaseLog(CurrentBaseLog::appleLog, prepared);
    prepared.videoDuration = 3;

    EXPECT_EQ(ImportedClipPreparer::reconcile(prepared, videoProject()).videoDuration, 3);

    ProjectData edited = prepared;
    edited.baseLog = CurrentBaseLog::regular;
    setIntensity(edited, EditOption::source, 0);
    setIntensity(edited, EditOption::exposure, 40);
    edited.videoDuration.reset();
    edited.editDate = prepared.editDate.addingSeconds(5);
    const ProjectData kept = ImportedClipPreparer::reconcile(prepared, edited);
    EXPECT_EQ(kept.baseLog, CurrentBaseLog::appleLog);
    EXPECT_EQ(sourceValue(kept), ImportedClipPreparer::kSourceValueForLog);
    EXPECT_FALSE(kept.videoDuration);
    EXPECT_EQ(EditCollection::entry(EditOption::exposure, kept.editCollection)->intensity, 40);

    ProjectData regular = videoProject();
    const ProjectData untouched = ImportedClipPreparer::reconcile(regular, edited);
    EXPECT_EQ(untouched.baseLog, CurrentBaseLog::regular);
    EXPECT_EQ(untouched.editCollection, edited.editCollection);
}

TEST(ImportedClipPreparer, APhotoProjectIsNoClipToPrepare) {
    FakeSteps fake;
    const ProjectData photo = ProjectData::make(ProjectType::image("/photos/a.jpg"));
    EXPECT_FALSE(ImportedClipPreparer::prepareVideo(photo, std::nullopt, fake.steps()));
    EXPECT_EQ(fake.previewLoads + fake.detections, 0);
}

TEST(ImportedClipPreparer, LoadsThePreviewOnlyWhenThePreviewOrDurationIsMissing) {
    FakeSteps fake;
    ProjectData complete = videoProject();
    complete.previewImage = stillOf(2, 2);
    complete.videoDuration = 4;
    auto prepared = ImportedClipPreparer::prepareVideo(complete, CurrentBaseLog::regular, fake.steps());
    ASSERT_TRUE(prepared);
    EXPECT_EQ(fake.previewLoads, 0);
    EXPECT_EQ(prepared->project.videoDuration, 4);

    ProjectData bare = videoProject();
    prepared = ImportedClipPreparer::prepareVideo(bare, CurrentBaseLog::regular, fake.steps());
    ASSERT_TRUE(prepared);
    EXPECT_EQ(fake.previewLoads, 1);
    EXPECT_EQ(prepared->project.videoDuration, 12.5);

    fake.preview.reset();
    EXPECT_FALSE(ImportedClipPreparer::prepareVideo(bare, CurrentBaseLog::regular, fake.steps()));
}

TEST(ImportedClipPreparer, DetectsTheProfileOnlyWhenNoneIsGiven) {
    FakeSteps fake;
    fake.detected = CurrentBaseLog::appleLog;
    auto detected = ImportedClipPreparer::prepareVideo(videoProject(), std::nullopt, fake.steps());
    ASSERT_TRUE(detected);
    EXPECT_EQ(detected->project.baseLog, CurrentBaseLog::appleLog);
    EXPECT_EQ(sourceValue(detected->project), ImportedClipPreparer::kSourceValueForLog);
    EXPECT_EQ(fake.detections, 1);

    const ProjectData fresh = videoProject();
    auto given = ImportedClipPreparer::prepareVideo(fresh, CurrentBaseLog::regular, fake.steps());
    ASSERT_TRUE(given);
    EXPECT_EQ(fake.detections, 1);
    EXPECT_EQ(given->project.baseLog, CurrentBaseLog::regular);
    EXPECT_EQ(given->project.editCollection, fresh.editCollection);
}

TEST(ImportedClipPreparer, KeepsThePlainThumbnailWhenTheGradedFrameDoesNotRender) {
    FakeSteps fake;
    auto graded = ImportedClipPreparer::prepareVideo(videoProject(), CurrentBaseLog::regular, fake.steps());
    ASSERT_TRUE(graded);
    EXPECT_TRUE(graded->hasGradedThumbnail);
    EXPECT_EQ(graded->project.previewImage, fake.graded);

    fake.graded = nullptr;
    auto plain = ImportedClipPreparer::prepareVideo(videoProject(), CurrentBaseLog::regular, fake.steps());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->hasGradedThumbnail);
    EXPECT_EQ(plain->project.previewImage, fake.preview->thumbnail);
}

class ImportedClipRendering : public testing::Test {
protected:
    TemporaryDirectory folder;
};

TEST_F(ImportedClipRendering, TheVideoThumbnailIsTheFrameAtTheTrimStartExactly) {
    writeClipFile(folder / "clip.mov", 90);
    ProjectData project = videoProject(folder / "clip.mov");
    const auto frameShown = [&] {
        SharedImage thumbnail = ImportedClipPreparer::renderGradedThumbnail(project);
        if (!thumbnail) return -2;
        auto coded = encodeFromWorkingSpace(*thumbnail, MediaPixelFormat::bgra8, ColorTagSet{});
        return coded ? readFrameIndex(*coded) : -3;
    };
    EXPECT_EQ(frameShown(), 0);
    project.trim = TrimRange{MediaTime::make(2, 1), MediaTime::make(3, 1)};
    EXPECT_EQ(frameShown(), 60);
}

TEST_F(ImportedClipRendering, NoThumbnailForAMissingFileOrOneWithoutVideo) {
    writeJunk(folder / "junk.mov");
    EXPECT_FALSE(ImportedClipPreparer::renderVideoThumbnail(videoProject(), folder / "missing.mov"));
    EXPECT_FALSE(ImportedClipPreparer::renderVideoThumbnail(videoProject(), folder / "junk.mov"));
}

TEST_F(ImportedClipRendering, PreparesARealClipWithAGradedThumbnail) {
    writeClipFile(folder / "clip.mov", 30);
    auto prepared = ImportedClipPreparer::prepareVideo(videoProject(folder / "clip.mov"), std::nullopt);
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(prepared->hasGradedThumbnail);
    ASSERT_TRUE(prepared->project.previewImage);
    EXPECT_EQ(prepared->project.previewImage->width, 64);
    EXPECT_NEAR(prepared->project.videoDuration.value_or(0), 1.0, 1e-6);
    // An ordinary clip matches no camera profile.
    EXPECT_EQ(prepared->project.baseLog, CurrentBaseLog::regular);
}

TEST_F(ImportedClipRendering, StillsAreGradedFromThe720PixelThumbnailInTheCroppedFrame) {
    writePhoto(folder / "photo.png", 1600, 1000);
    SharedImage source = ImportedClipPreparer::sourceThumbnail(folder / "photo.png");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->width, 720);
    EXPECT_EQ(source->height, 450);

    ProjectData project = ProjectData::make(ProjectType::image(folder / "photo.png"));
    project.crop.rect = {0, 0, 0.5, 1};
    SharedImage cropped = ImportedClipPreparer::renderGradedThumbnail(project);
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->width, 360);
    EXPECT_EQ(cropped->height, 450);
    EXPECT_FALSE(ImportedClipPreparer::renderGradedImage(project, folder / "missing.png"));
}

float largestDifference(const PixelBuffer& a, const PixelBuffer& b) {
    float largest = 0;
    for (std::size_t i = 0; i < std::min(a.rgba.size(), b.rgba.size()); ++i)
        largest = std::max(largest, std::abs(a.rgba[i] - b.rgba[i]));
    return largest;
}

TEST_F(ImportedClipRendering, MasksFollowTheCropIntoTheCroppedFrame) {
    writePhoto(folder / "photo.png", 64, 48);
    ProjectData rightHalf = ProjectData::make(ProjectType::image(folder / "photo.png"));
    rightHalf.crop.rect = {0.5, 0, 0.5, 1};
    const auto withMaskAt = [&](float centreX) {
        ProjectData project = rightHalf;
        Mask mask(MaskShape::rectangle);
        mask.setGeometry(MaskGeometry{{centreX, 0.5f}, {0.15f, 0.6f}, 0.0f, MaskShape::rectangle});
        mask.feather = 0;
        mask.adjustments.exposure = 80;
        project.masks = {mask};
        return ImportedClipPreparer::renderGradedThumbnail(project);
    };
    const SharedImage unmasked = ImportedClipPreparer::renderGradedThumbnail(rightHalf);
    const SharedImage croppedAway = withMaskAt(0.2f);
    const SharedImage kept = withMaskAt(0.75f);
    ASSERT_TRUE(unmasked && croppedAway && kept);
    EXPECT_LT(largestDifference(*croppedAway, *unmasked), 1e-3f);
    EXPECT_GT(largestDifference(*kept, *unmasked), 0.05f);
}

TEST_F(ImportedClipRendering, ALookNameThatNamesNoLoadedLookRendersTheOtherEdits) {
    writePhoto(folder / "photo.png", 64, 48);
    ProjectData plain = ProjectData::make(ProjectType::image(folder / "photo.png"));
    ProjectData brighter = plain;
    setIntensity(brighter, EditOption::exposure, 50);
    ProjectData unknownLook = brighter;
    unknownLook.filterDataName = "No Such Look";

    const SharedImage plainImage = ImportedClipPreparer::renderGradedThumbnail(plain);
    const SharedImage brighterImage = ImportedClipPreparer::renderGradedThumbnail(brighter);
    const SharedImage unknownLookImage = ImportedClipPreparer::renderGradedThumbnail(unknownLook);
    ASSERT_TRUE(plainImage && brighterImage && unknownLookImage);
    EXPECT_FALSE(ImportedClipPreparer::look(unknownLook));
    EXPECT_EQ(unknownLookImage->rgba, brighterImage->rgba);
    EXPECT_NE(brighterImage->rgba, plainImage->rgba);
}

} // namespace
} // namespace tw::test
