/*
 * Checks that photos and movies reach the library folders with the right metadata and file names,
 * and that a refused save or a missing movie adds nothing. Each test gets a fresh fixture with a
 * home, a defaults store and a library; the saver tests set the authorisation first, then save and
 * look at the resulting files. The last test covers the clean-up of temporary folders, where one
 * folder may go and several lookalikes must stay.
 */
#include "Platform/Foundation/FileIO.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/IO/PhotoMetadata.h"
#include "Support/TestHome.h"
#include "Video/ImageSaver.h"
#include "Video/TemporaryFolder.h"
#include "Video/VideoSaver.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// Alpha is every fourth value and stays at 1 while the colours are mid-grey. The orientation only
// travels beside the pixels; they aren't turned here.
OrientedImage picture(int width, int height, int orientation = 1) {
    PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = (i % 4 == 3) ? 1.0f : 0.5f;
    return {std::make_shared<const PixelBuffer>(std::move(pixels)), orientation};
}

// Members are built in the order they are declared: the defaults and the library need the paths of
// home_, and both savers need library_. Moving home_ or library_ further down would use them
// before they exist.
class SaverTest : public ::testing::Test {
protected:
    SaverTest() : defaults_(home_.paths().userDefaultsFile()), library_(home_.paths(), defaults_) {}

    void setStatus(PhotoAuthorizationStatus status) {
        // ASSERT_TRUE leaves only this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_TRUE(library_.setAuthorizationStatus(PhotoAccessLevel::addOnly, status));
    }
    fs::path outside(const std::string& name) {
        const fs::path path = home_.root() / "outside" / name;
        EXPECT_TRUE(createDirectories(path.parent_path()));
        return path;
    }
    bool temporaryAreaIsEmpty() const {
        std::error_code ec;
        const fs::path area = temporaryArea(home_.paths());
        // An area that was never created counts as empty. The error_code overloads keep a file
        // system error from throwing.
        return !fs::is_directory(area, ec) || fs::is_empty(area, ec);
    }

    TestHome home_;
    UserDefaults defaults_;
    PhotoLibrary library_;
    ImageSaver images_{library_, home_.paths()};
    VideoSaver videos_{library_};
};

TEST_F(SaverTest, PhotoKeepsItsSourceMetadataWithTheNewOrientationAndSize) {
    setStatus(PhotoAuthorizationStatus::limited);  // limited access is enough to add
    const fs::path source = outside("Source.jpg");
    ASSERT_TRUE(writeJPEG(source, *picture(40, 30).pixels));
    // The source is 40x30 and the new picture 80x60, so the pixel dimensions and all four subject
    // area values must double. Orientation 6 must give way to the 1 of the new picture.
    ASSERT_TRUE(setPhotoMetadata(source, {{"Exif.Image.Orientation", "6"},
                                          {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                                          {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 0/1"},
                                          {"Exif.Photo.PixelXDimension", "40"},
                                          {"Exif.Photo.PixelYDimension", "30"},
                                          {"Exif.Photo.SubjectArea", "20 15 10 6"},
                                          {"Xmp.dc.creator", "Ada"},
                                          {"Xmp.crs.Exposure2012", "+1.00"}}));

    auto saved = images_.save(picture(80, 60), source);
    ASSERT_TRUE(saved) << saved.error().description();
    EXPECT_EQ(saved->file.parent_path(), home_.paths().pictures());
    auto written = readPhotoMetadata(saved->file);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->at("Exif.Image.Orientation"), "1");
    EXPECT_EQ(written->at("Exif.GPSInfo.GPSLatitude"), "48/1 51/1 0/1");
    EXPECT_EQ(written->at("Exif.Photo.PixelXDimension"), "80");
    EXPECT_EQ(written->at("Exif.Photo.PixelYDimension"), "60");
    EXPECT_EQ(written->at("Exif.Photo.SubjectArea"), "40 30 20 12");
    EXPECT_EQ(written->at("Xmp.tiff.Orientation"), "1");
    EXPECT_TRUE(written->contains("Xmp.dc.creator"));
    // The creator stays but the develop setting goes, so copying the whole XMP block unfiltered
    // would fail here.
    EXPECT_FALSE(written->contains("Xmp.crs.Exposure2012"));
    EXPECT_TRUE(temporaryAreaIsEmpty());
}

TEST_F(SaverTest, PhotoWithoutSourceCarriesItsOrientation) {
    setStatus(PhotoAuthorizationStatus::authorized);
    auto saved = images_.save(picture(16, 8, 6), std::nullopt);
    ASSERT_TRUE(saved);
    EXPECT_EQ(readPhotoMetadata(saved->file)->at("Exif.Image.Orientation"), "6");
}

TEST_F(SaverTest, PhotoIsSavedFromTheImageWhenNoFileCanBeWritten) {
    setStatus(PhotoAuthorizationStatus::authorized);
    // A plain file where the temporary area should be: no folder, so no JPEG file.
    ASSERT_TRUE(createDirectories(home_.paths().caches()));
    ASSERT_TRUE(writeFileAtomically(temporaryArea(home_.paths()), "in the way"));

    auto saved = images_.save(picture(16, 8, 6), std::nullopt);
    ASSERT_TRUE(saved) << saved.error().description();
    auto decoded = decodeImage(saved->file);
    ASSERT_TRUE(decoded);
    // Turned upright, since no tag carries the orientation on this path.
    EXPECT_EQ(decoded->pixels.width, 8);
    // Orientation 6 is a quarter turn, so the 16x8 pixels come out as 8x16.
    EXPECT_EQ(decoded->pixels.height, 16);
}

TEST_F(SaverTest, SaversFailClearlyWithoutAuthorisationAndAddNothing) {
    const fs::path movie = outside("Clip.mov");
    ASSERT_TRUE(writeFileAtomically(movie, "movie"));
    // status is stored up front; choice is the answer given when the library has to ask. Each case
    // sets one of the two.
    struct Case {
        const char* name;
        std::optional<PhotoAuthorizationStatus> status;
        std::optional<PhotoAuthorizationStatus> choice;
    };
    const Case cases[] = {
        {"denied", PhotoAuthorizationStatus::denied, std::nullopt},
        {"restricted", PhotoAuthorizationStatus::restricted, std::nullopt},
        {"asked and refused", std::nullopt, PhotoAuthorizationStatus::denied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case stored. If restricted were still there, the third case would
        // have no reason to ask and its choice would go untested.
        for (const auto& key : defaults_.keys()) ASSERT_TRUE(defaults_.remove(key));
        if (c.status) setStatus(*c.status);
        if (c.choice) {
            ASSERT_TRUE(library_.setAuthorizationChoice(*c.choice));
        }
        auto photo = images_.save(picture(4, 4), std::nullopt);
        ASSERT_FALSE(photo);
        EXPECT_EQ(photo.error().code, ImageSaverError::Code::photoLibraryAccessDenied);
        EXPECT_EQ(photo.error().description(), "Photo library access denied");
        auto video = videos_.save(movie, true);
        ASSERT_FALSE(video);
        EXPECT_EQ(video.error().code, VideoSaverError::Code::photoLibraryAccessDenied);
        EXPECT_EQ(video.error().description(), "Tintwell is not allowed to save to your photo library.");
        EXPECT_TRUE(library_.assets().empty());
        // The save asked for a move, so this shows that a refusal leaves the movie where it was.
        EXPECT_TRUE(fs::exists(movie));
    }
}

TEST_F(SaverTest, MovieIsCopiedOrMovedIntoTheVideosFolder) {
    setStatus(PhotoAuthorizationStatus::notDetermined);  // asked on first use; no stored choice grants
    const fs::path movie = outside("Export.mov");
    ASSERT_TRUE(writeFileAtomically(movie, "movie"));

    auto copied = videos_.save(movie, false);
    ASSERT_TRUE(copied) << copied.error().description();
    EXPECT_TRUE(fs::exists(movie));
    // Export.mov is already taken by the copy, so the moved file becomes Export 2.mov instead of
    // replacing it.
    auto moved = videos_.save(movie, true);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(fs::exists(movie));
    EXPECT_EQ(copied->file, home_.paths().videos() / "Export.mov");
    EXPECT_EQ(moved->file, home_.paths().videos() / "Export 2.mov");

    // The move took the file away, so the same path now fails. The error names that path, and the
    // library still counts two assets.
    auto missing = videos_.save(movie, true);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, VideoSaverError::Code::fileNotFound);
    EXPECT_EQ(missing.error().url, movie);
    EXPECT_EQ(missing.error().description(), "The exported video could not be found.");
    EXPECT_EQ(library_.assets().size(), 2u);
}

TEST_F(SaverTest, RemoveContainingFolderDeletesOnlyItsOwnTemporaryFolders) {
    const AppPaths& paths = home_.paths();
    auto own = makeTemporaryFolder(paths);
    ASSERT_TRUE(own);
    ASSERT_TRUE(writeFileAtomically(*own / "Photo.jpg", "x"));

    const std::string id = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    const fs::path area = temporaryArea(paths);
    const fs::path userFolder = outside(id + "/Photo.jpg").parent_path();  // UUID-named, elsewhere
    const fs::path plainInArea = area / "Exports";
    // Has a UUID name but sits one level too deep, in a temporary folder instead of directly in
    // the area.
    const fs::path nested = *own / id;
    // UUID-named and directly in the area, but only a link to the user's folder; following it
    // would delete files elsewhere.
    const fs::path link = area / "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
    for (const fs::path& f : {userFolder, plainInArea, nested}) {
        ASSERT_TRUE(createDirectories(f));
        ASSERT_TRUE(writeFileAtomically(f / "keep", "x"));
    }
    fs::create_directory_symlink(userFolder, link);

    // Each path fails in its own way: outside the area, no UUID name, too deep, through a link,
    // with .. in the path, and in the pictures folder.
    const fs::path refused[] = {userFolder / "Photo.jpg", plainInArea / "Photo.jpg", nested / "keep",
                                link / "keep", area / "x" / ".." / fs::path(id) / "Photo.jpg", paths.pictures() / "a.jpg"};
    for (const auto& f : refused) EXPECT_FALSE(removeContainingFolder(f, paths)) << f;
    for (const fs::path& f : {userFolder, plainInArea, nested}) EXPECT_TRUE(fs::exists(f / "keep")) << f;

    // The folder goes with everything in it, the nested one included, while the area itself stays.
    EXPECT_TRUE(removeContainingFolder(*own / "Photo.jpg", paths));
    EXPECT_FALSE(fs::exists(*own));
    EXPECT_TRUE(fs::exists(area));
}

} // namespace
} // namespace tw::test
