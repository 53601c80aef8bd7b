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

ImportFailureKind importFailureKind(const std::error_code& error) {
    if (error == VideoImportError::unreadableVideo) return ImportFailureKind::damaged;
    if (error == VideoImportError::insufficientFreeSpace) return ImportFailureKind::noSpace;
    if (error.category() != std::generic_category() && error.category() != std::system_category())
        return ImportFailureKind::other;
    switch (FileError::fromErrorCode(error, "import", {}).code) {
    case FileErrorCode::noSpace: return ImportFailureKind::noSpace;
    case FileErrorCode::permissionDenied: return ImportFailureKind::cannotWrite;
    default: return ImportFailureKind::other;
    }
}

std::string importFailureMessageKey(bool isPhoto, const std::optional<std::error_code>& error) {
    const ImportFailureKind kind = error ? importFailureKind(*error) : ImportFailureKind::other;
    if (kind == ImportFailureKind::damaged) return localized("projects.import_failed.unreadable_video", "Localizable");
    if (kind == ImportFailureKind::cannotWrite) return localized("projects.import_failed.cannot_write_one", "Localizable");
    if (kind == ImportFailureKind::noSpace)
        return isPhoto ? localized("projects.import_failed.storage_photo", "Localizable")
                       : localized("projects.import_failed.storage_video", "Localizable");
    return isPhoto ? localized("projects.import_failed.generic_photo", "Localizable")
                   : localized("projects.import_failed.generic_video", "Localizable");
}

} // namespace tw
