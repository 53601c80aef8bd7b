#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportError.h"
#include "Rendering/LutLoader.h"
#include "Rendering/ProExportHandle.h"
#include "Stabilization/State/StabilizationState.h"
#include "UI/Core/BitmapImage.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/GradedFrameRenderer.h"
#include "Video/Trim/TrimRange.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>

namespace tw {

// One video render of the flow: the clip, where the movie goes and how it is graded.
struct VideoRenderJob {
    std::weak_ptr<LutLoader> loader;
    std::filesystem::path sourceURL;
    std::filesystem::path outputURL;
    VideoQuality quality = VideoQuality::p1080;
    VideoGrade grade;
    std::optional<TrimRange> trim;
    StabilizationState stabilization;
};

// The engine and library calls of the export flow. Every call blocks and is
// made from an effect's thread; none is an error but the error it returns.
struct ExportClient {
    using Progress = std::function<void(float)>;

    // Saves a graded photo, keeping its source file's metadata when there is one.
    std::function<std::optional<ExportError>(const BitmapImage&, const std::optional<std::filesystem::path>&)>
        savePhoto;
    // Copies a written movie into the library; the file stays where it is.
    std::function<std::optional<ExportError>(const std::filesystem::path&)> saveVideo;
    // The standard quality's render; stopped through `stop`.
    std::function<std::optional<ExportError>(const VideoRenderJob&, std::stop_token stop, const Progress&)>
        renderStandard;
    // The pro settings' render; stopped through the handle.
    std::function<std::optional<ExportError>(const VideoRenderJob&, const ProExportSettings&,
                                             const std::shared_ptr<ProExportHandle>&, const Progress&)>
        renderPro;
    // Asks for the add-only photo-library grant; true when authorised or limited.
    std::function<bool()> requestAddAuthorization;
    // Where exported movies are written.
    std::function<std::filesystem::path()> documentsDirectory;

    // The video engine, the savers and the shared photo library.
    static ExportClient live();
};

// The `exportClient` dependency. No test value: a test says what the renders and the library do.
struct ExportClientKey {
    using Value = ExportClient;
    static constexpr std::string_view name = "exportClient";
    static Value liveValue() { return ExportClient::live(); }
};

} // namespace tw
