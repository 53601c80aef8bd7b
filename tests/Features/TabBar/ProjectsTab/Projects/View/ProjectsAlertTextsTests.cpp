/*
 * Checks the wording of the projects screen's alerts: iCloud downloads, import failures, batch
 * sync, ungrouping and deletion. The functions take plain values and return strings, and many
 * accept an empty optional, because an alert can still be asking for its text after the state
 * behind it is gone. Expected strings are built with fill() and localized() from the same keys, so
 * the tests pin which phrase is chosen and which arguments go in, not the translated words.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertTexts.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/Formatters.h"
#include "UI/Core/LocalizedFormat.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace texts = ProjectsAlertTexts;

// Looks the key up and fills its placeholders in the order given, so swapped arguments would show
// up as a different string.
std::string fill(std::string_view key, std::initializer_list<std::string_view> arguments) {
    return formatLocalized(localized(key), arguments);
}

// An empty size means the size is not known, which the texts treat differently from a size of
// zero.
PendingOriginalVideoImport original(std::optional<std::int64_t> size, bool cellular = false) {
    PendingOriginalVideoImport pending;
    pending.fileSize = size;
    pending.isCellular = cellular;
    return pending;
}

TEST(ProjectsAlertTexts, ICloudOriginalAddsTheCellularNoteBySize) {
    const std::string unknownSize =
        fill("projects.icloud_original.message", {localized("projects.import_loader.unknown_size")});
    const auto sized = [](std::int64_t bytes) {
        return fill("projects.icloud_original.message", {formattedByteCount(bytes)});
    };
    const std::string shortNote = localized("projects.icloud_original.cellular");
    const std::string largeNote = localized("projects.icloud_original.cellular_large");

    EXPECT_EQ(texts::iCloudOriginalMessage(std::nullopt), "");
    // An unknown size gets the short cellular note, since it can't be said to be over the limit.
    EXPECT_EQ(texts::iCloudOriginalMessage(original(std::nullopt, true)), unknownSize + " " + shortNote);
    // The two sides of the limit: 300 * 1024 * 1024 = 314,572,800 bytes still gets the short note,
    // and one byte more gets the large one.
    EXPECT_EQ(texts::iCloudOriginalMessage(original(314'572'800, true)), sized(314'572'800) + " " + shortNote);
    EXPECT_EQ(texts::iCloudOriginalMessage(original(314'572'801, true)), sized(314'572'801) + " " + largeNote);
    // The same large size off cellular adds no note at all.
    EXPECT_EQ(texts::iCloudOriginalMessage(original(314'572'801, false)), sized(314'572'801));
}

TEST(ProjectsAlertTexts, ICloudBatchTitleDropsTheSizeWhenOneIsUnknown) {
    const auto batch = [](std::vector<PendingOriginalVideoImport> imports, bool cellular = false) {
        return std::optional<PendingICloudBatchImport>(PendingICloudBatchImport{std::move(imports), cellular});
    };
    EXPECT_EQ(texts::iCloudBatchTitle(std::nullopt), "");
    EXPECT_EQ(texts::iCloudBatchTitle(batch({original(std::nullopt)})), localized("projects.icloud_batch.title_one"));
    // One unknown size among two drops the size from the title, since a sum of the known ones
    // would be too low. The count stays.
    EXPECT_EQ(texts::iCloudBatchTitle(batch({original(2048), original(std::nullopt)})),
              fill("projects.icloud_batch.title_multiple", {"2"}));
    EXPECT_EQ(texts::iCloudBatchTitle(batch({original(2048)})),
              fill("projects.icloud_batch.title_one_size", {formattedByteCount(2048)}));
    // The sizes are summed before formatting: 2048 + 1024 + 1024 = 4096.
    EXPECT_EQ(texts::iCloudBatchTitle(batch({original(2048), original(1024), original(1024)})),
              fill("projects.icloud_batch.title_multiple_size", {"3", formattedByteCount(4096)}));
    // An empty list has a known total of zero, unlike a list with an unknown size in it.
    EXPECT_EQ(texts::totalOriginalSize({}), 0);

    EXPECT_EQ(texts::iCloudBatchMessage(std::nullopt), localized("projects.icloud_batch.message"));
    EXPECT_EQ(texts::iCloudBatchMessage(batch({}, true)), localized("projects.icloud_batch.message_cellular"));
}

TEST(ProjectsAlertTexts, ImportSummaryCountsEveryFailureAndNamesTheLimits) {
    // No failures at all and a single failure share the plain title; a number appears from two
    // upwards.
    EXPECT_EQ(texts::importSummaryTitle(std::nullopt), localized("projects.import_failed.title"));
    EXPECT_EQ(texts::importSummaryTitle(ImportFailures{}), localized("projects.import_failed.title"));
    EXPECT_EQ(texts::importSummaryTitle(ImportFailures{.outOfSpace = 1}), localized("projects.import_failed.title"));
    // Named files and skipped counts add up: 1 unsupported + 2 skipped photos = 3.
    EXPECT_EQ(texts::importSummaryTitle(ImportFailures{.unsupported = {"a.mov"}, .skippedPhotos = 2}),
              fill("projects.import_failed.title_multiple", {"3"}));
    EXPECT_EQ(texts::importSummaryMessage(ImportFailures{}), "");

    // Designated initializers must follow the order in which the struct declares its fields, so a
    // new field goes in at its declared place.
    const ImportFailures all{.unsupported = {"a.mov"},
                             .other = {"b.jpg", "c.jpg"},
                             .noSpace = {"d.mov"},
                             .skippedVideos = 3,
                             .skippedPhotos = 1,
                             .outOfSpace = 4,
                             .damaged = {"e.mov"},
                             .cannotWrite = {"f.jpg"},
                             .unreadable = {"Holiday"},
                             .noSpaceBytes = 2'500'000};
    // In field order 1 + 2 + 1 + 3 + 1 + 4 + 1 + 1 + 1 = 15. noSpaceBytes is an amount of storage
    // and not a failure, so it is not counted.
    EXPECT_EQ(texts::importSummaryTitle(all), fill("projects.import_failed.title_multiple", {"15"}));
    // Each cause in its own words; a lack of space says how much was needed when that is known.
    const std::string expected =
        fill("projects.import_failed.unsupported", {"\u201Ca.mov\u201D"}) + "\n\n" +
        fill("projects.import_failed.other", {texts::quotedNameList({"b.jpg", "c.jpg"})}) + "\n\n" +
        fill("projects.import_failed.damaged", {"\u201Ce.mov\u201D"}) + "\n\n" +
        fill("projects.import_failed.unreadable", {"\u201CHoliday\u201D"}) + "\n\n" +
        fill("projects.import_failed.no_space_size", {"\u201Cd.mov\u201D", formattedByteCount(2'500'000)}) + "\n\n" +
        fill("projects.import_failed.cannot_write", {"\u201Cf.jpg\u201D"}) + "\n\n" +
        fill("projects.import_failed.skipped_videos", {"20"}) + "\n\n" +
        fill("projects.import_failed.skipped_photos", {"100"}) + "\n\n" +
        fill("projects.import_failed.out_of_space_multiple", {"4"});
    // The paragraphs have a fixed order that differs from the struct's. The skipped ones state the
    // limits, 20 videos and 100 photos, and not the 3 and 1 that were skipped, while the
    // out-of-space one does give its count of 4.
    EXPECT_EQ(texts::importSummaryMessage(all), expected);
    EXPECT_EQ(texts::importSummaryMessage(ImportFailures{.outOfSpace = 1}),
              localized("projects.import_failed.out_of_space_one"));
    // Without a byte count the sentence about space leaves the amount out and does not show zero.
    EXPECT_EQ(texts::importSummaryMessage(ImportFailures{.noSpace = {"d.mov"}}),
              fill("projects.import_failed.no_space", {"\u201Cd.mov\u201D"}));
}

TEST(ProjectsAlertTexts, NameListsQuoteEachNameAndJoinAsAList) {
    // The joining word is localized, so the expected lists are put together around it.
    const std::string conjunction = localized("common.list.and");
    EXPECT_EQ(texts::quotedNameList({}), "");
    EXPECT_EQ(texts::quotedNameList({"a.mov"}), "\u201Ca.mov\u201D");
    // Two names are joined by the word alone; from three on there are commas, including one before
    // the word.
    EXPECT_EQ(texts::quotedNameList({"a.mov", "b.mov"}), "\u201Ca.mov\u201D " + conjunction + " \u201Cb.mov\u201D");
    EXPECT_EQ(texts::quotedNameList({"a", "b", "c"}),
              "\u201Ca\u201D, \u201Cb\u201D, " + conjunction + " \u201Cc\u201D");
}

TEST(ProjectsAlertTexts, BatchQuestionsFollowTheMediaKind) {
    const ProjectData photo = ProjectData::make(ProjectType::image("a.jpg"));
    const ProjectData clip = ProjectData::make(ProjectType::video("b.mov"));
    // The project in the confirmation decides between photo and clip wording, and the last value
    // is the number shown.
    const BatchSyncConfirmation photos{UUID::random(), photo, 3};
    EXPECT_EQ(texts::batchSyncTitle(photos), fill("projects.batch_sync.title_photos", {"3"}));
    EXPECT_EQ(texts::batchSyncMessage(photos), localized("projects.batch_sync.message_photos"));
    EXPECT_EQ(texts::batchSyncTitle(BatchSyncConfirmation{UUID::random(), clip, 2}),
              fill("projects.batch_sync.title", {"2"}));
    // While the alert closes after the feature cleared it.
    EXPECT_EQ(texts::batchSyncTitle(std::nullopt), fill("projects.batch_sync.title", {"0"}));
    EXPECT_EQ(texts::batchSyncMessage(std::nullopt), localized("projects.batch_sync.message"));

    const BatchGroup photoBatch{.id = UUID::random(), .memberIDs = {photo.id}};
    const BatchGroup clipBatch{.id = UUID::random(), .memberIDs = {clip.id}};
    // This batch names a member that is not in the project list, and the next one has no members,
    // so neither has a project to tell its kind.
    const BatchGroup missing{.id = UUID::random(), .memberIDs = {UUID::random()}};
    const BatchGroup empty{.id = UUID::random()};
    const std::vector<BatchGroup> batches{photoBatch, clipBatch, missing, empty};
    const std::vector<ProjectData> projects{photo, clip};
    const std::string photosText = localized("projects.batch_ungroup.message_photos");
    const std::string clipsText = localized("projects.batch_ungroup.message_clips");
    EXPECT_EQ(texts::ungroupMessage(batches, projects, photoBatch.id), photosText);
    // Photo wording needs a batch that is found and a member that is found to be a photo. Clips, a
    // missing member, an empty batch and an unknown batch id all end up with the clip wording.
    for (const auto& id : {clipBatch.id, missing.id, empty.id, UUID::random()})
        EXPECT_EQ(texts::ungroupMessage(batches, projects, id), clipsText);
    EXPECT_EQ(texts::ungroupMessage(batches, projects, std::nullopt), clipsText);
}

TEST(ProjectsAlertTexts, BatchDeleteUsesSingularOnlyForOne) {
    // The second argument picks the wording: true for clips, false for photos.
    EXPECT_EQ(texts::batchDeleteTitle(1, true), localized("projects.batch_delete.title_clip"));
    EXPECT_EQ(texts::batchDeleteMessage(1, true), localized("projects.batch_delete.message_clip"));
    EXPECT_EQ(texts::batchDeleteTitle(1, false), localized("projects.batch_delete.title_photo"));
    EXPECT_EQ(texts::batchDeleteMessage(1, false), localized("projects.batch_delete.message_photo"));
    // Zero takes the plural, so the singular test has to be for exactly one and not for fewer than
    // two.
    EXPECT_EQ(texts::batchDeleteTitle(0, true), fill("projects.batch_delete.title_clips", {"0"}));
    // The messages carry no number, so singular and plural differ just in the key that is looked
    // up.
    EXPECT_EQ(texts::batchDeleteMessage(0, true), localized("projects.batch_delete.message_clips"));
    EXPECT_EQ(texts::batchDeleteTitle(5, false), fill("projects.batch_delete.title_photos", {"5"}));
    EXPECT_EQ(texts::batchDeleteMessage(5, false), localized("projects.batch_delete.message_photos"));
    EXPECT_EQ(texts::deleteSelectedTitle(4), fill("projects.delete_selected.title", {"4"}));
    // Written out in full to show the singular noun, so this line expects the English strings to
    // be active, unlike the lookups above.
    EXPECT_EQ(texts::deleteSelectedTitle(1), "Delete 1 selected item?");
}

} // namespace
} // namespace tw
