/*
 * Turns a presets failure into text: the store's own cases become their enumerator names behind a
 * prefix, the other errors give their own message.
 */
#include "Persistence/Presets/PresetsFailure.h"

namespace tw {

namespace {

std::string describe(PresetsRepositoryError error) {
    switch (error) {
    case PresetsRepositoryError::presetNotFound: return "presetNotFound";
    case PresetsRepositoryError::thumbnailEncodingFailed: return "thumbnailEncodingFailed";
    case PresetsRepositoryError::storeUnavailable: return "storeUnavailable";
    }
    return "unknown";
}

} // namespace

std::string describe(const PresetsFailure& failure) {
    struct Describe {
        // The enum overload is an exact match and wins over converting e back to PresetsFailure,
        // which would recurse. For example, presetNotFound gives
        // "PresetsRepositoryError.presetNotFound".
        std::string operator()(PresetsRepositoryError e) const { return "PresetsRepositoryError." + describe(e); }
        std::string operator()(const ModelStoreError& e) const { return e.message; }
        std::string operator()(const FileError& e) const { return e.message; }
        std::string operator()(const JsonError& e) const { return e.message; }
    };
    return std::visit(Describe{}, failure);
}

} // namespace tw
