// A clip exported once through each of the video exports, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

struct VideoExportCase {
    const char* name;
    const char* codecChip;  // none: the standard export
    const char* codecName;  // as the media layer reads it back
};

class VideoExportJourney : public ::testing::TestWithParam<VideoExportCase> {};

TEST_P(VideoExportJourney, OnePressWritesOneMovieWithItsCodecSizeDurationAndSound) {
    const VideoExportCase& c = GetParam();
    test::TestHome home;
    test::ClipSpec recipe;
    recipe.width = 640;
    recipe.height = 360;
    recipe.frameCount = 60;
    recipe.audio = true;
    const fs::path clip = writeClipInVideos(home, recipe, "Walk.mp4");
    ASSERT_FALSE(clip.empty());

    const fs::path written = exportClipOnce(clip, c.codecChip ? QString::fromLatin1(c.codecChip) : QString());
    ASSERT_FALSE(written.empty());
    auto asset = Asset::open(written);
    ASSERT_TRUE(asset.has_value()) << written;
    const auto video = asset->tracks(MediaType::video);
    const auto audio = asset->tracks(MediaType::audio);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(audio.size(), 1u) << "the sound is carried over";
    ASSERT_FALSE(video[0].formatDescriptions.empty());
    EXPECT_EQ(video[0].formatDescriptions[0].codecName, c.codecName);
    EXPECT_NEAR(asset->duration().seconds(), 2.0, 0.1);
    // The picture keeps the clip's shape.
    EXPECT_NEAR(video[0].naturalSize.width / video[0].naturalSize.height, 640.0 / 360.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoExportJourney,
                         ::testing::Values(VideoExportCase{"standard", nullptr, "h264"},
                                           VideoExportCase{"hevc", "HEVC", "hevc"},
                                           VideoExportCase{"h264", "H.264", "h264"},
                                           VideoExportCase{"prores", "ProRes", "prores"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Back from an export the editor is whole again, though the export screen
// took its stills and its player: it shows the clip, plays it, exports it once
// more, and leaving it lists the project with its picture.
TEST(VideoEditorExportJourney, BackFromAnExportTheEditorShowsTheClipPlaysAndExportsAgain) {
    test::TestHome home;
    test::ClipSpec recipe;
    recipe.width = 640;
    recipe.height = 360;
    recipe.frameCount = 90;
    const fs::path clip = writeClipInVideos(home, recipe, "Walk.mp4");
    ASSERT_FALSE(clip.empty());

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        ASSERT_NE(driver.find(QStringLiteral("Video"), 60s), nullptr);
        if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
        ASSERT_NE(driver.find(QStringLiteral("Play"), 10s), nullptr);
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            driver.startVideoExport(QStringLiteral("HEVC"));
            ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Saved to your library")); }, 120s))
                << driver.shownNames();
            // The first export asks for a rating, over the export screen.
            if (QWidget* no = round == 1 ? driver.find(QStringLiteral("Not really"), 10s) : nullptr) {
                driver.settle(1s);
                driver.clickThroughWindow(no->mapTo(&driver.window(), no->rect().center()));
                ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Not really")); }, 5s));
            }
            driver.click(driver.find(QStringLiteral("Close")));

            QWidget* video = driver.find(QStringLiteral("Video"), 30s);
            ASSERT_NE(video, nullptr);
            EXPECT_TRUE(driver.waitUntil([&] { return meanColor(driver.grab(video)).lightness() > 30; }, 20s))
                << "the editor shows no picture after the export";
            // It plays: the picture moves, until it is paused again.
            if (QWidget* play = driver.visible(QStringLiteral("Play"))) driver.click(play);
            ASSERT_NE(driver.find(QStringLiteral("Pause"), 10s), nullptr);
            const QImage before = driver.grab(video);
            EXPECT_TRUE(driver.waitUntil([&] { return difference(before, driver.grab(video)) > 2; }, 15s))
                << "the picture stands still while playing";
            driver.click(driver.find(QStringLiteral("Pause")));
            ASSERT_NE(driver.find(QStringLiteral("Play"), 10s), nullptr);
        }
        driver.click(QStringLiteral("Back"));
        QWidget* card = nullptr;
        ASSERT_TRUE(driver.waitUntil([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->isVisible() && w->accessibleName().startsWith(QStringLiteral("Project, "))) card = w;
            return card != nullptr;
        })) << driver.shownNames();
        EXPECT_TRUE(driver.waitUntil([&] {
            return meanColor(card->grab().toImage(), QRectF(0.3, 0.3, 0.4, 0.4)).lightness() > 80;
        }, 10s)) << "the project lost its picture";
    });
    EXPECT_EQ(filesIn(clip.parent_path()).size(), 3u) << "the clip and its two exports";
}

} // namespace
} // namespace tw::journey
