#pragma once

#include "UI/BatchExportMenu.h"
#include "UI/PlatformTraits.h"
#include "UI/WindowLayout.h"

#include <QWidget>

class QAbstractButton;
class QMenu;

#include <functional>
#include <optional>

namespace tw {

// The editors' trailing export item. `make` gives the one item the bar
// holds, or null for none: none on the edge-toolbar layout (the editor's
// bottom bar exports there), none on a tablet when `hidesOnTablet`; a menu
// with "export all" and "export this" while a batch is edited; with the
// newer look in a regular tablet window a glass capsule with the share symbol
// and "Export"; otherwise the share symbol alone (over a circle with the
// older look).
class NavigationSaveButton {
public:
    static QWidget* make(std::function<void()> action, std::optional<BatchExportMenu> batchMenu, bool hidesOnTablet,
                         const PlatformTraits& traits, WindowLayoutClass layout);
    // Makes a click on `button` open the batch menu instead of exporting at
    // once; the bottom bar's export uses it where the bar has no item. The
    // menu is the button's child.
    static QMenu* attachBatchMenu(QAbstractButton* button, const BatchExportMenu& batch);
};

} // namespace tw
