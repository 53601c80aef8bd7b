#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Platform/Foundation/UUID.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QObject;
class QWidget;

namespace tw {

// One entry of a batch item's menu. Most entries ask for a clip action; the
// link toggle instead asks the owner to switch the batch's shared look.
struct BatchItemMenuEntry {
    enum class Kind { clipAction, syncToggle };

    Kind kind = Kind::clipAction;
    std::string title;
    std::string symbol;
    BatchClipAction action; // what a clipAction entry sends
    bool isEnabled = true;
    bool isDestructive = false;
    std::optional<bool> isOn; // the state of a toggle; none for plain entries
};

// The menu of one batch item as the reel, the grid and the switcher show it:
// titled with the item's position, three inline sections (the second may be
// empty).
struct BatchItemMenu {
    UUID clipID;
    std::string title;
    std::vector<std::vector<BatchItemMenuEntry>> sections;
};

// None when the strip has no items or none with `clipID`. The switcher leaves
// the moves out; the reel's own menus include them.
std::optional<BatchItemMenu> batchItemMenu(const BatchStripState& strip, const UUID& clipID, bool includesMoves);

// Where a chosen entry goes. Both are the owner's; either may be unset.
struct BatchItemMenuHandlers {
    std::function<void(const UUID& clipID, const BatchClipAction& action)> onClipAction;
    std::function<void()> onSyncTapped;
};

void performBatchItemMenuEntry(const BatchItemMenu& menu, const BatchItemMenuEntry& entry,
                               const BatchItemMenuHandlers& handlers);

// The menu as a Qt menu under `parent`: sections apart by separators, toggles
// checkable, destructive entries marked by the "destructive" property. A
// choice reaches the handlers only while `owner` lives.
QMenu* makeBatchItemQMenu(const BatchItemMenu& menu, BatchItemMenuHandlers handlers, QObject* owner,
                          QWidget* parent);

// `batchItemMenu` made into a Qt menu; null where there is no menu.
QMenu* clipMenu(const BatchStripState& strip, const UUID& clipID, bool includesMoves, BatchItemMenuHandlers handlers,
                QObject* owner, QWidget* parent);

} // namespace tw
