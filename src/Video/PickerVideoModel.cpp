/*
 * Copies a received movie into the documents folder under a fresh random name and returns the new
 * path, or the error that stopped it.
 */
#include "Video/PickerVideoModel.h"

#include "Platform/Foundation/UUID.h"

namespace tw {

namespace fs = std::filesystem;

std::expected<PickerVideoModel, VideoTransferError> PickerVideoModel::fromFile(const fs::path& received,
                                                                               const AppPaths& paths) {
    auto failure = [&](std::error_code ec) {
        return std::unexpected(VideoTransferError{VideoTransferError::Code::importFailed, ec, ec.message()});
    };
    auto documents = paths.ensureFolder(AppFolder::documents);
    if (!documents) return failure(std::make_error_code(std::errc::io_error));
    const fs::path destination = *documents / (UUID::random().uuidString() + ".mov");
    std::error_code ec;
    // With copy_options::none an existing destination makes the copy fail. An error from this
    // removal is overwritten by the copy's own result.
    fs::remove(destination, ec);
    fs::copy_file(received, destination, fs::copy_options::none, ec);
    if (ec) {
        // A separate code for the clean-up keeps the copy's error in `ec` for the caller.
        std::error_code ignored;
        fs::remove(destination, ignored);
        return failure(ec);
    }
    return PickerVideoModel{destination};
}

} // namespace tw
