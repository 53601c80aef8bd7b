#pragma once

#include "Common/Utils/MediaImport/ImportFailureKind.h"
#include "Persistence/Projects/ProjectStoreError.h"

#include <optional>
#include <string>
#include <system_error>

namespace tw {

// How a failure of the projects feature is filed in the crash reports.
struct ImportFailureReason {
    std::string category; // broad source of the failure
    std::string type;     // the particular failure
    bool isExpected = false; // an ordinary end of a picker transfer, not a fault

    friend bool operator==(const ImportFailureReason&, const ImportFailureReason&) = default;
};

// A cancellation (the task's own, or the picker's) or content the picker
// cannot deliver as the asked type.
bool isExpectedPickerTransferFailure(const std::error_code& error);

// Errors that are not store errors are filed under their category's name, with
// "ns_error_<code>" as their type.
ImportFailureReason importFailureReason(const std::error_code& error);
ImportFailureReason importFailureReason(const ProjectStoreError& error);

// What a photo-library import's error tells the user: a clip that does not
// play through is damaged, a full disk (the free-space test's verdict or the
// copy's own errno) is a lack of space, a refused write a folder that cannot
// be written.
ImportFailureKind importFailureKind(const std::error_code& error);

// The localised text of the single-import failure alert: the storage wording
// when the original did not fit, the generic one otherwise.
std::string importFailureMessageKey(bool isPhoto, const std::optional<std::error_code>& error);

} // namespace tw
