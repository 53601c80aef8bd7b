#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/FilterPreviewService.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/LookPreviewRender.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/PreviewFileNames.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Rendering/SerialQueue.h"

#include <utility>

namespace tw {

namespace {

constexpr double kPreviewJPEGQuality = 0.8;

FilterPreviewService::TaskRunner liveRunner() {
    return [](std::function<void()> body) {
        static SerialQueue queue("look.previews");
        queue.async(std::move(body));
    };
}

std::string pictureKey(const PixelBuffer& image) {
    return std::to_string(image.width) + "x" + std::to_string(image.height);
}

} // namespace

std::shared_ptr<FilterPreviewService> FilterPreviewService::make(Options options) {
    return std::shared_ptr<FilterPreviewService>(new FilterPreviewService(std::move(options)));
}

FilterPreviewService::FilterPreviewService(Options options)
    : previewDirectory_(std::move(options.directory)),
      loader_(options.loader ? options.loader : &LutLoader::shared()),
      runner_(options.runner ? std::move(options.runner) : liveRunner()) {
    createDirectory();
    loadExistingPreviews();
}

std::filesystem::path FilterPreviewService::defaultDirectory() {
    // The app's own caches: a fixed folder in the shared temporary directory
    // would be one for every user and every running copy, each clearing the
    // others' previews and reading pictures it did not write.
    return AppPaths::shared().caches() / "FilterPreviews";
}

bool FilterPreviewService::writeJPEG(const PixelBuffer& image, const std::filesystem::path& url) {
    return tw::writeJPEG(url, image, JPEGEncodeOptions{kPreviewJPEGQuality}).has_value();
}

void FilterPreviewService::createDirectory() const {
    std::error_code ignored;
    std::filesystem::create_directories(previewDirectory_, ignored);
}

void FilterPreviewService::loadExistingPreviews() {
    std::error_code error;
    std::filesystem::directory_iterator entries(previewDirectory_, error);
    if (error) return;
    std::set<std::string> found;
    for (const auto& entry : entries) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() == ".jpg") found.insert(lookNameFromPreviewStem(file.stem().string()));
    }
    std::lock_guard lock(previewsLock_);
    availablePreviews_.merge(found);
}

void FilterPreviewService::clearPreviews() {
    std::error_code ignored;
    std::filesystem::remove_all(previewDirectory_, ignored);
    createDirectory();
    std::lock_guard lock(previewsLock_);
    availablePreviews_.clear();
}

void FilterPreviewService::cancelCurrentTask() {
    if (currentTask_) currentTask_->request_stop();
    currentTask_.reset();
}

bool FilterPreviewService::hasPreview(const std::string& lookName) const {
    std::lock_guard lock(previewsLock_);
    return availablePreviews_.contains(lookName);
}

std::filesystem::path FilterPreviewService::previewFile(const std::string& lookName) const {
    return previewDirectory_ / previewFileName(lookName);
}

std::optional<PixelBuffer> FilterPreviewService::loadPreview(const std::string& lookName) const {
    if (!hasPreview(lookName)) return std::nullopt;
    auto decoded = decodeImage(previewFile(lookName));
    if (!decoded) return std::nullopt;
    return std::move(decoded->pixels);
}

void FilterPreviewService::insertAvailable(const std::string& lookName) {
    std::lock_guard lock(previewsLock_);
    availablePreviews_.insert(lookName);
}

void FilterPreviewService::generateMissingPreviews(const std::vector<FilterData>& filters,
                                                   const std::shared_ptr<const PixelBuffer>& image,
                                                   CurrentBaseLog baseLog) {
    // The old task stops, but stays the current one until a new task replaces it.
    if (currentTask_) currentTask_->request_stop();
    if (!image || image->width <= 0 || image->height <= 0) return;

    const std::string key = pictureKey(*image);
    if (sourceImageIdentifier_ != key) {
        clearPreviews();
        sourceImageIdentifier_ = key;
    }

    Job job{image, {}, panel_effects::thumbnailEditCollection(baseLog), baseLog};
    for (const FilterData& look : filters)
        if (!hasPreview(look.name)) job.looks.push_back(look);
    if (job.looks.empty()) return;

    auto stop = std::make_shared<std::stop_source>();
    currentTask_ = stop;
    runner_([weak = weak_from_this(), job = std::move(job), stop] { runJob(weak, job, stop->get_token()); });
}

void FilterPreviewService::runJob(const std::weak_ptr<FilterPreviewService>& weak, const Job& job,
                                  std::stop_token stop) {
    // Held from here to the end of the list: a panel going away mid-way does
    // not stop the task; only cancellation does.
    const std::shared_ptr<FilterPreviewService> service = weak.lock();
    if (!service) return;
    for (const FilterData& look : job.looks) {
        if (stop.stop_requested()) return;
        std::optional<PixelBuffer> rendered = renderLookPreview(*service->loader_, job.image, look, job.edits, job.baseLog);
        if (!rendered || stop.stop_requested()) continue;
        if (!writeJPEG(*rendered, service->previewFile(look.name))) continue;
        service->insertAvailable(look.name);
        service->previewReadySubject.send(look.name);
    }
}

} // namespace tw
