#include "Fixtures.h"
#include "TestStrings.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

const bool stringsInstalled = [] {
    test::installTestStrings({{"export.options.storage_full", "Free up %@"},
                              {"export.options.storage_warning", "Almost full"},
                              {"export.options.encoder_limit", "Limit %@ x %@"},
                              {"export.options.codec_inavailable", "No H.264"},
                              {"export.options.codec_h264_warning", "H.264 is 8-bit"},
                              {"export.options.resolution_original", "Original"}});
    return true;
}();

TEST(ExportOptionState, StartsFromTheStoredTabAndTheBestListedQuality) {
    struct Case {
        std::optional<std::string> storedTab;
        std::vector<VideoQuality> qualities;
        ExportOptionsTab tab;
        VideoQuality quality;
    };
    const Case cases[] = {
        {std::nullopt, {VideoQuality::p720, VideoQuality::p1080}, ExportOptionsTab::standard, VideoQuality::p1080},
        {"pro", {VideoQuality::p540, VideoQuality::original}, ExportOptionsTab::pro, VideoQuality::original},
        {"Pro", {}, ExportOptionsTab::standard, VideoQuality::p540},
        {"standard", {VideoQuality::p540}, ExportOptionsTab::standard, VideoQuality::p540},
    };
    for (const auto& c : cases) {
        test::OptionFixture f;
        if (c.storedTab) {
            ASSERT_TRUE(f.defaults.setString("preferredExportTab", *c.storedTab));
        }
        const auto state = f.makeState(std::nullopt, c.qualities);
        EXPECT_EQ(state.tab(), c.tab) << c.storedTab.value_or("(none)");
        EXPECT_EQ(state.selectedQuality(), c.quality);
        EXPECT_EQ(state.settings(), ExportOptionState::kInitialSettings);
        EXPECT_EQ(state.availableResolutionsPro(), std::vector{VideoQuality::original});
    }
}

TEST(ExportOptionState, StoredCodecReadsOnlyItsExactRawValue) {
    test::OptionFixture f;
    const auto state = f.makeState();
    EXPECT_EQ(state.preferredCodec.wrappedValue(), ProExportCodec::hevc);
    ASSERT_TRUE(f.defaults.setString("preferredExportCodec", "ProRes"));
    EXPECT_EQ(state.preferredCodec.wrappedValue(), ProExportCodec::hevc);
    ASSERT_TRUE(f.defaults.setString("preferredExportCodec", "proRes"));
    EXPECT_EQ(state.preferredCodec.wrappedValue(), ProExportCodec::proRes);
    ASSERT_TRUE(f.defaults.setInteger("preferredExportCodec", 2));
    EXPECT_EQ(state.preferredCodec.wrappedValue(), ProExportCodec::hevc);
}

TEST(ExportOptionState, WithoutAProbedClipOnlyHEVCAndNoFigures) {
    test::OptionFixture f;
    auto state = f.makeState();
    state.set(ExportOptionState::freeDiskSpaceKey, std::int64_t{1});
    EXPECT_EQ(state.availableCodecs(), std::vector{ProExportCodec::hevc});
    EXPECT_EQ(state.codecNote(), std::nullopt);
    EXPECT_EQ(state.estimatedOutputBytes(), std::nullopt);
    EXPECT_EQ(state.storageNote(), std::nullopt);
    // Original prices the 4K default area; its pixel rate is beyond the cap.
    EXPECT_EQ(state.suggestedBitrate(), 60'000'000);
    EXPECT_EQ(state.bitrateRange(), (BitrateRange{9'953'280, 200'000'000}));
}

TEST(ExportOptionState, CodecNoteNamesTheFirstLimitThatApplies) {
    struct Case {
        const char* name;
        ProExportSource source;
        ProExportSettings settings;
        std::optional<std::string> note;
    };
    const auto source = [](double w, double h, double fps, bool hdr) {
        return ProExportSource{.naturalSize = {w, h}, .fps = fps, .duration = 1, .isHDR = hdr};
    };
    const Case cases[] = {
        {"H.264 original is held to its encoder's size", source(8000, 4000, 30, false),
         {ProExportCodec::h264, VideoQuality::original, 30, 1, false, false}, "Limit 4096 x 2048"},
        {"HEVC reaches the original, H.264 does not", source(8000, 4000, 30, false),
         {ProExportCodec::hevc, VideoQuality::original, 30, 1, false, false}, "No H.264"},
        {"4K at 60 is beyond H.264", source(3840, 2160, 60, false),
         {ProExportCodec::hevc, VideoQuality::p4K, 60, 1, false, false}, "No H.264"},
        {"HDR through H.264", source(1920, 1080, 30, true),
         {ProExportCodec::h264, VideoQuality::p1080, 30, 1, false, false}, "H.264 is 8-bit"},
        {"SDR HEVC", source(1920, 1080, 30, false),
         {ProExportCodec::hevc, VideoQuality::p1080, 30, 1, false, false}, std::nullopt},
    };
    for (const auto& c : cases) {
        test::OptionFixture f;
        auto state = f.makeState();
        state.set(ExportOptionState::exportSourceKey, c.source);
        state.set(ExportOptionState::settingsKey, c.settings);
        EXPECT_EQ(state.codecNote(), c.note) << c.name;
    }
}

TEST(ExportOptionState, EstimateFollowsTheTabAndTheStorageNoteItsVerdict) {
    test::OptionFixture f;
    auto state = f.makeState();
    state.set(ExportOptionState::exportSourceKey, test::hdSource());
    // Standard: the p1080 preset writes H.264, 1.6 x 16 Mbit/s, plus the assumed 256 kbit/s of audio, for 10 s.
    EXPECT_EQ(state.estimatedOutputBytes(), 32'320'000);

    state.set(ExportOptionState::tabKey, ExportOptionsTab::pro);
    state.set(ExportOptionState::settingsKey, {ProExportCodec::hevc, VideoQuality::p1080, 30, 80'000'000, false, false});
    state.set(ExportOptionState::exportSourceKey, ProExportSource{.naturalSize = {1920, 1080}, .fps = 30, .duration = 100});
    ASSERT_EQ(state.estimatedOutputBytes(), 1'000'000'000);

    const std::pair<std::optional<std::int64_t>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt},
        {2'000'000'000, std::nullopt},
        {1'350'000'000, std::nullopt},
        {1'100'000'000, "Almost full"},
        {1'000'000'000, "Almost full"},
        {900'000'000, "Free up 450 MB"},
    };
    for (const auto& [free, note] : cases) {
        state.set(ExportOptionState::freeDiskSpaceKey, free);
        EXPECT_EQ(state.storageNote(), note) << free.value_or(-1);
    }
}

TEST(ExportOptionState, LabelsEveryProResolution) {
    test::OptionFixture f;
    auto state = f.makeState();
    state.set(ExportOptionState::availableResolutionsProKey,
              std::vector<VideoQuality>(allVideoQualities.begin(), allVideoQualities.end()));
    EXPECT_EQ(state.proResolutionLabels(),
              (std::vector<std::string>{"540P", "720P", "1080P", "1440P", "4K", "Original"}));
}

} // namespace
} // namespace tw
