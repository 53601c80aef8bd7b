#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImport.h"

#include "FakePhotoLibrary.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Photos/PhotoLibrary.h"
#include "Support/TemporaryDirectory.h"
#include "UI/Core/ImageRedraw.h"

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

// A camera's picture: smooth gradients with fine texture, so its resampled
// copies differ wherever the decode that made them differs.
PixelBuffer texturedPicture(int width, int height) {
    PixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* p = pixels.pixel(x, y);
            const float grain = static_cast<float>((x * 7919 + y * 104729) % 17) / 170.0f;
            p[0] = 0.1f + 0.7f * static_cast<float>(x) / static_cast<float>(width) + grain;
            p[1] = 0.2f + 0.6f * static_cast<float>(y) / static_cast<float>(height) + grain;
            p[2] = 0.8f - 0.6f * static_cast<float>(x) / static_cast<float>(width) + grain;
            p[3] = 1.0f;
        }
    return pixels;
}

// A photo picked from the library is stored byte for byte and reaches the
// editor as its editing copy, read from the bytes as the grid reads the stored
// file. A PNG, or a JPEG the copy's size cannot reduce in its DCT, keeps the
// pixels the pick gave the editor when it decoded the whole photo first; a large
// JPEG now has the pixels the other routes give it.
TEST(PickedPhotoImport, StoresTheFileAsItCameAndReadsNoMoreOfItThanTheEditorDraws) {
    test::TemporaryDirectory home;
    UserDefaults defaults(home / "defaults.json");
    const PhotoLibrary library(AppPaths::underRoot(home.path(), home / "resources"), defaults);
    const auto client = PhotoLibraryImportClient::over(library, home / "Documents");
    CrashReporter reporter;
    struct Case {
        const char* name;
        int width, height;
        bool png;
        bool reducedInItsDCT;
    };
    for (const Case& c : {Case{"Large.jpg", 4000, 2667, false, true}, Case{"Small.jpg", 1500, 1000, false, false},
                          Case{"Large.png", 2400, 1600, true, false}}) {
        SCOPED_TRACE(c.name);
        const PixelBuffer picture = texturedPicture(c.width, c.height);
        const Bytes bytes = c.png ? encodePNG(picture).value() : encodeJPEG(picture).value();
        const fs::path original = library.folder(PhotoMediaType::image) / c.name;
        fs::create_directories(original.parent_path());
        ASSERT_TRUE(writeFileAtomically(original, bytes));
        const auto asset = library.assetAt(original);
        ASSERT_TRUE(asset.has_value());

        const ImageImportResult result = importPickedImage(client, reporter, *asset, {}, {});
        const auto* picked = std::get_if<ImageImportResult::success>(&result.value);
        ASSERT_NE(picked, nullptr);
        ASSERT_NE(picked->image, nullptr);
        EXPECT_EQ(readFile(picked->url).value(), bytes);

        const auto fromGrid = readEditingCopy(picked->url);
        ASSERT_TRUE(fromGrid.has_value());
        EXPECT_EQ(picked->image->width, fromGrid->image.pixels->width);
        EXPECT_EQ(picked->image->rgba, fromGrid->image.pixels->rgba);
        // What the editor drew from the whole decode, which the pick's effect
        // handed on as a picture that may have alpha.
        const BitmapImage fromWhole = downscaled(BitmapImage{std::make_shared<const PixelBuffer>(decodeImage(bytes).value().pixels),
                                                             1.0, ImageOrientation::up, true},
                                                 PreparedPhoto::kMaximumSide);
        EXPECT_EQ(picked->image->width, fromWhole.pixels->width);
        if (!c.reducedInItsDCT) {
            EXPECT_EQ(picked->image->rgba, fromWhole.pixels->rgba);
        }
    }
}

} // namespace
} // namespace tw
