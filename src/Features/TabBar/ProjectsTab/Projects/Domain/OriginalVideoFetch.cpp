#include "Features/TabBar/ProjectsTab/Projects/Domain/OriginalVideoFetch.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Photos/LibraryFilePlacement.h"
#include "Platform/Services/Logger.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace tw {

namespace fs = std::filesystem;

namespace {

void logFallback(std::string_view why) {
    Logger::shared().log(LogLevel::warning,
                         "Original video fetch failed, falling back to picker transfer: " + std::string(why));
}

// An exclusive create: a partial file never truncates anything that is there.
std::optional<std::ofstream> openPartial(const fs::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::out | std::ios::noreplace);
    if (!out) return std::nullopt;
    return out;
}

} // namespace

std::string fetchedOriginalExtension(const std::string& originalFilename) {
    std::string extension = fs::path(originalFilename).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    const bool plain = !extension.empty() && extension.size() <= 8 &&
                       std::ranges::all_of(extension, [](unsigned char c) { return std::isalnum(c) != 0; });
    if (!plain) return "mov";
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

std::optional<fs::path> fetchOriginalVideo(const PhotoLibraryImportClient& library, const AssetResource& resource,
                                           bool allowsNetworkAccess, const std::function<void(double)>& progress,
                                           std::stop_token stop) {
    const fs::path& documents = library.documentsDirectory;
    if (auto made = createDirectories(documents); !made) {
        logFallback(made.error().message);
        return std::nullopt;
    }
    const std::string id = dependency<UUIDKey>()().uuidString();
    const fs::path partial = documents / ("." + id + ".partial");
    auto out = openPartial(partial);
    if (!out) {
        logFallback("cannot create " + partial.string());
        return std::nullopt;
    }
    bool writeFailed = false;
    const auto receive = [&](std::span<const std::uint8_t> chunk) {
        out->write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        writeFailed = !*out;
        return !writeFailed; // a failed chunk stops the request; later ones are never written
    };
    std::error_code requestError = library.requestResourceData(resource, allowsNetworkAccess, receive, progress, stop);
    out->close();
    if (writeFailed || !*out) requestError = std::make_error_code(std::errc::io_error);
    else if (!requestError && stop.stop_requested()) requestError = std::make_error_code(std::errc::operation_canceled);
    std::error_code ignored;
    if (requestError) {
        fs::remove(partial, ignored);
        logFallback(requestError.message());
        return std::nullopt;
    }
    auto placed = placeCopy(partial, documents, id + "." + fetchedOriginalExtension(resource.originalFilename),
                            /*moveSource*/ true);
    if (!placed) {
        fs::remove(partial, ignored);
        logFallback(placed.error().message);
        return std::nullopt;
    }
    return *placed;
}

} // namespace tw
