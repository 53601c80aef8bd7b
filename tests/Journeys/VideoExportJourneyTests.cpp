// A clip exported once through each of the video exports, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Features/TabBar/ProjectsTab/Export/View/ExportPictureView.h"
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

// A clip blue for its first 100 frames and red after: a trim that starts in
// the red part is told from the clip's frame 0 by colour alone.
test::ClipSpec blueThenRedClip() {
    test::ClipSpec recipe;
    recipe.width = 640;
    recipe.height = 360;
    recipe.frameCount = 240;
    recipe.frames = [](int index) {
        MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::bgra8, 640, 360);
        const bool early = index < 100;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) {
                std::uint8_t* pixel = frame.row(0, y) + x * 4;
                pixel[0] = early ? 230 : 20;
                pixel[1] = 20;
                pixel[2] = early ? 20 : 230;
                pixel[3] = 255;
            }
        return frame;
    };
    return recipe;
}

// The export screen's picture of a trimmed clip is the trim's first frame,
// for the first export and for the next one, made once the editor is back.
TEST(VideoEditorExportJourney, TheExportPictureOfATrimmedClipIsTheTrimsFirstFrame) {
    test::TestHome home;
    const fs::path clip = writeClipInVideos(home, blueThenRedClip(), "Walk.mp4");
    ASSERT_FALSE(clip.empty());
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        ASSERT_NE(driver.find(QStringLiteral("Video"), 60s), nullptr);
        if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
        QWidget* modes = driver.find(QStringLiteral("Editing mode"));
        driver.click(modes, QPoint(modes->width() / 2, modes->height() / 2));
        driver.click(driver.find(QStringLiteral("Trim")));
        QWidget* bar = driver.find(QStringLiteral("Trim bar"));
        ASSERT_NE(bar, nullptr) << driver.shownNames();
        driver.settle(500ms);
        // The start handle dragged to 60 % of the clip, well into the red frames.
        const int slack = (bar->width() - bar->parentWidget()->width()) / 2;
        const int y = bar->height() / 2;
        driver.drag(bar, QPoint(slack + 6, y), QPoint(bar->width() * 3 / 5, y), 12);
        driver.settle(1s);
        driver.click(driver.find(QStringLiteral("Done")));
        driver.settle(2s);
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            driver.startVideoExport();
            ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Saved to your library")); }, 120s))
                << driver.shownNames();
            ExportPictureView* picture = nullptr;
            for (QWidget* widget : driver.window().findChildren<QWidget*>())
                if (auto* view = dynamic_cast<ExportPictureView*>(widget); view && view->isVisible()) picture = view;
            ASSERT_NE(picture, nullptr);
            // The top left corner: the rating prompt of a first export lies over the middle.
            const QColor shown = meanColor(driver.grab(picture), QRectF(0.05, 0.05, 0.2, 0.2));
            EXPECT_GT(shown.red(), shown.blue() + 40) << "the picture is " << shown.name().toStdString();
            if (QWidget* no = round == 1 ? driver.find(QStringLiteral("Not really"), 10s) : nullptr) {
                driver.settle(1s);
                driver.clickThroughWindow(no->mapTo(&driver.window(), no->rect().center()));
                ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Not really")); }, 5s));
            }
            driver.click(driver.find(QStringLiteral("Close")));
            ASSERT_NE(driver.find(QStringLiteral("Video"), 30s), nullptr);
            driver.settle(2s);
        }
    });
}

} // namespace
} // namespace tw::journey
