#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemMenu.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tw {

// "Photo 2 of 5, open, own look, cover": the item's position, then the
// markers that apply to it.
std::string clipAccessibilityLabel(const BatchStripClip& clip, std::size_t index, const BatchStripState& strip);

// One custom action offered to assistive technology for an item.
struct BatchAccessibilityAction {
    std::string name;
    // Performs the menu entry; false once the owner is gone and nothing ran.
    std::function<bool()> perform;
};

// The enabled entries of the item's full menu (moves included), in menu
// order; none for an item that is not in the strip. Performing one reaches
// the handlers only while `owner` lives.
std::vector<BatchAccessibilityAction> accessibilityActions(const BatchStripState& strip, const UUID& clipID,
                                                           BatchItemMenuHandlers handlers, QObject* owner);

} // namespace tw
