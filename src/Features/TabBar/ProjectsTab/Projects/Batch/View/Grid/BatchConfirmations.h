#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Platform/Foundation/UUID.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QMessageBox;
class QWidget;

namespace tw {

// The texts of the question asked before an action that changes many items
// or breaks up a batch.
struct BatchConfirmation {
    std::string title;
    std::string message;
    std::string confirmTitle;
    bool isDestructive = false; // the confirm button's style
};

// Only pasting to all and removing are confirmed; any other action gives none.
std::optional<BatchConfirmation> batchConfirmation(const BatchClipAction& action, std::span<const UUID> clipIDs,
                                                   const BatchStripState& strip);

// The confirmation as an alert under `parent`, not yet shown: Cancel, then the
// confirm button, which calls `onConfirm`. The caller presents it (`open()`);
// it deletes itself once closed. Null when the action needs no confirmation.
QMessageBox* confirmationAlert(const BatchClipAction& action, std::span<const UUID> clipIDs,
                               const BatchStripState& strip, std::function<void()> onConfirm, QWidget* parent);

// Tells the user that an item could not be opened, over `on`. Gives the alert
// shown, which deletes itself once closed.
QMessageBox* presentCannotOpenAlert(QWidget* on, std::string_view itemNoun);

} // namespace tw
