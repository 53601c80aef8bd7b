// Clips filmed upright (stored turned, with a rotation tag) exported through each video export, alone and as a batch.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/ClipFactory.h"
#include "Platform/Media/MediaPixelConversion.h"
#include "Platform/Media/MediaReader.h"
#include "Support/TestHome.h"

#include <QImage>
#include <QTransform>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// Stored landscape, shown portrait: a quarter turn clockwise, as a phone held
// upright records. The red square painted in the stored picture's top left
// corner shows at the top right of the upright one.
test::ClipSpec uprightClip() {
    test::ClipSpec recipe;
    recipe.width = 320;
    recipe.height = 180;
    recipe.frameCount = 30;
    recipe.transform = AffineTransform{0, 1, -1, 0, 180, 0};
    recipe.frames = [](int) { return test::cornerMarkedFrame(320, 180); };
    return recipe;
}

// The first frame of a movie as a player shows it: decoded, then turned by
// the track's rotation tag.
QImage shownFirstFrame(const Asset& asset, const AssetTrack& track) {
    auto reader = MediaReader::make(asset);
    if (!reader) return {};
    auto output = (*reader)->addVideoOutput(track.trackID, {});
    if (!output || !(*reader)->startReading()) return {};
    const auto frame = (*output)->copyNextFrame();
    if (!frame) return {};
    const auto bgra = convertPixelBuffer(frame->pixels, MediaPixelFormat::bgra8);
    if (!bgra) return {};
    QImage stored(bgra->width, bgra->height, QImage::Format_RGB32);
    for (int y = 0; y < bgra->height; ++y)
        std::copy_n(bgra->row(0, y), bgra->width * 4, stored.scanLine(y));
    const AffineTransform& tag = track.preferredTransform;
    if (tag.isIdentity()) return stored;
    return stored.transformed(QTransform(tag.a, tag.b, tag.c, tag.d, tag.tx, tag.ty));
}

bool isRed(QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }

// An export plays upright at its true shape in one of two ways: its pixels
// were turned and no tag is left, or the tag was kept over untouched pixels.
// Both at once would play it turned twice. Either way the picture shown has
// the red square at its top right, and only there.
void expectUpright(const fs::path& movie) {
    auto asset = Asset::open(movie);
    ASSERT_TRUE(asset.has_value()) << movie;
    const auto video = asset->tracks(MediaType::video);
    ASSERT_EQ(video.size(), 1u);
    const MediaSize stored = video[0].naturalSize;
    const AffineTransform& tag = video[0].preferredTransform;
    const bool quarterTurn = std::abs(tag.a) < 1e-6 && std::abs(tag.d) < 1e-6 && std::abs(std::abs(tag.b) - 1) < 1e-6;
    if (tag.isIdentity()) {
        EXPECT_NEAR(stored.width / stored.height, 180.0 / 320.0, 0.02) << movie << ": turned pixels are portrait";
    } else {
        EXPECT_TRUE(quarterTurn) << movie << ": a tag other than the clip's quarter turn";
        EXPECT_NEAR(stored.width / stored.height, 320.0 / 180.0, 0.02) << movie << ": a kept tag over turned pixels";
    }

    const QImage shown = shownFirstFrame(*asset, video[0]);
    ASSERT_FALSE(shown.isNull()) << movie << ": no frame decoded";
    EXPECT_GT(shown.height(), shown.width()) << movie << ": the picture shown is portrait";
    // Patches inside each corner's quarter-width square.
    EXPECT_TRUE(isRed(meanColor(shown, QRectF(0.8, 0.03, 0.15, 0.08)))) << movie << ": red at the top right";
    EXPECT_FALSE(isRed(meanColor(shown, QRectF(0.05, 0.03, 0.15, 0.08)))) << movie << ": nothing red at the top left";
    EXPECT_FALSE(isRed(meanColor(shown, QRectF(0.05, 0.89, 0.15, 0.08)))) << movie << ": nothing red at the bottom left";
    EXPECT_FALSE(isRed(meanColor(shown, QRectF(0.8, 0.89, 0.15, 0.08)))) << movie << ": nothing red at the bottom right";
}

struct PortraitCase {
    const char* name;
    const char* codecChip; // none: the standard export
};

class PortraitExportJourney : public ::testing::TestWithParam<PortraitCase> {};

TEST_P(PortraitExportJourney, TheExportPlaysUprightAtItsTrueShape) {
    const PortraitCase& c = GetParam();
    test::TestHome home;
    const fs::path clip = writeClipInVideos(home, uprightClip(), "Upright.mp4");
    ASSERT_FALSE(clip.empty());

    const fs::path written = exportClipOnce(clip, c.codecChip ? QString::fromLatin1(c.codecChip) : QString());
    ASSERT_FALSE(written.empty());
    expectUpright(written);
}

INSTANTIATE_TEST_SUITE_P(Exports, PortraitExportJourney,
                         ::testing::Values(PortraitCase{"standard", nullptr}, PortraitCase{"prores", "ProRes"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PortraitBatchExportJourney, BothClipsOfABatchPlayUprightAtTheirTrueShape) {
    test::TestHome home;
    const std::vector<fs::path> clips{writeClipInVideos(home, uprightClip(), "First.mp4"),
                                      writeClipInVideos(home, uprightClip(), "Second.mp4")};
    ASSERT_FALSE(clips[0].empty() || clips[1].empty());
    const fs::path videos = clips[0].parent_path();

    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles(clips);
        // One pick of two clips is one batch, opened on its first clip.
        ASSERT_NE(driver.find(QStringLiteral("Clip 1 of 2, open, cover"), 60s), nullptr) << driver.shownNames();
        driver.click(driver.find(QStringLiteral("Export")));
        EXPECT_TRUE(driver.menuOffers(QStringLiteral("Export This Clip")));
        driver.chooseMenuEntry(QStringLiteral("Export All 2 Clips"));
        driver.click(driver.find(QStringLiteral("Export 2 clips")));
        ASSERT_TRUE(driver.waitUntil(
            [&] { return filesIn(videos).size() == 4 && showsText(QStringLiteral("All 2 clips saved")); }, 120s))
            << driver.shownNames();
        driver.settle(1s);
    });

    const auto files = filesIn(videos);
    ASSERT_EQ(files.size(), 4u) << "two clips and one export of each";
    for (const auto& file : files)
        if (std::ranges::find(clips, file) == clips.end()) expectUpright(file);
}

} // namespace
} // namespace tw::journey
