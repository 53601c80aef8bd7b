/*
 * Checks the storage that writes a project's stills as JPEG files and deletes files by name. A
 * still's name comes from its kind and the project's id, so saving again replaces the file and
 * needs no lookup. Saving hands back the bare name for the record, and deleting takes such a name,
 * possibly none, and refuses one that leads out of the folder.
 */
#include "ProjectsStoreFixture.h"

#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/OpaqueImageOnFill.h"

namespace tw {
namespace {

using Kind = ProjectMediaStorage::ImageKind;

// The id is parsed from lower case and must come out in upper case. Records hold these names as
// text, so another spelling would miss the file on a case-sensitive file system.
TEST(ProjectMediaStorage, NamesStillsByKindAndUpperCaseId) {
    const UUID id = *UUID::fromString("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_EQ(ProjectMediaStorage::fileName(Kind::preview, id), "preview_3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg");
    EXPECT_EQ(ProjectMediaStorage::fileName(Kind::original, id), "original_3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg");
    EXPECT_EQ(ProjectMediaStorage::fileName(Kind::resized, id), "resized_3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg");
}

TEST(ProjectMediaStorage, WritesEachKindAtItsQualityAndReplacesTheFile) {
    test::StoreFixture store;
    const ProjectMediaStorage storage{store.documents};
    const UUID id = UUID::random();
    // No image is a success without a name, and it leaves no file behind.
    EXPECT_EQ(storage.saveImage(nullptr, Kind::preview, id).value(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(store.documents));

    const auto image = test::gradientImage();
    for (const auto& [kind, quality] : {std::pair{Kind::preview, 0.8}, {Kind::original, 0.9}, {Kind::resized, 0.8}}) {
        ASSERT_TRUE(storage.saveImage(test::gradientImage(0.5f), kind, id).has_value());
        const auto name = storage.saveImage(image, kind, id);
        ASSERT_TRUE(name.has_value() && name->has_value());
        // Comparing whole files with a fresh encoding pins down the quality and the flattening
        // onto an opaque fill together. A different image is saved first, so a save that kept the
        // old file would show.
        EXPECT_EQ(readFile(store.documents / **name).value(), encodeJPEG(opaqueImageOnFill(*image), {quality}).value())
            << **name << ": the second save replaces the first";
    }
}

TEST(ProjectMediaStorage, TransparencyIsStoredAsBlack) {
    test::StoreFixture store;
    PixelBuffer pixels(8, 8);
    // Red and green are full under zero alpha. If alpha were simply dropped, the picture would
    // come out yellow; laid over black it is black. The small tolerance below leaves room for JPEG
    // rounding.
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = pixels.rgba[i + 1] = 1.0f; // alpha 0
    const auto name = ProjectMediaStorage{store.documents}.saveImage(
        std::make_shared<const PixelBuffer>(std::move(pixels)), Kind::preview, UUID::random());
    ASSERT_TRUE(name.has_value() && name->has_value());
    const auto decoded = decodeImage(store.documents / **name);
    ASSERT_TRUE(decoded.has_value());
    for (std::size_t i = 0; i < decoded->pixels.rgba.size(); i += 4) {
        ASSERT_LT(decoded->pixels.rgba[i], 0.01f);
        ASSERT_LT(decoded->pixels.rgba[i + 1], 0.01f);
    }
}

TEST(ProjectMediaStorage, DeletingIsQuietForNothingAndRefusesNamesThatAreNotBare) {
    test::StoreFixture store;
    const ProjectMediaStorage storage{store.documents};
    // Nothing to delete and a file already gone both count as done, so a caller may repeat a
    // deletion.
    EXPECT_TRUE(storage.deleteFile(std::nullopt).has_value());
    EXPECT_TRUE(storage.deleteFile("gone.jpg").has_value());
    store.mediaFile("here.jpg");
    EXPECT_TRUE(storage.deleteFile("here.jpg").has_value());
    EXPECT_FALSE(store.exists("here.jpg"));

    test::writeTextFile(store.root / "outside.jpg", "x");
    const auto refused = storage.deleteFile("../outside.jpg");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().as<FileError>()->code, FileErrorCode::invalidFileName);
    EXPECT_TRUE(std::filesystem::exists(store.root / "outside.jpg"));

    // Here full.jpg is a folder with a file inside. It exists and cannot be removed as a single
    // entry, which gives a real failure to pass on, unlike a missing file.
    test::writeTextFile(store.documents / "full.jpg" / "inside", "x");
    EXPECT_FALSE(storage.deleteFile("full.jpg").has_value()) << "a removal that fails is passed on";
}

} // namespace
} // namespace tw
