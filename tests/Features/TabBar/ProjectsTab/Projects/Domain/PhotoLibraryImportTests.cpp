#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImport.h"

#include "FakePhotoLibrary.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Recorded {
    std::vector<std::pair<bool, std::optional<std::int64_t>>> starts;
    std::vector<double> progress;
    PickerImportCallbacks callbacks() {
        return {[this](bool cloud, std::optional<std::int64_t> size) { starts.emplace_back(cloud, size); },
                [this](double f) { progress.push_back(f); }};
    }
};

std::vector<std::string> fallbackReasons(const CrashReporter& reporter) {
    std::vector<std::string> reasons;
    for (const auto& entry : reporter.recentEntries())
        if (entry.value("domain", "") == "Tintwell.VideoImportFallback") reasons.push_back(entry["userInfo"]["reason"]);
    return reasons;
}

class PhotoLibraryImportTest : public ::testing::Test {
protected:
    VideoImportResult importVideo(std::vector<test::FakeAsset> assets, const PhotoAsset& item, bool cellular = false) {
        library = test::fakeLibrary(documents.path(), std::move(assets), log);
        return importPickedVideo(library, reporter, item, cellular, recorded.callbacks(), {});
    }

    test::TemporaryDirectory documents;
    std::shared_ptr<test::FakeLibraryLog> log = std::make_shared<test::FakeLibraryLog>();
    PhotoLibraryImportClient library = PhotoLibraryImportClient::empty(documents.path());
    CrashReporter reporter;
    Recorded recorded;
};

TEST_F(PhotoLibraryImportTest, AnAudiovisualContentTypeMakesTheItemAVideo) {
    auto client = test::fakeLibrary(documents.path(), {});
    EXPECT_TRUE(isPickedVideo(client, PhotoAsset{"clip", PhotoMediaType::video, "a.mov"}));
    EXPECT_FALSE(isPickedVideo(client, PhotoAsset{"still", PhotoMediaType::image, "a.jpg"}));
    client.supportedContentTypes = [](const PhotoAsset&) { return std::vector<UniformType>{}; };
    EXPECT_FALSE(isPickedVideo(client, PhotoAsset{"clip", PhotoMediaType::video, "a.mov"}));
}

TEST_F(PhotoLibraryImportTest, TheFrameRateDecidesBetweenOriginalAndPickerForAnUneditedClip) {
    struct Case {
        std::optional<float> rate;
        std::uint32_t subtypes;
        bool copiesOriginal;
    };
    for (const Case& c : {Case{60.0f, 0, false}, Case{60.01f, 0, true}, Case{std::nullopt, 0, false},
                          Case{24.0f, kHighFrameRateVideoSubtype, true}}) {
        auto asset = test::videoAsset("clip");
        asset.frameRate = c.rate;
        asset.subtypes = c.subtypes;
        recorded = {};
        const auto result = importVideo({asset}, asset.asset);
        const auto* ready = std::get_if<VideoImportResult::videoState>(&result.value);
        ASSERT_TRUE(ready) << c.rate.value_or(-1);
        const auto file = importedFile(ready->state);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->filename().string().starts_with("picker-"), !c.copiesOriginal) << c.rate.value_or(-1);
        if (c.copiesOriginal) {
            EXPECT_EQ(file->extension(), ".mov");
            EXPECT_EQ(readFile(*file).value(), asset.originalData);
            EXPECT_EQ(recorded.starts, (decltype(recorded.starts){{false, 3000}}));
        }
    }
}

TEST_F(PhotoLibraryImportTest, AnEditedClipTakesThePickerCopyAndRecoversTheLogTheEditLost) {
    auto asset = test::videoAsset("edit");
    asset.resources.insert(asset.resources.begin(),
                           AssetResource{AssetResourceType::fullSizeVideo, "FullSizeRender.mov", 5000, "edit"});
    asset.subtypes = kHighFrameRateVideoSubtype;
    asset.frameRate = 120;
    asset.originalLog = CurrentBaseLog::appleLog;
    auto result = importVideo({asset}, asset.asset);
    auto* ready = std::get_if<VideoImportResult::videoState>(&result.value);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->appleLogFromOriginal, CurrentBaseLog::appleLog);
    EXPECT_EQ(recorded.starts, (decltype(recorded.starts){{false, 5000}})) << "the rendered edit's size";

    asset.importedLog = CurrentBaseLog::appleLog; // the copy kept its own profile
    result = importVideo({asset}, asset.asset);
    EXPECT_EQ(std::get<VideoImportResult::videoState>(result.value).appleLogFromOriginal, std::nullopt);
}

TEST_F(PhotoLibraryImportTest, ACloudOriginalIsOfferedForDownloadAndNeverFetched) {
    auto asset = test::videoAsset("cloud");
    asset.subtypes = kHighFrameRateVideoSubtype;
    asset.originalLocal = false;
    asset.originalInCloud = true;
    asset.resources[0].fileSize = std::nullopt;
    const auto result = importVideo({asset}, asset.asset, /*cellular*/ true);
    const auto* prompt = std::get_if<VideoImportResult::promptOriginalDownload>(&result.value);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->pending.assetIdentifier, "cloud");
    EXPECT_EQ(prompt->pending.fileSize, std::nullopt);
    EXPECT_TRUE(prompt->pending.isCellular);
    EXPECT_TRUE(recorded.starts.empty());
    EXPECT_EQ(log->dataRequests, 0);
}

TEST_F(PhotoLibraryImportTest, AFastClipWhoseOriginalIsInTheCloudGoesThroughThePicker) {
    auto asset = test::videoAsset("fast");
    asset.originalLocal = false;
    asset.originalInCloud = true;
    asset.frameRate = 120; // unreadable without the network
    const auto result = importVideo({asset}, asset.asset);
    EXPECT_TRUE(std::holds_alternative<VideoImportResult::videoState>(result.value));
    EXPECT_EQ(log->transfers, 1);
}

TEST_F(PhotoLibraryImportTest, WithoutRoomForTheOriginalTheImportFailsBeforeItStarts) {
    auto asset = test::videoAsset("big", 1'000'000'000);
    asset.subtypes = kHighFrameRateVideoSubtype;
    library = test::fakeLibrary(documents.path(), {asset}, log);
    library.hasRoomForCopy = [](std::int64_t bytes) { return bytes + 262'144'000 < 100'000'000; };
    const auto result = importPickedVideo(library, reporter, asset.asset, false, recorded.callbacks(), {});
    const auto& ready = std::get<VideoImportResult::videoState>(result.value);
    EXPECT_EQ(ready.state, VideoState::failure(make_error_code(VideoImportError::insufficientFreeSpace)));
    EXPECT_TRUE(recorded.starts.empty());
    EXPECT_EQ(log->dataRequests, 0);
}

TEST_F(PhotoLibraryImportTest, FallbacksToThePickerCarryTheirReasonAndSize) {
    auto failing = test::videoAsset("failing");
    failing.subtypes = kHighFrameRateVideoSubtype;
    failing.dataError = std::make_error_code(std::errc::io_error);
    auto noResource = test::videoAsset("bare");
    noResource.subtypes = kHighFrameRateVideoSubtype;
    noResource.resources.clear();
    auto nowhere = test::videoAsset("nowhere");
    nowhere.subtypes = kHighFrameRateVideoSubtype;
    nowhere.originalLocal = false;

    struct Case {
        test::FakeAsset asset;
        std::string reason;
        std::optional<std::int64_t> size;
    };
    for (const Case& c : {Case{failing, "original_copy_failed", 3000}, Case{noResource, "missing_original_resource", {}},
                          Case{nowhere, "local_original_unavailable", 3000}}) {
        const auto result = importVideo({c.asset}, c.asset.asset);
        const auto* picker = std::get_if<VideoImportResult::pickerFallback>(&result.value);
        ASSERT_TRUE(picker) << c.reason;
        EXPECT_EQ(picker->reason, c.reason);
        EXPECT_EQ(picker->fileSize, c.size);
        EXPECT_TRUE(importedFile(picker->state)->filename().string().starts_with("picker-")) << c.reason;
    }
    for (const auto& entry : fs::directory_iterator(documents.path()))
        EXPECT_TRUE(entry.path().filename().string().starts_with("picker-")) << "left behind: " << entry.path();
}

TEST_F(PhotoLibraryImportTest, PickerTransferFailuresAreReportedUnlessExpected) {
    auto unknown = test::videoAsset("unknown");
    library = test::fakeLibrary(documents.path(), {}, log);
    struct Case {
        std::error_code error;
        bool empty;
        bool recorded;
    };
    const PhotoAsset item{"missing", PhotoMediaType::video, "x.mov"};
    for (const Case& c : {Case{make_error_code(PickerTransferError::cancelled), true, false},
                          Case{make_error_code(PickerTransferError::unsupportedContent), true, false},
                          Case{std::make_error_code(std::errc::no_space_on_device), false, true}}) {
        CrashReporter local;
        library.transferVideo = [&](const PhotoAsset&, const auto&, std::stop_token) {
            return std::expected<std::optional<PickerVideoModel>, std::error_code>(std::unexpected(c.error));
        };
        const auto result = importPickedVideo(library, local, item, false, recorded.callbacks(), {});
        const auto& state = std::get<VideoImportResult::videoState>(result.value).state;
        EXPECT_EQ(state == VideoState::empty(), c.empty) << c.error.message();
        EXPECT_EQ(local.recentEntries().size() == 2, c.recorded) << c.error.message();
    }
}

PickerImageModel pickedImage(Bytes data) {
    PickerImageModel model;
    model.image.pixels = PixelBuffer(4, 3);
    model.data = std::move(data);
    return model;
}

TEST_F(PhotoLibraryImportTest, AStillKeepsItsBytesOrIsWrittenAsPNG) {
    const Bytes jpeg = encodeJPEG(PixelBuffer(4, 3)).value();
    for (const auto& [data, extension] : {std::pair{jpeg, std::string(".jpeg")}, std::pair{Bytes{1, 2, 3}, std::string(".png")}}) {
        library.transferImage = [data](const PhotoAsset&, const auto&, std::stop_token) {
            return std::expected<std::optional<PickerImageModel>, std::error_code>(pickedImage(data));
        };
        recorded = {};
        const auto result = importPickedImage(library, reporter, PhotoAsset{}, recorded.callbacks(), {});
        const auto* success = std::get_if<ImageImportResult::success>(&result.value);
        ASSERT_TRUE(success);
        EXPECT_EQ(success->url.parent_path(), documents.path());
        EXPECT_EQ(success->url.extension(), extension);
        const Bytes written = readFile(success->url).value();
        if (extension == ".jpeg") EXPECT_EQ(written, jpeg);
        else EXPECT_EQ((std::vector<std::uint8_t>(written.begin() + 1, written.begin() + 4)), (Bytes{'P', 'N', 'G'}));
        EXPECT_EQ(recorded.starts, (decltype(recorded.starts){{false, std::nullopt}}));
    }
}

TEST_F(PhotoLibraryImportTest, AStillThePickerDoesNotDeliverFailsUnreported) {
    const auto result = importPickedImage(library, reporter, PhotoAsset{}, recorded.callbacks(), {});
    const auto* failure = std::get_if<ImageImportResult::failure>(&result.value);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, make_error_code(PickerTransferError::importFailed));
    EXPECT_TRUE(reporter.recentEntries().empty());
}

TEST_F(PhotoLibraryImportTest, DownloadingTheOriginalChecksTheResourceAndTheSpace) {
    auto asset = test::videoAsset("cloud", 1'000'000'000);
    library = test::fakeLibrary(documents.path(), {asset}, log);
    const auto noProgress = [](double) {};
    EXPECT_EQ(downloadOriginalVideo(library, reporter, "gone", noProgress, {}),
              VideoState::failure(make_error_code(VideoImportError::originalResourceUnavailable)));

    library.hasRoomForCopy = [](std::int64_t) { return false; };
    EXPECT_EQ(downloadOriginalVideo(library, reporter, "cloud", noProgress, {}),
              VideoState::failure(make_error_code(VideoImportError::insufficientFreeSpace)));
    EXPECT_EQ(fallbackReasons(reporter), std::vector<std::string>{"insufficient_free_space_before_download"});
    EXPECT_EQ(log->dataRequests, 0);

    library.hasRoomForCopy = [](std::int64_t) { return true; };
    const VideoState fetched = downloadOriginalVideo(library, reporter, "cloud", noProgress, {});
    ASSERT_TRUE(importedFile(fetched));
    EXPECT_EQ(readFile(*importedFile(fetched)).value(), asset.originalData);
}

} // namespace
} // namespace tw
