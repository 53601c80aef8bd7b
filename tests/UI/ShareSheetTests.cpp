/*
 * Checks how a photo or video is prepared and handed over for sharing. The photo tests call
 * prepareSharedPhoto directly and look at size, orientation and the file written; the sheet tests
 * run ShareSheet with callbacks in place of dialogs and record what those receive. Each works in a
 * test home of its own, whose temporary area has to be empty again after a run of the sheet.
 */
#include "KitApplication.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Support/TestHome.h"
#include "UI/ShareSheet.h"
#include "UI/SharedPhotoPreparation.h"
#include "Video/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Random pixels compress badly, which makes even an 800 by 600 JPEG large enough to need scaling.
// The fixed seed gives the same picture on each run, and alpha stays 1 so the photo is opaque.
BitmapImage noise(int width, int height, ImageOrientation orientation = ImageOrientation::up) {
    PixelBuffer pixels(width, height);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0, 1);
    for (std::size_t i = 0; i < pixels.pixelCount(); ++i) {
        for (int c = 0; c < 3; ++c) pixels.rgba[i * 4 + c] = value(random);
        pixels.rgba[i * 4 + 3] = 1;
    }
    return BitmapImage::make(std::move(pixels), 1.0, orientation, false);
}

// The area may not have been created yet. That counts as empty, and checking it first matters
// because fs::is_empty throws on a missing path.
bool isEmptyFolder(const fs::path& folder) { return !fs::exists(folder) || fs::is_empty(folder); }

// The application is made once for the suite, while each test gets a new home, so files left by
// one test are not seen by the next.
class ShareTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }
    test::TestHome home;
};

TEST_F(ShareTest, LargeJpegsAreScaledOnceAndOnlyPastTheLimit) {
    // The limit itself is still allowed. Past it the scale is the square root of limit over size,
    // because scaling both sides by s changes the pixel count by s squared: 3072000 is four times
    // 768000, so each side is halved.
    EXPECT_EQ(sharedPhotoScale(768000), 1.0);
    EXPECT_DOUBLE_EQ(sharedPhotoScale(768001), std::sqrt(768000.0 / 768001.0));
    EXPECT_DOUBLE_EQ(sharedPhotoScale(3072000), 0.5);

    const auto shared = prepareSharedPhoto(noise(800, 600), std::nullopt, home.paths());
    ASSERT_TRUE(shared);
    EXPECT_LT(shared->prepared.pixelWidth(), 800) << "noise at best quality is far past 768000 bytes";
    // Both sides are rounded to whole pixels after scaling, so the ratio is compared within a
    // tolerance.
    EXPECT_NEAR(static_cast<double>(shared->prepared.pixelWidth()) / shared->prepared.pixelHeight(), 800.0 / 600, 0.01);
    EXPECT_EQ(shared->original.pixelWidth(), 800) << "the link preview keeps the photo as received";
    ASSERT_TRUE(shared->file);
    EXPECT_EQ(shared->file->filename(), "Tintwell.jpg");
    // The file sits in a folder of its own inside the temporary area, hence two steps up. That
    // leaves the plain name Tintwell.jpg free for each share.
    EXPECT_EQ(shared->file->parent_path().parent_path(), temporaryArea(home.paths()));
    const auto decoded = decodeImage(*shared->file);
    ASSERT_TRUE(decoded);
}

TEST_F(ShareTest, RotatedPhotosAreSharedUpright) {
    // The pixels are stored 40 by 20 with a quarter turn noted beside them. Preparing applies the
    // turn to the pixels, so the sides swap and the orientation becomes up.
    const auto shared = prepareSharedPhoto(noise(40, 20, ImageOrientation::right), std::nullopt, home.paths());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->prepared.orientation, ImageOrientation::up);
    EXPECT_EQ(shared->prepared.pixelWidth(), 20);
    EXPECT_EQ(shared->prepared.pixelHeight(), 40);
}

TEST_F(ShareTest, SavedPhotoLandsWhereChosenAndTheTemporaryFolderGoes) {
    std::vector<fs::path> suggested, opened;
    // The callbacks, in order, choose the destination from a suggested path, answer whether the
    // folder should be opened, and open it. Here the answer is yes, so the chosen file's folder is
    // expected in the opened list.
    ShareSheet::Interaction interaction{
        [&](const fs::path& s) -> std::optional<fs::path> {
            suggested.push_back(s);
            return home.root() / "chosen.jpg";
        },
        [](const fs::path&) { return true; },
        [&](const fs::path& folder) { opened.push_back(folder); },
    };
    int errors = 0;
    ShareSheet sheet(std::nullopt, noise(64, 48), std::nullopt, [&](const FilterError&) { ++errors; }, home.paths());
    const auto saved = sheet.run(interaction);
    ASSERT_EQ(saved, home.root() / "chosen.jpg");
    EXPECT_TRUE(fs::is_regular_file(*saved));
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(suggested[0], home.paths().pictures() / "Tintwell.jpg");
    EXPECT_EQ(opened, std::vector<fs::path>{home.root()});
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(isEmptyFolder(temporaryArea(home.paths())));

    // The same sheet runs a second time, so a finished run must leave it usable. Cancelling gives
    // no path and still has to clear the temporary photo.
    interaction.chooseDestination = [](const fs::path&) { return std::nullopt; }; // cancelled
    EXPECT_EQ(sheet.run(interaction), std::nullopt);
    EXPECT_TRUE(isEmptyFolder(temporaryArea(home.paths())));
}

TEST_F(ShareTest, VideoIsCopiedAsIsAndFailuresReachTheAlert) {
    const fs::path video = home.root() / "export.mov";
    // The text is no valid movie, so a successful share shows that the bytes are copied without
    // being decoded.
    ASSERT_TRUE(writeFileAtomically(video, std::string_view("not really a movie")));
    std::vector<std::string> alerts;
    const auto alert = [&](const FilterError& e) { alerts.push_back(e.title() + ": " + e.text()); };
    ShareSheet::Interaction interaction{[&](const fs::path&) { return std::optional(home.root() / "copy.mov"); },
                                        [](const fs::path&) { return false; },
                                        [](const fs::path&) { ADD_FAILURE() << "not asked for"; }};
    // Both a video and a photo are passed; the text found in the copy shows that the video takes
    // precedence.
    ShareSheet sheet(video, noise(8, 8), std::nullopt, alert, home.paths());
    EXPECT_EQ(sheet.run(interaction), home.root() / "copy.mov");
    EXPECT_EQ(readTextFile(home.root() / "copy.mov").value_or(""), "not really a movie");
    EXPECT_TRUE(isEmptyFolder(temporaryArea(home.paths()))) << "a video makes no temporary file";

    // The parent folder does not exist, so the copy cannot be written and the error has to come
    // through the alert.
    interaction.chooseDestination = [&](const fs::path&) { return std::optional(home.root() / "missing" / "copy.mov"); };
    EXPECT_EQ(sheet.run(interaction), std::nullopt);
    EXPECT_EQ(alerts, std::vector<std::string>{"Sharing failed: The file could not be saved there."});

    ShareSheet nothing(std::nullopt, std::nullopt, std::nullopt, alert, home.paths());
    // The chooser still points into the missing folder, so an attempt to save would have added a
    // second alert.
    EXPECT_EQ(nothing.run(interaction), std::nullopt);
    EXPECT_EQ(alerts.size(), 1u) << "nothing to share raises no alert";
}

} // namespace
} // namespace tw
