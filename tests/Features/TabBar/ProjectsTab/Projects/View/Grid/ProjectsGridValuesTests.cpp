/*
 * Tests the plain functions that turn projects, batches and a selection into what a card draws:
 * badge text, corner symbol, cover and caption. No widget or store is involved; a test builds
 * values with the fixtures, calls projectCardLook, batchCardLook or one of their helpers, and
 * compares the fields. Expected phrases are mostly looked up through the same localizer as the
 * code, so they follow the active language.
 */
#include "GridFixtures.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardLook.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::batchOf;
using test::clip;
using test::photo;
using test::trimmed;

TEST(ProjectsGridValues, DurationBadgeFollowsTheTrimAndRoundsUp) {
    struct Case {
        const char* name;
        ProjectData project;
        std::optional<std::string> badge;
    };
    // The badge shows the shorter of trim and clip, rounded up: 5 to 15 gives 10 seconds, 0 to 90
    // on a 75-second clip stays at 75, and 74.2 becomes 75, shown as 01:15.
    const std::vector<Case> cases{
        {"whole clip", clip(75), "01:15"},
        {"trimmed to ten seconds", clip(75, trimmed(5, 15)), "00:10"},
        {"trim longer than the clip keeps the clip's length", clip(75, trimmed(0, 90)), "01:15"},
        {"a fraction rounds up to the next second", clip(74.2), "01:15"},
        {"a photo has none", photo(), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto look = projectCardLook(c.project, {});
        EXPECT_EQ(look.durationText, c.badge) << c.name;
    }
}

TEST(ProjectsGridValues, CornerShowsTheVideoSymbolOrTheSelectionMark) {
    const auto video = clip(3);
    const auto still = photo();
    EXPECT_EQ(projectCardLook(video, {}).corner, GridCardLook::Corner::videoSymbol);
    EXPECT_EQ(projectCardLook(still, {}).corner, GridCardLook::Corner::none);

    // Only the video is selected, but selection mode replaces the corner on both cards; the still
    // shows an empty mark.
    const GridSelection selecting{true, {video.id}};
    const auto marked = projectCardLook(video, selecting);
    EXPECT_EQ(marked.corner, GridCardLook::Corner::selectionMark);
    EXPECT_TRUE(marked.markSelected);
    EXPECT_TRUE(marked.isMarked);
    const auto unmarked = projectCardLook(still, selecting);
    EXPECT_EQ(unmarked.corner, GridCardLook::Corner::selectionMark);
    EXPECT_FALSE(unmarked.markSelected);
    EXPECT_FALSE(unmarked.isMarked);

    // A selected id outside selection mode draws no tint and no mark.
    const auto leftOver = projectCardLook(video, GridSelection{false, {video.id}});
    EXPECT_FALSE(leftOver.isMarked);
    EXPECT_EQ(leftOver.corner, GridCardLook::Corner::videoSymbol);
}

TEST(ProjectsGridValues, BatchCoverFallsBackToTheFirstIdThenTheFirstMember) {
    auto first = photo();
    auto second = photo();
    first.previewImage = test::still(1, 0, 0);
    second.previewImage = test::still(0, 1, 0);
    auto batch = batchOf({first, second});

    batch.group.coverID = second.id;
    // Compared by address: the result points into the members passed in, so it is good only as
    // long as that vector is left alone.
    EXPECT_EQ(batchCover(batch.group, batch.members), &batch.members[1]);
    EXPECT_EQ(batchCardLook(batch, {}).preview, second.previewImage);

    batch.group.coverID = UUID::random();  // not among the ids: the first id wins
    EXPECT_EQ(batchCover(batch.group, batch.members), &batch.members[0]);

    // The first id names a member that has gone: the first member still shows.
    batch.group.memberIDs.insert(batch.group.memberIDs.begin(), UUID::random());
    // With no cover id the first id is tried next, and it now matches no member.
    batch.group.coverID.reset();
    EXPECT_EQ(batchCover(batch.group, batch.members), &batch.members[0]);

    // With no members there is nothing to point at, so callers must be ready for null.
    EXPECT_EQ(batchCover(batch.group, {}), nullptr);
    EXPECT_EQ(batchCardLook(ProjectsGridItem::batch{batch.group, {}}, {}).preview, nullptr);
}

TEST(ProjectsGridValues, BatchIsSelectedOnlyWhenEveryMemberIs) {
    const auto a = clip(1), b = clip(2), c = clip(3);
    const auto batch = batchOf({a, b, c});
    EXPECT_FALSE(isBatchSelected(batch.members, {a.id, b.id}));
    EXPECT_TRUE(isBatchSelected(batch.members, {a.id, b.id, c.id}));
    // An all-of check over an empty list would come out true, so the empty batch needs a case of
    // its own.
    EXPECT_FALSE(isBatchSelected({}, {a.id})) << "an empty batch is never selected";

    // Two of three selected: the corner still changes to the mark, because that depends on the
    // mode, but it stays unfilled.
    const auto look = batchCardLook(batch, GridSelection{true, {a.id, b.id}});
    EXPECT_EQ(look.corner, GridCardLook::Corner::selectionMark);
    EXPECT_FALSE(look.markSelected);
    EXPECT_FALSE(look.isMarked);
}

TEST(ProjectsGridValues, BatchTotalNeedsADurationForEveryMember) {
    // The trim counts here too: 60 + 5 = 65 seconds, shown as 01:05.
    EXPECT_EQ(batchCardLook(batchOf({clip(60), clip(15, trimmed(0, 5))}), {}).durationText, "01:05");
    // One member without a duration drops the whole badge, so a total that is too short is never
    // shown.
    EXPECT_EQ(batchCardLook(batchOf({clip(60), clip(std::nullopt)}), {}).durationText, std::nullopt);
    EXPECT_EQ(batchCardLook(batchOf({photo(), clip(10)}), {}).durationText, std::nullopt);
    // Nothing to add up gives no value, which is different from a total of zero.
    EXPECT_EQ(totalDuration({}), std::nullopt);
    // Photos are left out here and the order of the clips is kept.
    EXPECT_EQ(clipDurations({clip(4), photo(), clip(2)}), (std::vector<double>{4, 2}));
}

TEST(ProjectsGridValues, BatchKindAndCountComeFromTheFirstMember) {
    const auto count = [](const char* key, const char* n) { return formatLocalized(localized(key), {n}); };
    // The first member decides for a mixed batch, so swapping the two changes the kind.
    EXPECT_EQ(batchMediaKind({photo(), clip(1)}), BatchMediaKind::photos);
    EXPECT_EQ(batchMediaKind({clip(1), photo()}), BatchMediaKind::clips);
    EXPECT_EQ(batchMediaKind({}), BatchMediaKind::clips);

    // Zero takes the plural phrase, and an empty batch counts as clips.
    EXPECT_EQ(batchCountText({}), count("projects.batch.count_clips", "0"));
    EXPECT_EQ(batchCountText({clip(1)}), localized("projects.batch.count_clip"));
    EXPECT_EQ(batchCountText({clip(1), clip(2)}), count("projects.batch.count_clips", "2"));
    EXPECT_EQ(batchCountText({photo()}), localized("projects.batch.count_photo"));
    EXPECT_EQ(batchCountText({photo(), photo(), photo()}), count("projects.batch.count_photos", "3"));

    const auto batch = batchOf({photo(), photo()}, "Trip");
    EXPECT_EQ(batchCaptionAccessibleText(batch.group, batch.members),
              "Trip, " + count("projects.batch.count_photos", "2"));
    // Outside selection mode a batch shows its stack badge, with the member count both as a number
    // and as spoken text.
    const auto badge = batchCardLook(batch, {});
    EXPECT_EQ(badge.corner, GridCardLook::Corner::stackBadge);
    EXPECT_EQ(badge.stackCount, 2u);
    EXPECT_EQ(badge.stackAccessibleText, count("projects.batch.accessibility_label", "2"));
}

TEST(ProjectsGridValues, CaptionShowsDayMonthAndSizeOrNA) {
    EXPECT_EQ(captionSizeText(std::nullopt), "N/A");
    EXPECT_EQ(captionSizeText(1536), "1.5 kB");
    // The day can depend on the time zone, so just the shape is checked: five characters with a
    // dot in the middle, two on either side.
    const std::string date = captionDateText(Date::fromSecondsSince1970(1'700'000'000));
    ASSERT_EQ(date.size(), 5u);
    EXPECT_EQ(date[2], '.');
}

} // namespace
} // namespace tw
