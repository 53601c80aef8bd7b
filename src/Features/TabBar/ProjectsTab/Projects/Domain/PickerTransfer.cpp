#include "Features/TabBar/ProjectsTab/Projects/Domain/PickerTransfer.h"

#include <memory>

namespace tw {

bool PickerTransferBox::shouldReport(double fraction) {
    std::scoped_lock guard(lock_);
    const bool accepted = fraction >= 1.0 ? lastReported_ < 1.0 : fraction - lastReported_ >= 0.01;
    if (accepted) lastReported_ = fraction;
    return accepted;
}

namespace {

PhotoLibraryImportClient::Progress thinned(const std::function<void(double)>& progress) {
    if (!progress) return {};
    auto box = std::make_shared<PickerTransferBox>();
    return [box, progress](double fraction) {
        if (box->shouldReport(fraction)) progress(fraction);
    };
}

} // namespace

std::expected<std::optional<PickerImageModel>, std::error_code> transferPickedImage(
    const PhotoLibraryImportClient& library, const PhotoAsset& item, const std::function<void(double)>& progress,
    std::stop_token stop) {
    return library.transferImage(item, thinned(progress), stop);
}

std::expected<std::optional<PickerVideoModel>, std::error_code> transferPickedVideo(
    const PhotoLibraryImportClient& library, const PhotoAsset& item, const std::function<void(double)>& progress,
    std::stop_token stop) {
    return library.transferVideo(item, thinned(progress), stop);
}

} // namespace tw
