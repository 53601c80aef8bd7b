#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"

#include "Platform/Foundation/Localizer.h"

namespace tw {

namespace {

class VideoImportCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "VideoImportError"; }
    std::string message(int value) const override { return localizedDescription(static_cast<VideoImportError>(value)); }
};

class PhotoImportCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "PhotoImportError"; }
    std::string message(int value) const override { return localizedDescription(static_cast<PhotoImportError>(value)); }
};

class PickerTransferCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "PickerTransferError"; }
    std::string message(int value) const override {
        switch (static_cast<PickerTransferError>(value)) {
        case PickerTransferError::cancelled: return "The transfer was cancelled.";
        case PickerTransferError::unsupportedContent: return "The item cannot be delivered in the requested form.";
        case PickerTransferError::importFailed: return "The picker produced no file.";
        }
        return "Unknown picker transfer error.";
    }
};

} // namespace

const std::error_category& videoImportErrorCategory() {
    static const VideoImportCategory category;
    return category;
}

const std::error_category& photoImportErrorCategory() {
    static const PhotoImportCategory category;
    return category;
}

const std::error_category& pickerTransferErrorCategory() {
    static const PickerTransferCategory category;
    return category;
}

std::error_code make_error_code(VideoImportError error) {
    return {static_cast<int>(error), videoImportErrorCategory()};
}
std::error_code make_error_code(PhotoImportError error) {
    return {static_cast<int>(error), photoImportErrorCategory()};
}
std::error_code make_error_code(PickerTransferError error) {
    return {static_cast<int>(error), pickerTransferErrorCategory()};
}

std::string localizedDescription(VideoImportError error) {
    switch (error) {
    case VideoImportError::originalResourceUnavailable: return localized("error.import.original_unavailable", "Localizable");
    case VideoImportError::originalDownloadFailed: return localized("error.import.original_download_failed", "Localizable");
    case VideoImportError::insufficientFreeSpace: return localized("error.import.original_no_space", "Localizable");
    case VideoImportError::unreadableVideo: return localized("projects.import_failed.unreadable_video", "Localizable");
    }
    return localized("error.import.original_unavailable", "Localizable");
}

std::string localizedDescription(PhotoImportError) {
    return localized("error.import.photo_prepare_failed", "Localizable");
}

} // namespace tw
