#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/EditSnapshot.h"

#include <vector>

namespace tw {

// The undo and redo lists of one batch member, parked while another member is
// on screen; oldest first, as the panel keeps them.
struct ClipHistory {
    std::vector<EditSnapshot> undoStack;
    std::vector<EditSnapshot> redoStack;

    friend bool operator==(const ClipHistory&, const ClipHistory&) = default;
};

} // namespace tw
