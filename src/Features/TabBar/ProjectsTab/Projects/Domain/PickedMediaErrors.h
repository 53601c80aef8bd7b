#pragma once

// The failures of a photo-library import, as std::error_code values so that
// they travel inside VideoState and ImageImportResult like any other error.
// Each category's name is the domain that the crash reports file them under.

#include <string>
#include <system_error>
#include <type_traits>

namespace tw {

enum class VideoImportError {
    originalResourceUnavailable = 1, // the asset has no original video resource
    originalDownloadFailed,          // fetching the original failed
    insufficientFreeSpace,           // the original does not fit in the free space
    unreadableVideo,                 // the copied clip does not play through (no index, cut short)
};

enum class PhotoImportError {
    encodingFailed = 1, // a picked photo could not be prepared
};

// The picker's own transfer of an item. `cancelled` and `unsupportedContent`
// are its ordinary ends (the user stopped it, the item cannot be delivered as
// the asked type), never faults.
enum class PickerTransferError {
    cancelled = 1,
    unsupportedContent,
    importFailed, // the picker produced nothing
};

const std::error_category& videoImportErrorCategory();
const std::error_category& photoImportErrorCategory();
const std::error_category& pickerTransferErrorCategory();

std::error_code make_error_code(VideoImportError error);
std::error_code make_error_code(PhotoImportError error);
std::error_code make_error_code(PickerTransferError error);

// The error's localised description ("Localizable" table).
std::string localizedDescription(VideoImportError error);
std::string localizedDescription(PhotoImportError error);

} // namespace tw

template <>
struct std::is_error_code_enum<tw::VideoImportError> : std::true_type {};
template <>
struct std::is_error_code_enum<tw::PhotoImportError> : std::true_type {};
template <>
struct std::is_error_code_enum<tw::PickerTransferError> : std::true_type {};
