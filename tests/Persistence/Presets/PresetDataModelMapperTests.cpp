/*
 * Checks the conversion between a preset in memory and its stored record, with the thumbnail kept
 * as a file that the record names. makeModel builds the record and writes the image, update
 * changes a record in place, and makePreset reads a record back. The fixture gives the mapper a
 * temporary directory as its thumbnail folder, so the tests can look at the files as well as the
 * fields. Damage is done by writing into a record's document fields directly.
 */
#include "Persistence/Presets/PresetDataModelMapper.h"

#include "PresetFixtures.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Leaves out the literal's closing null, which would otherwise become part of the document.
Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

class PresetDataModelMapperTest : public ::testing::Test {
protected:
    // Takes the name from fileName, so the checks on disk follow the naming rule instead of
    // spelling it out.
    fs::path thumbnailFile(const UUID& id) const { return dir_ / PresetThumbnailStorage::fileName(id); }

    // Must stay declared before mapper_: members are initialised in declaration order, and the
    // mapper's storage is built from this path.
    test::TemporaryDirectory dir_;
    PresetDataModelMapper mapper_{PresetThumbnailStorage{dir_.path()}};
};

TEST_F(PresetDataModelMapperTest, RoundTripsEveryPartOfThePresetWithItsThumbnail) {
    PresetData preset = test::gradedPreset(1, 1'700'000'000);
    preset.thumbnail = test::greyImage(16, 9);
    const auto model = mapper_.makeModel(preset);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->thumbnailPath, PresetThumbnailStorage::fileName(preset.id));
    EXPECT_TRUE(fs::exists(thumbnailFile(preset.id)));

    const auto back = mapper_.makePreset(*model);
    ASSERT_TRUE(back);
    // The image is decoded into a new object, so it is left out here and checked by its width
    // below.
    EXPECT_TRUE(test::sameExceptThumbnail(*back, preset));
    ASSERT_TRUE(back->thumbnail);
    EXPECT_EQ(back->thumbnail->width, 16);
}

TEST_F(PresetDataModelMapperTest, ARecordWithoutDocumentsMapsToTheNeutralGrade) {
    PresetDataModel model;
    model.name = "Bare";
    const auto preset = mapper_.makePreset(model);
    ASSERT_TRUE(preset);
    EXPECT_TRUE(preset->editCollection.empty());
    EXPECT_EQ(preset->curves.size(), 4u);
    // Two points per channel would also fit a curve that bends the tones, so the comparison with
    // defaultCurves() settles where they lie.
    for (const auto& [channel, points] : preset->curves) EXPECT_EQ(points.size(), 2u);
    EXPECT_TRUE(curvePointsByChannelEqual(preset->curves, defaultCurves()));
    EXPECT_TRUE(preset->hsl.bands.empty());
    EXPECT_EQ(preset->colorWheels, ColorWheelsAdjustments::neutral());
    // Nothing here sets an intensity, so 65 is what a preset gets from a record left at its
    // defaults.
    EXPECT_EQ(preset->filterIntensity, 65);
    EXPECT_EQ(preset->thumbnail, nullptr);
}

TEST_F(PresetDataModelMapperTest, OnlyADamagedColourWheelsDocumentIsForgiven) {
    // Both halves work on copies of this one good record, so the single broken field is the only
    // thing that can change the outcome.
    const auto good = mapper_.makeModel(test::gradedPreset(2, 0));
    ASSERT_TRUE(good);

    PresetDataModel wheels = *good;
    wheels.colorWheelsData = bytes("{not json");
    const auto mapped = mapper_.makePreset(wheels);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->colorWheels, ColorWheelsAdjustments::neutral());

    // Pointers to members let one loop damage three fields in turn. The copy is made afresh in
    // each pass; otherwise the first broken field would still be there to cause the later
    // failures.
    for (auto field : {&PresetDataModel::curvesData, &PresetDataModel::hslData, &PresetDataModel::editCollectionData}) {
        PresetDataModel damaged = *good;
        damaged.*field = bytes("{not json");
        const auto failed = mapper_.makePreset(damaged);
        ASSERT_FALSE(failed);
        EXPECT_TRUE(std::holds_alternative<JsonError>(failed.error()));
    }
}

TEST_F(PresetDataModelMapperTest, UpdatingWithoutAnImageRemovesTheThumbnailButKeepsIdAndDate) {
    PresetData preset = test::gradedPreset(3, 1000);
    preset.thumbnail = test::greyImage(4, 4);
    auto model = mapper_.makeModel(preset);
    ASSERT_TRUE(model);

    PresetData changed = preset;
    // A new id and a new date that update has to ignore: the record keeps 1000 although 5000 is
    // passed in.
    changed.id = UUID::random();
    changed.createdAt = Date::fromSecondsSince1970(5000);
    changed.name = "Renamed";
    changed.filterName.reset();
    changed.thumbnail = nullptr;
    ASSERT_TRUE(mapper_.update(*model, changed));
    EXPECT_EQ(model->id, preset.id);
    EXPECT_EQ(model->createdAt, preset.createdAt);
    EXPECT_EQ(model->name, "Renamed");
    EXPECT_EQ(model->filterName, std::nullopt);
    EXPECT_EQ(model->thumbnailPath, std::nullopt);
    // Looked up under the record's id. No file was ever written under changed.id, so a check there
    // would pass whatever update did.
    EXPECT_FALSE(fs::exists(thumbnailFile(preset.id)));

    // A preview given again is filed under the record's own id.
    changed.thumbnail = test::greyImage(2, 2);
    ASSERT_TRUE(mapper_.update(*model, changed));
    EXPECT_EQ(model->thumbnailPath, PresetThumbnailStorage::fileName(preset.id));
    EXPECT_TRUE(fs::exists(thumbnailFile(preset.id)));
}

TEST_F(PresetDataModelMapperTest, AFailedUpdateLeavesTheRecordAsItWas) {
    auto model = mapper_.makeModel(test::gradedPreset(4, 0));
    ASSERT_TRUE(model);
    // update works on the record through a reference, so the comparison needs a copy taken before
    // the call.
    const PresetDataModel before = *model;
    // The new name is the trace a half-done update would leave if it wrote fields before the image
    // failed to encode.
    PresetData changed = test::gradedPreset(4, 0, "Renamed");
    changed.thumbnail = std::make_shared<const PixelBuffer>(); // cannot be encoded
    const auto updated = mapper_.update(*model, changed);
    ASSERT_FALSE(updated);
    EXPECT_EQ(test::ownCase(updated.error()), PresetsRepositoryError::thumbnailEncodingFailed);
    EXPECT_EQ(model->name, before.name);
    EXPECT_EQ(model->thumbnailPath, before.thumbnailPath);
}

} // namespace
} // namespace tw
