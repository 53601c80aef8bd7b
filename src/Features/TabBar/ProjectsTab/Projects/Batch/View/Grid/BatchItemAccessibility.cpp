/*
 * Turns a batch item's state into a spoken label and callable actions, taking the actions from the
 * batchItemMenu description that also feeds the Qt menus, so a change to the menu's entries
 * changes them as well.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemAccessibility.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemTexts.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <QObject>
#include <QPointer>

namespace tw {

std::string clipAccessibilityLabel(const BatchStripClip& clip, std::size_t index, const BatchStripState& strip) {
    const std::string position = std::to_string(index + 1);
    const std::string count = std::to_string(strip.clips.size());
    const std::string format = isPhotoNoun(strip.itemNoun) ? localized("batch.export.progress_photo")
                                                           : localized("batch.export.progress_clip");
    // The index is zero-based: index 1 in a strip of five passes "2" and "5" to the format.
    std::string label = formatLocalized(format, {std::string_view(position), std::string_view(count)});
    if (clip.id == strip.currentID) label += ", " + localized("batch.strip.a11y_open");
    // While looks are not linked, followsLook is ignored and adds no marker.
    if (strip.syncLook && !clip.followsLook) label += ", " + localized("batch.strip.a11y_own_look");
    if (strip.coverID == clip.id) label += ", " + localized("batch.strip.a11y_cover");
    return label;
}

std::vector<BatchAccessibilityAction> accessibilityActions(const BatchStripState& strip, const UUID& clipID,
                                                           BatchItemMenuHandlers handlers, QObject* owner) {
    const auto menu = batchItemMenu(strip, clipID, true);
    if (!menu) return {};
    std::vector<BatchAccessibilityAction> actions;
    const QPointer<QObject> guard(owner);
    // A null guard alone cannot tell a destroyed owner from one that was never given; without an
    // owner the action runs unconditionally.
    const bool guarded = owner != nullptr;
    for (const auto& section : menu->sections)
        for (const BatchItemMenuEntry& entry : section) {
            if (!entry.isEnabled) continue;
            // Captured by value because the menu is local to this call; the entry stays as it was
            // when built.
            actions.push_back({entry.title, [menu = *menu, entry, handlers, guard, guarded] {
                                   if (guarded && !guard) return false;
                                   performBatchItemMenuEntry(menu, entry, handlers);
                                   return true;
                               }});
        }
    return actions;
}

} // namespace tw
