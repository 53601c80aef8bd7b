/*
 * Runs the presets repository on an in-memory container, with thumbnails written to a temporary
 * directory. The fixture keeps hold of the container it gives to the repository, so a test can
 * read or damage the raw records and then see what fetch makes of them. Whether saves are accepted
 * hangs on the isPersistent flag passed to make, not on the kind of container, which is the same
 * in all the tests.
 */
#include "Persistence/Presets/PresetsRepository.h"

#include "Persistence/Presets/PresetsStore.h"
#include "Platform/Foundation/Json.h"
#include "PresetFixtures.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

class PresetsRepositoryTest : public ::testing::Test {
protected:
    // Has to run before records(), since it fills container_; a second call would put a new, empty
    // store in its place. The repository holds a pointer to reporter_ and a factory that captures
    // this, so it must not outlive the fixture.
    PresetsRepository make(bool isPersistent = true) {
        auto container = PresetsStore::openInMemory();
        EXPECT_TRUE(container);
        container_ = *container;
        return PresetsRepository(
            *container_, [this] { return PresetDataModelMapper(PresetThumbnailStorage{dir_.path()}); }, isPersistent,
            &reporter_);
    }
    // Reads through a new context on the shared container, past the repository, so it also returns
    // records that fetch would leave out. A failed fetch gives an empty list.
    std::vector<PresetDataModel> records() const {
        auto found = ModelContext(*container_).fetch<PresetDataModel>();
        return found ? *found : std::vector<PresetDataModel>{};
    }
    static std::vector<std::string> names(const std::vector<PresetData>& presets) {
        std::vector<std::string> out;
        for (const auto& p : presets) out.push_back(p.name);
        return out;
    }

    test::TemporaryDirectory dir_;
    CrashReporter reporter_;
    // Empty until make() opens a store.
    std::optional<ModelContainer> container_;
};

TEST_F(PresetsRepositoryTest, ListsNewestFirst) {
    auto repository = make();
    EXPECT_EQ(repository.fetch().value(), std::vector<PresetData>{});
    // The dates go in as 100, 200, 150, so neither the order of saving nor its reverse gives the
    // expected B, C, A.
    ASSERT_TRUE(repository.save(test::gradedPreset(1, 100, "A")));
    ASSERT_TRUE(repository.save(test::gradedPreset(2, 200, "B")));
    ASSERT_TRUE(repository.save(test::gradedPreset(3, 150, "C")));
    EXPECT_EQ(names(repository.fetch().value()), (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(PresetsRepositoryTest, SavingAStoredIdUpdatesItsRecordAndKeepsItsDate) {
    auto repository = make();
    const PresetData original = test::gradedPreset(1, 100, "Warm");
    ASSERT_TRUE(repository.save(original));
    EXPECT_TRUE(records()[0].thumbnailPath == std::nullopt);
    // The temporary directory is itself the thumbnail folder here, so a preset without an image
    // must leave it empty.
    EXPECT_TRUE(fs::is_empty(dir_.path()));

    PresetData changed = original;
    changed.name = "Warmer";
    changed.filterName = "Fuji";
    changed.editCollection = {EditCollection{EditOption::saturation, 30}};
    // This date must be dropped: the record keeps 100, which is why expected below is the changed
    // preset with the original date put back.
    changed.createdAt = Date::fromSecondsSince1970(999);
    changed.thumbnail = test::greyImage(6, 4);
    ASSERT_TRUE(repository.save(changed));

    const auto stored = records();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].thumbnailPath, "preset_thumb_" + original.id.uuidString() + ".jpg");
    const auto listed = repository.fetch().value();
    ASSERT_EQ(listed.size(), 1u);
    PresetData expected = changed;
    expected.createdAt = original.createdAt;
    EXPECT_TRUE(test::sameExceptThumbnail(listed[0], expected));
    ASSERT_TRUE(listed[0].thumbnail);
    EXPECT_EQ(listed[0].thumbnail->width, 6);
}

TEST_F(PresetsRepositoryTest, AStoreHeldInMemoryRefusesSaves) {
    // The container works as in the other tests; the flag alone makes save refuse. Reading stays
    // possible and gives an empty list.
    auto repository = make(false);
    const auto saved = repository.save(test::gradedPreset(1, 100));
    ASSERT_FALSE(saved);
    EXPECT_EQ(test::ownCase(saved.error()), PresetsRepositoryError::storeUnavailable);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(repository.fetch().value(), std::vector<PresetData>{});
}

TEST_F(PresetsRepositoryTest, DeletesTheRecordWithItsThumbnail) {
    auto repository = make();
    // Removing a preset that was never saved is an error, unlike deleting a thumbnail file that is
    // not there.
    const auto missing = repository.remove(test::gradedPreset(9, 0));
    ASSERT_FALSE(missing);
    EXPECT_EQ(test::ownCase(missing.error()), PresetsRepositoryError::presetNotFound);

    PresetData withImage = test::gradedPreset(1, 100);
    withImage.thumbnail = test::greyImage(2, 2);
    PresetData fileGone = test::gradedPreset(2, 200);
    fileGone.thumbnail = test::greyImage(2, 2);
    ASSERT_TRUE(repository.save(withImage));
    ASSERT_TRUE(repository.save(fileGone));
    // The file vanishes without the repository knowing. Removing the preset must still succeed, or
    // its record could not be got rid of.
    fs::remove(dir_ / PresetThumbnailStorage::fileName(fileGone.id));

    ASSERT_TRUE(repository.remove(withImage));
    EXPECT_FALSE(fs::exists(dir_ / PresetThumbnailStorage::fileName(withImage.id)));
    ASSERT_TRUE(repository.remove(fileGone));
    EXPECT_TRUE(records().empty());
}

TEST_F(PresetsRepositoryTest, ADamagedPresetIsLeftOutAndRecordedWithoutHidingTheOthers) {
    auto repository = make();
    ASSERT_TRUE(repository.save(test::gradedPreset(1, 100, "Good")));
    ASSERT_TRUE(repository.save(test::gradedPreset(2, 200, "Damaged")));
    ASSERT_TRUE(repository.save(test::gradedPreset(3, 300, "Odd wheels")));
    // records() hands out copies, so a change counts only once the model is inserted and saved
    // again. Inserting under a stored id replaces that record, so the store still holds three and
    // not six.
    for (PresetDataModel model : records()) {
        // An unclosed bracket is enough to make a document unreadable. Broken curves cost the
        // preset its place in the list, while broken wheels fall back to neutral and keep it.
        if (model.name == "Damaged") model.curvesData = Bytes{'{'};
        if (model.name == "Odd wheels") model.colorWheelsData = Bytes{'['};
        ModelContext context(*container_);
        context.insert(model);
        ASSERT_TRUE(context.save());
    }
    const auto listed = repository.fetch();
    ASSERT_TRUE(listed);
    // Newest first, 300 before 100; the damaged preset at 200 would have stood between them.
    EXPECT_EQ(names(*listed), (std::vector<std::string>{"Odd wheels", "Good"}));
    const auto entries = reporter_.recentEntries();
    // A single entry: the wheels that fell back to neutral are not reported.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["userInfo"]["operation"], "presets_fetch_item");
    // The fixture derives the id from its first argument alone, so the date 0 still gives the id
    // of the preset saved with 200.
    EXPECT_EQ(entries[0]["userInfo"]["presetID"], test::gradedPreset(2, 0).id.uuidString());
}

} // namespace
} // namespace tw
