/*
 * Exercises the thumbnail files directly, without records or a mapper: saving, loading and
 * deleting by file name for one preset id. The storage uses a subfolder of the temporary
 * directory, so a test can place a file outside the storage folder that is still cleared away with
 * the rest.
 */
#include "Persistence/Presets/PresetThumbnailStorage.h"

#include "PresetFixtures.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

namespace fs = std::filesystem;

class PresetThumbnailStorageTest : public ::testing::Test {
protected:
    // A folder that has not been made counts as empty, because directory_iterator throws on a
    // missing path.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        if (!fs::exists(storage_.documentsDirectory)) return names;
        for (const auto& entry : fs::directory_iterator(storage_.documentsDirectory))
            names.push_back(entry.path().filename().string());
        return names;
    }

    test::TemporaryDirectory dir_;
    PresetThumbnailStorage storage_{dir_ / "Documents"};
    // Lower case here, while the expected file name has the id in upper case, so the test also
    // fixes the spelling.
    UUID id_ = *UUID::fromString("0a1b2c3d-0000-4000-8000-00000000abcd");
};

TEST_F(PresetThumbnailStorageTest, WritesOneJpegPerPresetNamedByItsId) {
    const auto none = storage_.saveThumbnail(nullptr, id_);
    ASSERT_TRUE(none);
    // No image is a success that yields no name, not an error.
    EXPECT_EQ(*none, std::nullopt);
    EXPECT_TRUE(files().empty());

    const auto first = storage_.saveThumbnail(test::greyImage(8, 6, 0.1f), id_);
    const auto second = storage_.saveThumbnail(test::greyImage(12, 4, 0.5f), id_);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(**second, "preset_thumb_0A1B2C3D-0000-4000-8000-00000000ABCD.jpg");
    // Both saves share an id and therefore a name, so the 12 by 4 image replaces the 8 by 6 one.
    EXPECT_EQ(files(), std::vector<std::string>{**second});

    const SharedImage loaded = storage_.loadThumbnail(**second);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 12);
    EXPECT_EQ(loaded->height, 4);
    // JPEG is lossy, so the level is compared with a tolerance.
    EXPECT_NEAR(loaded->pixel(5, 2)[1], 0.5f, 0.02f);
}

TEST_F(PresetThumbnailStorageTest, RefusesAnImageThatCannotBeEncoded) {
    const auto saved = storage_.saveThumbnail(std::make_shared<const PixelBuffer>(), id_);
    ASSERT_FALSE(saved);
    EXPECT_EQ(test::ownCase(saved.error()), PresetsRepositoryError::thumbnailEncodingFailed);
    EXPECT_TRUE(files().empty());
}

TEST_F(PresetThumbnailStorageTest, DeletingIsQuietForNothingToDeleteAndNeverLeavesTheFolder) {
    ASSERT_TRUE(storage_.saveThumbnail(test::greyImage(2, 2), id_));
    test::writeTextFile(dir_ / "outside.jpg", "not ours");
    for (const std::optional<std::string>& name : {std::optional<std::string>{}, std::optional<std::string>{"gone.jpg"},
                                                  std::optional<std::string>{"../outside.jpg"}}) {
        // Success is reported for no name, for a missing file and for a name that climbs out of
        // the folder, so only the file's survival below shows that the last was left alone.
        EXPECT_TRUE(storage_.deleteThumbnail(name));
    }
    EXPECT_TRUE(fs::exists(dir_ / "outside.jpg"));
    EXPECT_EQ(storage_.loadThumbnail("../outside.jpg"), nullptr);
    EXPECT_EQ(storage_.loadThumbnail("missing.jpg"), nullptr);

    EXPECT_TRUE(storage_.deleteThumbnail(PresetThumbnailStorage::fileName(id_)));
    EXPECT_TRUE(files().empty());
}

} // namespace
} // namespace tw
