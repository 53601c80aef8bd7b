#pragma once

#include "Video/ImageSaver.h"
#include "Video/VideoSaver.h"

#include <string>
#include <variant>

namespace tw {

// How a batch item can fail, as the user reads it.
struct BatchExportError {
    enum class Kind { saveFailed, unreadable, notEnoughSpace, renderFailed };

    Kind kind = Kind::renderFailed;
    // For `saveFailed`: the message, already localised.
    std::string message;

    static BatchExportError saveFailed(std::string message) { return {Kind::saveFailed, std::move(message)}; }
    static BatchExportError unreadable() { return {Kind::unreadable, {}}; }
    static BatchExportError notEnoughSpace() { return {Kind::notEnoughSpace, {}}; }
    static BatchExportError renderFailed() { return {Kind::renderFailed, {}}; }

    // Localised ("Localizable" table); a save failure's own message.
    std::string localizedDescription() const;

    friend bool operator==(const BatchExportError&, const BatchExportError&) = default;
};

// What the photo-library savers report.
using BatchSaveError = std::variant<VideoSaverError, ImageSaverError>;

namespace batch_export {

// The localised message of a failed save.
std::string errorMessage(const BatchSaveError& error);
// A failure that a second attempt cannot mend (no access, no file): not retried.
bool isPermanentSaveError(const BatchSaveError& error);

} // namespace batch_export

} // namespace tw
