#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedVideoQuestions.h"

#include "FakePhotoLibrary.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class PickedVideoQuestionsTest : public ::testing::Test {
protected:
    PhotoLibraryImportClient libraryOf(std::vector<test::FakeAsset> assets) {
        return test::fakeLibrary(documents.path(), std::move(assets), log);
    }
    test::TemporaryDirectory documents;
    std::shared_ptr<test::FakeLibraryLog> log = std::make_shared<test::FakeLibraryLog>();
};

TEST_F(PickedVideoQuestionsTest, AnEditedSlowMotionClipIsNotCopiedAsOriginal) {
    auto asset = test::videoAsset("slomo");
    asset.subtypes = kHighFrameRateVideoSubtype;
    asset.resources.push_back({AssetResourceType::fullSizeVideo, "edit.mov", 10, "slomo"});
    EXPECT_FALSE(shouldImportOriginal(libraryOf({asset}), asset.asset));
    EXPECT_EQ(log->videoRequests, 0) << "decided before the frame rate is read";
}

TEST_F(PickedVideoQuestionsTest, ACancelledOriginalRequestIsNeitherLocalNorInTheCloud) {
    auto asset = test::videoAsset("c");
    asset.originalCancelled = true;
    asset.originalInCloud = true;
    EXPECT_EQ(originalVideoLocalStatus(libraryOf({asset}), asset.asset), OriginalVideoLocalStatus{});

    auto local = test::videoAsset("l");
    local.originalInCloud = true;
    local.frameRate = 30;
    EXPECT_EQ(originalVideoLocalStatus(libraryOf({local}), local.asset), (OriginalVideoLocalStatus{true, false, 30.0f}));
}

TEST_F(PickedVideoQuestionsTest, ThePickerSourceReportsTheEditsSizeAndAsksNothingWithoutAnAsset) {
    const auto library = libraryOf({});
    EXPECT_EQ(pickerTransferSource(library, std::nullopt), PickerTransferSource{});
    EXPECT_EQ(log->videoRequests, 0);

    auto edited = test::videoAsset("e", 100);
    edited.resources.push_back({AssetResourceType::fullSizeVideo, "edit.mov", 250, "e"});
    edited.currentInCloud = true;
    const auto editedLibrary = libraryOf({edited});
    EXPECT_EQ(pickerTransferSource(editedLibrary, edited.asset), (PickerTransferSource{true, 250}));
    EXPECT_EQ(assetVideoResources(editedLibrary, edited.asset)->fileSize, 100);
}

TEST_F(PickedVideoQuestionsTest, TheOriginalsLogIsRecoveredOnlyWhenTheEditLostIt) {
    auto asset = test::videoAsset("log");
    asset.originalLog = CurrentBaseLog::appleLog2;
    const auto imported = VideoState::success(documents / "picker-log.mov");
    EXPECT_EQ(appleLogOfEditedOriginal(libraryOf({asset}), asset.asset, imported), std::nullopt) << "unedited";

    asset.resources.push_back({AssetResourceType::fullSizeVideo, "edit.mov", 10, "log"});
    const auto library = libraryOf({asset});
    EXPECT_EQ(appleLogOfEditedOriginal(library, asset.asset, imported), CurrentBaseLog::appleLog2);
    EXPECT_EQ(appleLogOfEditedOriginal(library, asset.asset, VideoState::empty()), std::nullopt);
    asset.importedLog = CurrentBaseLog::appleLog;
    EXPECT_EQ(appleLogOfEditedOriginal(libraryOf({asset}), asset.asset, imported), std::nullopt);
}

} // namespace
} // namespace tw
