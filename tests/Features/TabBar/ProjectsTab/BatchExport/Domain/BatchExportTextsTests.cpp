#include "Fixtures.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportTexts.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace texts = batch_export_texts;
using State = BatchExportState;
using Status = BatchExportClip::Status;

State batch(int count, bool video, BatchExportEncoders encoders = test::testEncoders()) {
    std::vector<ProjectData> projects;
    for (int i = 0; i < count; ++i) projects.push_back(video ? test::videoProject() : test::photoProject());
    State state("Texts", projects, std::move(encoders));
    if (video)
        state.modify(State::clipsKey, [](State::Clips& clips) {
            for (auto& clip : clips) {
                clip.source = test::hdSource();
                clip.isProbed = true;
            }
        });
    return state;
}

TEST(BatchExportTexts, SubjectWordsNameOneItemAllItemsOrAList) {
    const State photos = batch(1, false);
    const std::vector<std::int64_t> one{1};
    EXPECT_EQ(texts::subjectText(photos, one), formatLocalized(localized("batch.export.photo_number"), {"1"}));
    const State clips = batch(10, true);
    const std::vector<std::int64_t> some{2, 5, 7};
    const std::string list = "2, 5 " + localized("batch.export.list_and") + " 7";
    EXPECT_EQ(texts::subjectText(clips, some), formatLocalized(localized("batch.export.subject_clips"), {list}));
    const std::vector<std::int64_t> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(texts::subjectText(clips, all), localized("batch.export.subject_all_clips"));
}

TEST(BatchExportTexts, TheCodecNoteNamesFallbacksAndIsAbsentOnTheStandardTab) {
    State state = batch(2, true, test::testEncoders({.supportsProRes = false}));
    state.set(State::codecKey, ProExportCodec::proRes);
    EXPECT_EQ(texts::codecNoteText(state), std::nullopt);
    state.set(State::tabKey, ExportOptionsTab::pro);
    const auto note = texts::codecNoteText(state);
    EXPECT_EQ(note, formatLocalized(localized("batch.export.pro_note_many"),
                                    {localized("batch.export.subject_all_clips"), "HEVC", "ProRes"}));

    State deep = batch(1, true);
    deep.set(State::tabKey, ExportOptionsTab::pro);
    deep.set(State::codecKey, ProExportCodec::h264);
    deep.set(State::capKey, VideoQuality::p1080);
    EXPECT_EQ(texts::codecNoteText(deep), std::nullopt);
    deep.modify(State::clipsKey, [](State::Clips& c) { c.atIndex(0).source->isHDR = true; });
    EXPECT_EQ(texts::codecNoteText(deep), localized("export.options.codec_h264_warning"));
}

TEST(BatchExportTexts, TypicalBitrateAndOverallProgress) {
    State state = batch(3, true);
    EXPECT_EQ(texts::typicalBitrate(state), std::nullopt);
    state.set(State::tabKey, ExportOptionsTab::pro);
    const auto typical = texts::typicalBitrate(state);
    ASSERT_TRUE(typical);
    EXPECT_FALSE(typical->differs);
    EXPECT_EQ((texts::TypicalBitrate{12'345'678, false}.text()), "12.3 Mbps");

    // Ten-second clips: one done, one half exported, one waiting.
    state.modify(State::clipsKey, [](State::Clips& c) {
        c.atIndex(0).status = Status::done();
        c.atIndex(1).status = Status::exporting(0.5);
    });
    EXPECT_DOUBLE_EQ(texts::overallFraction(state), 15.0 / 30.0);
    state.modify(State::clipsKey, [](State::Clips& c) { for (auto& clip : c) clip.isIncluded = false; });
    EXPECT_EQ(texts::overallFraction(state), 0);
    EXPECT_EQ(texts::typicalBitrate(state), std::nullopt);
}

} // namespace
} // namespace tw
