#pragma once

namespace tw {

// The presets store's own failures. They carry no text: the caller decides
// what the user sees.
enum class PresetsRepositoryError {
    presetNotFound,          // delete of a preset that has no record
    thumbnailEncodingFailed, // the preview could not be turned into JPEG data
    storeUnavailable,        // save while the store is held in memory only
};

} // namespace tw
