#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/BatchPhotoDecode.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoExportRender.h"
#include "Platform/Photos/PhotoAuthorizationStatus.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tw {

// What the photo editor's effects reach outside the reducer: the photo
// library's add permission, the batch photo decode and the full-size render.
// All three block and are called off the main thread.
struct ImageFilterClient {
    std::function<PhotoAuthorizationStatus()> requestAddAuthorization;
    std::function<std::optional<DecodedBatchPhoto>(const std::filesystem::path&)> decodeBatchPhoto;
    std::function<BitmapImage(const PhotoExportInput&)> renderExport;

    static ImageFilterClient live();
};

// The `imageFilterClient` dependency. No test value: a test says what the
// library answers and what the render gives.
struct ImageFilterClientKey {
    using Value = ImageFilterClient;
    static constexpr std::string_view name = "imageFilterClient";
    static Value liveValue() { return ImageFilterClient::live(); }
};

} // namespace tw
