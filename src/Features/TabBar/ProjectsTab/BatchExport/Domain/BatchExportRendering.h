#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportClient.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportError.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportPlan.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportError.h"
#include "Platform/Dependencies/Clock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <variant>

namespace tw {

// Why an item's render or save did not end in the library.
struct BatchRunStopped {};   // the run itself cancelled the item: report nothing
struct BatchRunInterrupted {}; // the system cut the render short: try again
using BatchRunFailure = std::variant<BatchRunStopped, BatchRunInterrupted, BatchExportError, ExportError>;

namespace batch_export {

using Progress = std::function<void(double)>;

// Renders a clip to a new movie in the documents folder; the caller removes it.
std::variant<std::filesystem::path, BatchRunFailure> renderClip(const ProjectData& project, const BatchExportPlan& plan,
                                                                const std::shared_ptr<LutLoader>& loader,
                                                                const BatchExportClient& client, std::stop_token stop,
                                                                const Progress& progress);

// Saves with one more try after a second for a failure that may pass.
std::optional<BatchRunFailure> saveVideo(const std::filesystem::path& movie, const BatchExportClient& client,
                                         Clock& clock, std::stop_token stop);
std::optional<BatchRunFailure> savePhoto(const BitmapImage& image, const ProjectData& project,
                                         const BatchExportClient& client, Clock& clock, std::stop_token stop);

// "filtered_video_<seconds since 1970>.mov".
std::string movieFileName(double secondsSince1970);

} // namespace batch_export

} // namespace tw
