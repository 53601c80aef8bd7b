// Clips edited before they leave: a square crop with stabilisation exported
// and read back (its size and how steady it is), and a batch of clips switched
// through its strip, the picture and the time always the new clip's.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/ClipFactory.h"
#include "Platform/Media/ImageGenerator.h"
#include "Support/TestHome.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

void openAdjustTool(Driver& driver, const QString& tool) {
    // The click lands on the middle of the mode switch, so this relies on Adjust being the part
    // that lies there.
    QWidget* modes = driver.find(QStringLiteral("Editing mode"));
    driver.click(modes, QPoint(modes->width() / 2, modes->height() / 2));
    driver.click(driver.find(tool));
}

// A frame's grey levels, exactly the one showing at `frame` / 30 s.
struct Grey {
    // Levels are stored row by row: in a frame 640 wide, (3, 2) is entry 1283. There is no bounds
    // check, so callers keep their coordinates inside, and an empty `v` means that the frame could
    // not be read.
    int width = 0, height = 0;
    std::vector<int> v;
    int at(int x, int y) const { return v[std::size_t(y * width + x)]; }
};

Grey frameAt(const Asset& asset, int frame) {
    ImageGenerator generator(asset);
    // With no tolerance on either side the generator may not answer with a neighbouring frame,
    // which would falsify the shift between two frames. Frame 45 is asked for at 1.5 s.
    generator.requestedTimeToleranceBefore = MediaTime::zero;
    generator.requestedTimeToleranceAfter = MediaTime::zero;
    generator.appliesPreferredTrackTransform = true;
    auto image = generator.copyImage(MediaTime::make(frame, 30));
    Grey grey;
    if (!image) return grey;
    const MediaPixelBuffer& p = image->image;
    grey.width = p.width;
    grey.height = p.height;
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row = p.row(0, y);
        // A pixel takes four bytes and the fourth is left out. The plain mean of the other three
        // is the same whichever order the colours come in.
        for (int x = 0; x < p.width; ++x) grey.v.push_back((row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2]) / 3);
    }
    return grey;
}

// The vertical shift that best lays `b` over `a`, in pixels, searched over a central window.
int verticalShift(const Grey& a, const Grey& b) {
    const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    // The window must leave at least the 10 pixels of the search on each side, or `at` would read
    // outside `b`. A 640 by 360 frame gives a window of 180 with x0 = 230 and y0 = 90, and a 360
    // by 360 one has 90 all round.
    const int window = std::min(w, h) / 2, x0 = (w - window) / 2, y0 = (h - window) / 2;
    double best = std::numeric_limits<double>::max();
    int bestShift = 0;
    // Sideways shifts are tried too, so that a sideways movement does not spoil the vertical
    // match, though only the vertical part is returned. Each candidate compares the same number of
    // points, so the sums can be compared without dividing.
    for (int sy = -10; sy <= 10; ++sy)
        for (int sx = -10; sx <= 10; ++sx) {
            double sum = 0;
            for (int y = y0; y < y0 + window; y += 2)
                for (int x = x0; x < x0 + window; x += 2) sum += std::abs(a.at(x, y) - b.at(x + sx, y + sy));
            // On a tie the earlier candidate stays, so the picture needs detail for its shift to
            // mean anything.
            if (sum < best) best = sum, bestShift = sy;
        }
    return bestShift;
}

// The mean vertical jolt between frames of the clip: the shake a stabiliser takes out.
double meanJolt(const Asset& asset, int from, int to) {
    // Shifts count by size, not direction: 2, -4 and 3 give a mean of 3. The result is -1 when a
    // frame cannot be read or the range holds no pair, a value that no real mean can have.
    double total = 0;
    int pairs = 0;
    Grey previous = frameAt(asset, from);
    for (int f = from + 1; f <= to; ++f) {
        Grey next = frameAt(asset, f);
        if (previous.v.empty() || next.v.empty()) return -1;
        total += std::abs(verticalShift(previous, next));
        ++pairs;
        // Each frame is decoded once and then serves as the first of the next pair.
        previous = std::move(next);
    }
    return pairs ? total / pairs : -1;
}

// Crops, analyses and exports in one launch, then measures both files from disk. A failed ASSERT
// inside the lambda leaves only the lambda, so the checks after it still run.
TEST(EditedVideoJourney, ASquareCroppedStabilisedExportIsSquareAndSteadierThanTheClip) {
    test::TestHome home;
    const fs::path clip = writeClipInVideos(home, test::shakyClip(640, 360, 90), "Walk.mp4");
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({clip});
        ASSERT_NE(driver.find(QStringLiteral("Video"), 60s), nullptr) << driver.shownNames();
        if (QWidget* pause = driver.find(QStringLiteral("Pause"), 20s)) driver.click(pause);
        openAdjustTool(driver, QStringLiteral("Crop"));
        driver.click(driver.find(QStringLiteral("Square 1:1"), 10s));
        driver.settle(1s);
        openAdjustTool(driver, QStringLiteral("Stabilize"));
        driver.click(driver.find(QStringLiteral("Analyse")));
        // The export must wait for the analysis, and the appearance of "Recommended" is taken as
        // its end.
        ASSERT_TRUE(driver.waitUntil([&] { return driver.isShown(QStringLiteral("Recommended")); }, 90s))
            << driver.shownNames();
        driver.settle(1s);
        driver.startVideoExport();
        ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Saved to your library")); }, 180s))
            << driver.shownNames();
    });
    const auto movies = filesIn(clip.parent_path());
    ASSERT_EQ(movies.size(), 2u) << "the clip and one export";
    const fs::path written = movies[0] == clip ? movies[1] : movies[0];
    auto exported = Asset::open(written);
    auto source = Asset::open(clip);
    ASSERT_TRUE(exported && source) << written;
    const auto video = exported->tracks(MediaType::video);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_NEAR(video[0].naturalSize.width, video[0].naturalSize.height, 2) << "the square crop";
    // The square keeps the clip's full height of 360, so a pixel of jolt means about the same in
    // both files.
    EXPECT_NEAR(video[0].naturalSize.height, 360, 8);
    const double shaky = meanJolt(*source, 20, 60);
    const double steadied = meanJolt(*exported, 20, 60);
    // This also stops at the -1 of an unreadable source.
    ASSERT_GT(shaky, 1) << "the clip is not shaky enough to tell";
    // Without this check a -1 would pass the comparison below as perfectly steady.
    ASSERT_GE(steadied, 0) << "the export's frames cannot be read";
    // A clip that jolts 3 pixels a frame must come out below 1.8.
    EXPECT_LT(steadied, shaky * 0.6) << "jolt " << steadied << " px a frame against the clip's " << shaky;
}

struct Take {
    const char* file;
    QColor colour;
    int seconds;
};
// The colours tell the pictures apart and the lengths tell the time labels apart. The closest two,
// green and blue, differ by 260 over the three channels, more than twice the 90 that `shownTake`
// allows, so no colour can match two takes.
const Take kTakes[] = {{"Red.mp4", QColor(200, 40, 40), 2}, {"Green.mp4", QColor(40, 180, 60), 4},
                       {"Blue.mp4", QColor(40, 60, 200), 6}};

fs::path writeTake(const test::TestHome& home, const Take& take) {
    test::ClipSpec recipe;
    recipe.width = 320;
    recipe.height = 180;
    recipe.frameCount = 30 * take.seconds;
    // The colour is captured by value, so the recipe does not depend on `take`. Each frame is the
    // same flat picture, and the frame number is ignored.
    recipe.frames = [colour = take.colour](int) {
        MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::bgra8, 320, 180);
        for (int y = 0; y < 180; ++y) {
            std::uint8_t* row = frame.row(0, y);
            for (int x = 0; x < 320; ++x) {
                // The bytes of a bgra8 pixel start with blue.
                row[x * 4 + 0] = std::uint8_t(colour.blue());
                row[x * 4 + 1] = std::uint8_t(colour.green());
                row[x * 4 + 2] = std::uint8_t(colour.red());
                row[x * 4 + 3] = 255;
            }
        }
        return frame;
    };
    return writeClipInVideos(home, recipe, take.file);
}

// Which take the player's middle shows, or -1.
int shownTake(Driver& driver) {
    QWidget* video = driver.visible(QStringLiteral("Video"));
    if (!video) return -1;
    // Only the middle tenth is averaged, away from the edges of the picture.
    const QColor seen = meanColor(driver.grab(video), QRectF(0.45, 0.45, 0.1, 0.1));
    for (int i = 0; i < 3; ++i) {
        const QColor& c = kTakes[i].colour;
        if (std::abs(seen.red() - c.red()) + std::abs(seen.green() - c.green()) + std::abs(seen.blue() - c.blue()) < 90)
            return i;
    }
    return -1;
}

// The clip's length as the time label ends: "0:00/0:04".
QString lengthShown(Driver& driver) {
    // The cast is unchecked, so the widget with this name has to be a QLabel.
    auto* label = static_cast<QLabel*>(driver.visible(QStringLiteral("Playback time")));
    return label ? label->text().section('/', 1) : QString();
}

QWidget* stripTile(int index) {
    // The index counts from 0 and the name from 1. A tile's state may follow after a comma, as in
    // "Clip 1 of 3, open, cover", so both forms are accepted.
    const QString name = QStringLiteral("Clip %1 of 3").arg(index + 1);
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && (w->accessibleName() == name || w->accessibleName().startsWith(name + QStringLiteral(", "))))
            return w;
    return nullptr;
}

TEST(EditedVideoJourney, SwitchingClipsInABatchShowsTheNewClipsPictureAndTime) {
    test::TestHome home;
    std::vector<fs::path> clips;
    for (const Take& take : kTakes) clips.push_back(writeTake(home, take));
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles(clips);
        ASSERT_NE(driver.find(QStringLiteral("Clip 1 of 3, open, cover"), 90s), nullptr) << driver.shownNames();
        ASSERT_TRUE(driver.waitUntil([&] { return shownTake(driver) == 0; }, 30s)) << "the first clip never showed";
        std::vector<QString> lengths(3);
        lengths[0] = lengthShown(driver);
        // The order goes to neighbours and across the whole strip, forwards and back, and returns
        // to each clip after another was open, so that its length can be compared with the one
        // noted before.
        for (int target : {1, 2, 0, 2, 1}) {
            SCOPED_TRACE(kTakes[target].file);
            QWidget* tile = stripTile(target);
            ASSERT_NE(tile, nullptr) << driver.shownNames();
            driver.click(tile);
            ASSERT_TRUE(driver.waitUntil([&] { return shownTake(driver) == target; }, 30s))
                << "the player shows clip " << shownTake(driver) + 1;
            // For over a second the picture must hold, since a late frame of the clip just left
            // could still replace the new one.
            for (int look = 0; look < 12; ++look) {
                driver.settle(100ms);
                ASSERT_EQ(shownTake(driver), target) << "the picture went back to another clip";
            }
            const QString length = lengthShown(driver);
            // A first visit only notes the length, so the comparison below tells something from
            // the second visit on.
            if (lengths[std::size_t(target)].isEmpty()) lengths[std::size_t(target)] = length;
            EXPECT_EQ(length, lengths[std::size_t(target)]) << "the time is another clip's";
        }
        // Each clip shows its own length.
        EXPECT_NE(lengths[0], lengths[1]);
        // All three pairs are compared, since two lengths that both differ from a third may still
        // be equal.
        EXPECT_NE(lengths[1], lengths[2]);
        EXPECT_NE(lengths[0], lengths[2]);
    });
}

} // namespace
} // namespace tw::journey
