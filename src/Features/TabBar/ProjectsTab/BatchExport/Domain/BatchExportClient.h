#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportError.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportClient.h"
#include "Persistence/Records/ProjectData.h"
#include "Rendering/LutLoader.h"
#include "UI/Core/BitmapImage.h"
#include "Video/ExportOptions/ProExportSource.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class ThermalState { nominal, fair, serious, critical };

// The machine, the library and the engine as batch export reaches them. Every
// call may block and is made from an effect's thread; a value that talks to the
// toolkit hops to its thread.
struct BatchExportClient {
    using BackgroundTaskID = std::int64_t;
    static constexpr BackgroundTaskID kInvalidBackgroundTask = 0;

    // Free bytes where exports are written; none when the volume cannot be read.
    std::function<std::optional<std::int64_t>()> freeDiskSpace;
    // The facts of a video project's clip through its crop and trim; none when unreadable.
    std::function<std::optional<ProExportSource>(const ProjectData&)> probe;
    // Asks for the add-only library grant; true when authorised or limited.
    std::function<bool()> requestAddAuthorization;
    std::function<ThermalState()> thermalState;
    std::function<bool()> isApplicationActive;
    std::function<void(bool disabled)> setIdleTimerDisabled;
    // Keeps the app running while a save ends; the handler runs when the time is up.
    std::function<BackgroundTaskID(std::string_view name, std::function<void()> expired)> beginBackgroundTask;
    std::function<void(BackgroundTaskID)> endBackgroundTask;
    // A failed item, for the crash reporter.
    std::function<void(const std::string& domain, std::int64_t code, const std::string& message)> recordFailure;

    // The graded photo of an image project, upright.
    std::function<std::expected<BitmapImage, BatchExportError>(const ProjectData&, LutLoader&)> renderPhoto;
    // The clip renders and where movies are written: the single export's.
    ExportClient exporter;
    std::function<std::optional<BatchSaveError>(const std::filesystem::path&)> saveVideo;
    std::function<std::optional<BatchSaveError>(const BitmapImage&, const std::optional<std::filesystem::path>&)>
        savePhoto;

    // The engine, the savers, the shared library and the desktop's honest
    // stand-ins: always cool, always active, no background deadline.
    static BatchExportClient live();
};

// The `batchExportClient` dependency. No test value: a test says what the
// machine and the renders do.
struct BatchExportClientKey {
    using Value = BatchExportClient;
    static constexpr std::string_view name = "batchExportClient";
    static Value liveValue() { return BatchExportClient::live(); }
};

} // namespace tw
