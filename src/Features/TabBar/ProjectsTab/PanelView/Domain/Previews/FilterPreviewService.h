#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/PreviewReadySubject.h"
#include "Platform/Image/PixelBuffer.h"
#include "Rendering/CurrentBaseLog.h"
#include "Rendering/FilterData.h"
#include "Rendering/LutLoader.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace tw {

// Keeps one small graded picture per look as a JPEG in a folder of the app's
// caches, so the look panel shows every look on the user's own
// picture. Missing previews are rendered in one background task at a time,
// look after look; each finished one is announced by the look's name once it
// is on disk and counted as available.
//
// Files from an earlier run count as available at creation. The first
// request of a service clears them: it cannot know which picture they show.
class FilterPreviewService : public std::enable_shared_from_this<FilterPreviewService> {
public:
    // Runs a task body off the GUI thread. The live runner is one process-wide
    // serial queue, so at most one generation renders at a time.
    using TaskRunner = std::function<void(std::function<void()>)>;

    struct Options {
        std::filesystem::path directory = defaultDirectory();
        // The process-wide chain when null.
        LutLoader* loader = nullptr;
        TaskRunner runner;
    };

    static std::shared_ptr<FilterPreviewService> make() { return make(Options{}); }
    static std::shared_ptr<FilterPreviewService> make(Options options);
    // "FilterPreviews" in the app's caches folder (AppPaths::shared()).
    static std::filesystem::path defaultDirectory();
    // JPEG at quality 0.8; false when the file could not be written.
    static bool writeJPEG(const PixelBuffer& image, const std::filesystem::path& url);

    PreviewReadySubject previewReadySubject;

    // Reads the folder: every "*.jpg" (exactly lower case) counts as a look's preview.
    void loadExistingPreviews();
    // Cancels the running task, then starts rendering the looks that have no
    // preview. A picture of another size than the last one clears the folder
    // first. Returns at once; nothing starts without a picture or a missing look.
    void generateMissingPreviews(const std::vector<FilterData>& filters, const std::shared_ptr<const PixelBuffer>& image,
                                 CurrentBaseLog baseLog);
    // Deletes and recreates the folder; no preview is available afterwards.
    void clearPreviews();
    // Stops the running task before its next look or file and forgets it.
    void cancelCurrentTask();
    bool hasCurrentTask() const { return currentTask_ != nullptr; }

    bool hasPreview(const std::string& lookName) const;
    const std::filesystem::path& previewDirectory() const { return previewDirectory_; }
    std::filesystem::path previewFile(const std::string& lookName) const;
    // The stored preview when the look has one and its file decodes.
    std::optional<PixelBuffer> loadPreview(const std::string& lookName) const;
    const std::optional<std::string>& sourceImageIdentifier() const { return sourceImageIdentifier_; }

private:
    explicit FilterPreviewService(Options options);

    struct Job {
        std::shared_ptr<const PixelBuffer> image;
        std::vector<FilterData> looks;
        std::vector<EditCollection> edits;
        CurrentBaseLog baseLog = CurrentBaseLog::regular;
    };
    static void runJob(const std::weak_ptr<FilterPreviewService>& weak, const Job& job, std::stop_token stop);
    void insertAvailable(const std::string& lookName);
    void createDirectory() const;

    std::shared_ptr<std::stop_source> currentTask_;
    std::set<std::string> availablePreviews_;
    mutable std::mutex previewsLock_;
    std::filesystem::path previewDirectory_;
    std::optional<std::string> sourceImageIdentifier_;
    LutLoader* loader_;
    TaskRunner runner_;
};

} // namespace tw
