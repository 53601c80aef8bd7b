#pragma once

// A photo library described by the test: assets with their resources, edits,
// cloud state and frame rates, and a picker whose transfer writes a small file
// into Documents. Every request is counted, so a test can show that a path
// never asked the library.

#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImportClient.h"
#include "Platform/Foundation/FileIO.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

struct FakeAsset {
    PhotoAsset asset;
    std::vector<AssetResource> resources;
    std::uint32_t subtypes = 0;
    // The original's answer: delivered (local), in the cloud, or cancelled.
    bool originalLocal = true;
    bool originalInCloud = false;
    bool originalCancelled = false;
    bool currentInCloud = false; // the picker's copy must come from the cloud
    std::optional<float> frameRate;
    std::optional<CurrentBaseLog> originalLog;
    std::optional<CurrentBaseLog> importedLog; // the log the picker's copy shows
    Bytes originalData = Bytes(3000, 7);
    std::optional<std::error_code> dataError; // the data request fails after the first chunk
    bool failsAtStart = false;               // the data request fails before any chunk
    std::optional<std::error_code> transferError;
    bool transferGivesNothing = false;
};

struct FakeLibraryLog {
    std::atomic<int> videoRequests = 0;
    std::atomic<int> dataRequests = 0;
    std::atomic<int> transfers = 0;
};

inline FakeAsset videoAsset(std::string id, std::int64_t size = 3000) {
    FakeAsset a;
    a.asset = PhotoAsset{id, PhotoMediaType::video, "/library/" + id + ".mov"};
    a.resources = {AssetResource{AssetResourceType::video, id + ".MOV", size, id}};
    return a;
}

inline PhotoLibraryImportClient fakeLibrary(const std::filesystem::path& documents, std::vector<FakeAsset> assets,
                                            std::shared_ptr<FakeLibraryLog> log = std::make_shared<FakeLibraryLog>()) {
    auto byId = std::make_shared<std::map<std::string, FakeAsset>>();
    for (auto& a : assets) (*byId)[a.asset.localIdentifier] = a;
    auto client = PhotoLibraryImportClient::empty(documents);
    auto find = [byId](const std::string& id) -> const FakeAsset* {
        auto it = byId->find(id);
        return it == byId->end() ? nullptr : &it->second;
    };
    client.fetchAsset = [find](std::string_view id) -> std::optional<PhotoAsset> {
        if (auto* a = find(std::string(id))) return a->asset;
        return std::nullopt;
    };
    client.supportedContentTypes = [](const PhotoAsset& item) {
        std::vector<UniformType> types;
        if (item.mediaType == PhotoMediaType::video) types.push_back(UniformType::quickTimeMovie());
        types.push_back(UniformType::jpeg());
        return types;
    };
    client.resources = [find](const PhotoAsset& asset) {
        auto* a = find(asset.localIdentifier);
        return a ? a->resources : std::vector<AssetResource>{};
    };
    client.mediaSubtypes = [find](const PhotoAsset& asset) {
        auto* a = find(asset.localIdentifier);
        return a ? a->subtypes : 0u;
    };
    client.requestVideo = [find, log, documents](const PhotoAsset& asset, VideoRequestVersion version) {
        ++log->videoRequests;
        VideoRequestAnswer answer;
        auto* a = find(asset.localIdentifier);
        if (!a) return answer;
        if (version == VideoRequestVersion::current) {
            if (a->currentInCloud) answer.isInCloud = true;
            else answer.file = documents / ("current-" + asset.localIdentifier + ".mov");
            return answer;
        }
        answer.isCancelled = a->originalCancelled;
        if (a->originalLocal && !a->originalCancelled) answer.file = "/library/original-" + asset.localIdentifier + ".mov";
        answer.isInCloud = a->originalInCloud;
        return answer;
    };
    client.requestResourceData = [find, log](const AssetResource& resource, bool, const auto& receive,
                                             const auto& progress, std::stop_token stop) -> std::error_code {
        ++log->dataRequests;
        auto* a = find(resource.assetIdentifier);
        if (!a) return std::make_error_code(std::errc::no_such_file_or_directory);
        if (a->failsAtStart) return std::make_error_code(std::errc::io_error);
        const std::size_t half = a->originalData.size() / 2;
        for (std::size_t at = 0; at < a->originalData.size(); at += half) {
            if (stop.stop_requested()) return std::make_error_code(std::errc::operation_canceled);
            const auto count = std::min(half, a->originalData.size() - at);
            if (!receive(std::span<const std::uint8_t>(a->originalData.data() + at, count)))
                return std::make_error_code(std::errc::operation_canceled);
            if (progress) progress(static_cast<double>(at + count) / static_cast<double>(a->originalData.size()));
            if (a->dataError) return *a->dataError;
        }
        return {};
    };
    client.transferVideo = [find, log, documents](const PhotoAsset& item, const auto& progress, std::stop_token stop)
        -> std::expected<std::optional<PickerVideoModel>, std::error_code> {
        ++log->transfers;
        auto* a = find(item.localIdentifier);
        if (a && a->transferError) return std::unexpected(*a->transferError);
        if (a && a->transferGivesNothing) return std::optional<PickerVideoModel>();
        if (progress) progress(0.5);
        const auto file = documents / ("picker-" + item.localIdentifier + ".mov");
        std::filesystem::create_directories(documents);
        (void)writeFileAtomically(file, std::string_view("picker copy"));
        if (progress) progress(1.0);
        if (stop.stop_requested()) return std::unexpected(std::make_error_code(std::errc::operation_canceled));
        return std::optional<PickerVideoModel>(PickerVideoModel{file});
    };
    client.nominalFrameRate = [find](const std::filesystem::path& clip) -> std::optional<float> {
        const std::string name = clip.stem().string();
        const std::string prefix = "original-";
        if (name.rfind(prefix, 0) != 0) return std::nullopt;
        auto* a = find(name.substr(prefix.size()));
        return a ? a->frameRate : std::nullopt;
    };
    client.detectAppleLog = [find](const std::filesystem::path& clip) -> std::optional<CurrentBaseLog> {
        const std::string name = clip.stem().string();
        for (const std::string prefix : {"original-", "picker-"}) {
            if (name.rfind(prefix, 0) != 0) continue;
            auto* a = find(name.substr(prefix.size()));
            if (!a) return std::nullopt;
            return prefix == "original-" ? a->originalLog : a->importedLog;
        }
        return std::nullopt;
    };
    return client;
}

} // namespace tw::test
