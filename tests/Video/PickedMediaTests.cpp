/*
 * Tests how picked photos and videos are imported and how the resulting states compare. Image
 * bytes are taken if they decode, and a video file is copied into the documents folder. Failed
 * imports are checked for both their error code and the text shown to the user.
 */
#include "Platform/Foundation/FileIO.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Support/TestHome.h"
#include "Video/PickerImageModel.h"
#include "Video/PickerVideoModel.h"
#include "Video/VideoState.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// Encodes a small white, opaque picture anew on each call. The data check below relies on equal
// pixels giving equal bytes.
Bytes pngBytes() {
    PixelBuffer pixels(6, 4);
    for (auto& v : pixels.rgba) v = 1.0f;
    return *encodePNG(pixels);
}

TEST(PickedImage, TakesOnlyBytesThatDecode) {
    auto model = PickerImageModel::fromData(pngBytes());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->image.pixels.width, 6);
    EXPECT_EQ(model->data, pngBytes());

    auto refused = PickerImageModel::fromData(Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, TransferError::Code::importFailed);
    EXPECT_EQ(refused.error().description(), "The selected photo could not be imported.");
}

TEST(PickedImage, ExtensionOnlyForAcceptedPictureTypes) {
    EXPECT_EQ(imageFileExtension(pngBytes()), "png");
    // JPEG data gives "jpeg", not the shorter "jpg", so code that compares extensions must expect
    // the long form.
    EXPECT_EQ(imageFileExtension(*encodeJPEG(PixelBuffer(2, 2))), "jpeg");
    EXPECT_EQ(imageFileExtension(Bytes{1, 2, 3}), std::nullopt);
    EXPECT_EQ(imageFileExtension(Bytes{}), std::nullopt);
}

TEST(PickedVideo, IsCopiedIntoDocumentsUnderAFreshName) {
    TestHome home;
    const fs::path picked = home.root() / "Picked.MOV";
    ASSERT_TRUE(writeFileAtomically(picked, "movie"));
    auto first = PickerVideoModel::fromFile(picked, home.paths());
    auto second = PickerVideoModel::fromFile(picked, home.paths());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Importing the same file twice must give two names, or the second copy would replace the
    // first.
    EXPECT_NE(first->url, second->url);
    EXPECT_EQ(first->url.parent_path(), home.paths().documents());
    // The picked file ends in ".MOV"; the copy's extension is lower case.
    EXPECT_EQ(first->url.extension(), ".mov");
    EXPECT_EQ(*readTextFile(first->url), "movie");
    // The import copies and does not move, so the user's file stays where it was.
    EXPECT_TRUE(fs::exists(picked));

    auto missing = PickerVideoModel::fromFile(home.root() / "gone.mov", home.paths());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().underlyingError, std::errc::no_such_file_or_directory);
    EXPECT_EQ(missing.error().description(), "Failed to import video from selected file.");
}

TEST(PickedVideo, StatesCompareFailuresByDomainAndCode) {
    const auto noFile = std::make_error_code(std::errc::no_such_file_or_directory);
    // Picks whichever standard category noFile does not use, so the number is equal and the domain
    // alone differs. Comparing bare values would wrongly call the two failures equal.
    const std::error_code sameCodeOtherDomain(noFile.value(), std::generic_category() == noFile.category()
                                                                  ? std::system_category()
                                                                  : std::generic_category());
    // The message takes no part in the comparison: two failures with the same code are equal
    // whatever their text.
    EXPECT_EQ(VideoState::failure(noFile, "one"), VideoState::failure(noFile, "two"));
    EXPECT_NE(VideoState::failure(noFile), VideoState::failure(std::make_error_code(std::errc::permission_denied)));
    EXPECT_NE(VideoState::failure(noFile), VideoState::failure(sameCodeOtherDomain));
    EXPECT_EQ(VideoState::success("/a.mov"), VideoState::success("/a.mov"));
    EXPECT_NE(VideoState::success("/a.mov"), VideoState::success("/b.mov"));
    EXPECT_EQ(VideoState::empty(), VideoState::empty());
    EXPECT_NE(VideoState::empty(), VideoState::success("/a.mov"));
    EXPECT_NE(VideoState::failure(noFile), VideoState::empty());
}

} // namespace
} // namespace tw::test
