#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFailureReason.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Platform/Foundation/Localizer.h"

namespace tw {

namespace {

ImportFailureReason expectedTransferFailure() {
    return {"picker_transfer", "expected_picker_transfer_failure", true};
}

} // namespace

bool isExpectedPickerTransferFailure(const std::error_code& error) {
    if (error == std::errc::operation_canceled) return true;
    return error == PickerTransferError::cancelled || error == PickerTransferError::unsupportedContent;
}

ImportFailureReason importFailureReason(const std::error_code& error) {
    if (isExpectedPickerTransferFailure(error)) return expectedTransferFailure();
    return {error.category().name(), "ns_error_" + std::to_string(error.value()), false};
}

ImportFailureReason importFailureReason(const ProjectStoreError& error) {
    if (error.is(ProjectPersistenceError::imageEncodingFailed))
        return {"project_persistence", "image_encoding_failed", false};
    if (error.is(ProjectPersistenceError::invalidStoredProjectType))
        return {"project_persistence", "invalid_stored_project_type", false};
    if (error.as<JsonError>()) return {"decoding", "decoding_error", false};
    return {error.domain(), "ns_error_" + std::to_string(error.code()), false};
}

std::string importFailureMessageKey(bool isPhoto, const std::optional<std::error_code>& error) {
    if (error && *error == VideoImportError::unreadableVideo)
        return localized("projects.import_failed.unreadable_video", "Localizable");
    if (error && *error == VideoImportError::insufficientFreeSpace)
        return isPhoto ? localized("projects.import_failed.storage_photo", "Localizable")
                       : localized("projects.import_failed.storage_video", "Localizable");
    return isPhoto ? localized("projects.import_failed.generic_photo", "Localizable")
                   : localized("projects.import_failed.generic_video", "Localizable");
}

} // namespace tw
