#include "BatchTestSupport.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipEdits.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(BatchClipEdits, StoringAnEditedClipTellsWhetherItsCropChanged) {
    std::vector<ProjectData> projects = test::clips(2);
    ProjectData edited = projects[1];
    edited.filterDataName = "Portra";
    EXPECT_FALSE(storeEditedBatchClip(edited, projects));
    EXPECT_EQ(projects[1].filterDataName, "Portra");
    edited.crop.flipH = true;
    EXPECT_TRUE(storeEditedBatchClip(edited, projects));
    EXPECT_TRUE(storeEditedBatchClip(test::clipProject("new.mov"), projects)) << "a new entry";
    EXPECT_EQ(projects.size(), 3u);
}

TEST(BatchClipEdits, TheListKeepsAHandedBackPreviewAtListSizeOnly) {
    // The editor renders its preview at its working size; the list would hold it whole for every project edited.
    struct Case {
        int width, height, listedWidth, listedHeight;
    };
    for (const Case c : {Case{1980, 1320, 400, 267}, Case{1080, 1920, 225, 400}, Case{400, 300, 400, 300}}) {
        std::vector<ProjectData> projects = test::clips(1);
        ProjectData edited = projects[0];
        edited.previewImage = test::stillOf(c.width, c.height);
        (void)storeEditedBatchClip(edited, projects);
        (void)storeEditedBatchClip(test::clipProject("new.mov"), projects);
        ASSERT_NE(projects[0].previewImage, nullptr);
        EXPECT_EQ(projects[0].previewImage->width, c.listedWidth) << c.width;
        EXPECT_EQ(projects[0].previewImage->height, c.listedHeight) << c.width;
        if (c.width <= 400) {
            EXPECT_EQ(projects[0].previewImage, edited.previewImage) << "a small one is the same image";
        }
        EXPECT_EQ(edited.previewImage->width, c.width) << "what is stored stays whole";
    }
}

TEST(BatchClipEdits, ALeftClipIsStampedOnlyWhenItsGradeChanged) {
    ProjectData stored = test::clipProject();
    stored.previewImage = test::stillOf(4, 4);
    ProjectData left = stored;
    left.previewImage = test::stillOf(4, 4);
    left.editDate = test::kLater;

    const LeftBatchClip unchanged = takeLeftBatchClip(left, &stored, test::kLater);
    EXPECT_FALSE(unchanged.gradeChanged);
    EXPECT_EQ(unchanged.project.editDate, test::kEdited);
    EXPECT_EQ(unchanged.project.previewImage, stored.previewImage) << "the rendered thumbnail stays";

    const Date now = Date::fromSecondsSince1970(1'800'000'000);
    left.trim = TrimRange{MediaTime::make(1, 1), MediaTime::make(2, 1)};
    const LeftBatchClip changed = takeLeftBatchClip(left, &stored, now);
    EXPECT_TRUE(changed.gradeChanged);
    EXPECT_EQ(changed.project.editDate, now);

    const LeftBatchClip unknown = takeLeftBatchClip(left, nullptr, now);
    EXPECT_TRUE(unknown.gradeChanged);
    EXPECT_EQ(unknown.project.editDate, test::kLater) << "the dates stay";
}

TEST(BatchClipEdits, CompactionShrinksLargeStillsAndSparesNewerThumbnails) {
    ProjectData clip = test::clipProject();
    clip.originalImage = test::stillOf(3960, 10);
    clip.previewImage = test::stillOf(700, 10);
    const auto compacted = compactedBatchClipImages(clip);
    ASSERT_TRUE(compacted);
    EXPECT_EQ(compacted->originalImage->width, 1980);
    EXPECT_EQ(compacted->previewImage, clip.previewImage) << "small enough already";

    ProjectData photo = test::photoProject();
    photo.originalImage = test::stillOf(1440, 20);
    EXPECT_EQ(compactedBatchClipImages(photo)->originalImage->width, 720);
    photo.originalImage = test::stillOf(700, 20);
    EXPECT_FALSE(compactedBatchClipImages(photo)) << "nothing to shrink";

    std::vector<ProjectData> projects{clip};
    projects[0].previewImage = test::stillOf(8, 8); // rendered while the compaction ran
    ProjectData smaller = *compacted;
    smaller.previewImage = test::stillOf(2, 2);
    EXPECT_TRUE(applyCompactedBatchImages(clip, smaller, projects));
    EXPECT_EQ(projects[0].originalImage, compacted->originalImage);
    EXPECT_NE(projects[0].previewImage, smaller.previewImage);
    EXPECT_FALSE(applyCompactedBatchImages(test::clipProject(), smaller, projects));
}

} // namespace
} // namespace tw
