#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFailureReason.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace tw {
namespace {

TEST(ImportFailureReason, ClassifiesErrorsByTheFirstMatchingRule) {
    struct Case {
        std::error_code error;
        ImportFailureReason expected;
    };
    const Case cases[] = {
        {std::make_error_code(std::errc::operation_canceled), {"picker_transfer", "expected_picker_transfer_failure", true}},
        {make_error_code(PickerTransferError::cancelled), {"picker_transfer", "expected_picker_transfer_failure", true}},
        {make_error_code(PickerTransferError::unsupportedContent), {"picker_transfer", "expected_picker_transfer_failure", true}},
        {make_error_code(PickerTransferError::importFailed), {"PickerTransferError", "ns_error_3", false}},
        {std::error_code(28, std::generic_category()), {"generic", "ns_error_28", false}},
        {make_error_code(VideoImportError::insufficientFreeSpace), {"VideoImportError", "ns_error_3", false}},
    };
    for (const auto& c : cases) EXPECT_EQ(importFailureReason(c.error), c.expected) << c.error.message();
}

TEST(ImportFailureReason, FilesStoreErrorsByTheirKind) {
    EXPECT_EQ(importFailureReason(ProjectStoreError(ProjectPersistenceError::imageEncodingFailed)),
              (ImportFailureReason{"project_persistence", "image_encoding_failed", false}));
    EXPECT_EQ(importFailureReason(ProjectStoreError(ProjectPersistenceError::invalidStoredProjectType)),
              (ImportFailureReason{"project_persistence", "invalid_stored_project_type", false}));
    EXPECT_EQ(importFailureReason(ProjectStoreError(JsonError{})).category, "decoding");
    const ProjectStoreError disk(FileError::make(FileErrorCode::noSpace, "write", "/x", "full"));
    const auto reason = importFailureReason(disk);
    EXPECT_EQ(reason.category, disk.domain());
    EXPECT_EQ(reason.type, "ns_error_" + std::to_string(disk.code()));
    EXPECT_FALSE(reason.isExpected);
}

TEST(ImportFailureReason, TheAlertNamesStorageOnlyForAnOriginalThatDidNotFit) {
    const auto noSpace = std::optional(make_error_code(VideoImportError::insufficientFreeSpace));
    const auto other = std::optional(make_error_code(VideoImportError::originalDownloadFailed));
    EXPECT_EQ(importFailureMessageKey(true, noSpace), localized("projects.import_failed.storage_photo"));
    EXPECT_EQ(importFailureMessageKey(false, noSpace), localized("projects.import_failed.storage_video"));
    EXPECT_EQ(importFailureMessageKey(true, other), localized("projects.import_failed.generic_photo"));
    EXPECT_EQ(importFailureMessageKey(false, std::nullopt), localized("projects.import_failed.generic_video"));
}

// The copy's own errno names the cause as the free-space test would: a full
// disk is a lack of space, a refused write a folder that cannot be written.
TEST(ImportFailureReason, ThePickersErrorsAreNamedByTheirCause) {
    const std::vector<std::pair<std::error_code, ImportFailureKind>> cases{
        {make_error_code(VideoImportError::unreadableVideo), ImportFailureKind::damaged},
        {make_error_code(VideoImportError::insufficientFreeSpace), ImportFailureKind::noSpace},
        {std::make_error_code(std::errc::no_space_on_device), ImportFailureKind::noSpace},
        {std::error_code(EDQUOT, std::system_category()), ImportFailureKind::noSpace},
        {std::make_error_code(std::errc::permission_denied), ImportFailureKind::cannotWrite},
        {std::make_error_code(std::errc::read_only_file_system), ImportFailureKind::cannotWrite},
        {std::make_error_code(std::errc::io_error), ImportFailureKind::other},
        {make_error_code(PickerTransferError::importFailed), ImportFailureKind::other},
    };
    for (const auto& [error, kind] : cases) {
        SCOPED_TRACE(error.message());
        EXPECT_EQ(importFailureKind(error), kind);
    }
    EXPECT_EQ(importFailureMessageKey(false, std::make_error_code(std::errc::no_space_on_device)),
              localized("projects.import_failed.storage_video"));
    EXPECT_EQ(importFailureMessageKey(true, std::make_error_code(std::errc::permission_denied)),
              localized("projects.import_failed.cannot_write_one"));
}

} // namespace
} // namespace tw
