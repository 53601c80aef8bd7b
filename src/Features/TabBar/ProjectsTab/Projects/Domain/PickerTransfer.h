#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImportClient.h"

#include <functional>
#include <mutex>

namespace tw {

// Thins out the fractions the picker reports: at most one per hundredth of
// the whole, and the end once. Safe from the picker's threads.
class PickerTransferBox {
public:
    bool shouldReport(double fraction);

private:
    std::mutex lock_;
    double lastReported_ = -1.0;
};

// The picker's transfer of a picked item, its progress thinned out as above
// before it reaches `progress` (which may be empty). A transfer that finished
// although a stop was requested still gives its file: the caller removes it.
std::expected<std::optional<PickerImageModel>, std::error_code> transferPickedImage(
    const PhotoLibraryImportClient& library, const PhotoAsset& item, const std::function<void(double)>& progress,
    std::stop_token stop);
std::expected<std::optional<PickerVideoModel>, std::error_code> transferPickedVideo(
    const PhotoLibraryImportClient& library, const PhotoAsset& item, const std::function<void(double)>& progress,
    std::stop_token stop);

} // namespace tw
