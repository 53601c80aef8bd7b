/*
 * Decides which commands a batch item offers and carries a chosen one to its handler.
 * batchItemMenu turns the strip into a plain description without touching any widgets, and
 * makeBatchItemQMenu renders that description as a QMenu. Choices end in
 * performBatchItemMenuEntry, which picks the handler by the entry's kind. The description is a
 * snapshot, so a menu built before the strip changes keeps its old entries.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemMenu.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemTexts.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/SystemSymbols.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace tw {

namespace {

using namespace batch_clip_action;

BatchItemMenuEntry entry(std::string title, std::string symbol, BatchClipAction action) {
    BatchItemMenuEntry made;
    made.title = std::move(title);
    made.symbol = std::move(symbol);
    made.action = action;
    return made;
}

// Keeps all three entries in every state; without a grade to paste, the paste entries are disabled
// rather than left out.
std::vector<BatchItemMenuEntry> gradeSection(const BatchStripState& strip) {
    const bool photos = isPhotoNoun(strip.itemNoun);
    std::vector<BatchItemMenuEntry> section;
    section.push_back(entry(localized("batch.strip.copy_grade"), "doc.on.doc", copyGrade{}));
    section.push_back(entry(localized("batch.strip.paste_grade"), "doc.on.clipboard", pasteGrade{}));
    section.push_back(entry(photos ? localized("batch.strip.paste_to_all_photos")
                                   : localized("batch.strip.paste_to_all_clips"),
                            "square.stack", pasteGradeToAll{}));
    // These indexes follow the push order above, so inserting or moving an entry there means
    // updating them.
    section[1].isEnabled = strip.canPasteGrade;
    section[2].isEnabled = strip.canPasteGrade;
    return section;
}

// Leaves out moves that do not apply instead of disabling them. With five clips, index 1 gets
// left, right and end, but not start. The index must be valid, since the cover check reads
// clips[index] unchecked.
std::vector<BatchItemMenuEntry> orderSection(const BatchStripState& strip, std::size_t index, bool includesMoves) {
    const std::size_t count = strip.clips.size();
    std::vector<BatchItemMenuEntry> section;
    if (includesMoves && index > 0)
        section.push_back(entry(localized("batch.strip.move_left"), "arrow.left", moveLeft{}));
    if (includesMoves && index + 1 < count)
        section.push_back(entry(localized("batch.strip.move_right"), "arrow.right", moveRight{}));
    // From index 1 a single move left already reaches the start, so this entry begins at index 2.
    if (includesMoves && index >= 2)
        section.push_back(entry(localized("batch.strip.move_start"), "arrow.left.to.line", moveToStart{}));
    // Adding to the index avoids unsigned wraparound: count - 2 would become a huge number for a
    // strip of one.
    if (includesMoves && index + 2 < count)
        section.push_back(entry(localized("batch.strip.move_end"), "arrow.right.to.line", moveToEnd{}));
    // The current cover gets no such entry, so without moves its section is empty.
    if (strip.coverID != strip.clips[index].id)
        section.push_back(entry(localized("batch.strip.use_as_cover"), "photo", makeCover{}));
    return section;
}

std::vector<BatchItemMenuEntry> lookSection(const BatchStripState& strip, const BatchStripClip& clip) {
    std::vector<BatchItemMenuEntry> section;
    // The action is only a placeholder: performBatchItemMenuEntry checks the kind first and never
    // sends it for a toggle.
    BatchItemMenuEntry link = entry(localized("batch.strip.link_all_looks"), "link", BatchClipAction{});
    link.kind = BatchItemMenuEntry::Kind::syncToggle;
    link.isOn = strip.syncLook;
    section.push_back(std::move(link));
    if (strip.syncLook) {
        // Carries the item's current state so the choice always flips it.
        BatchItemMenuEntry own = entry(localized("batch.strip.keep_own_look"), "circle.lefthalf.filled",
                                       setOwnLook{clip.followsLook});
        // The check mark is the inverse of followsLook: an item that follows the look shows
        // unchecked and carries setOwnLook{true}.
        own.isOn = !clip.followsLook;
        section.push_back(std::move(own));
    }
    BatchItemMenuEntry remove = entry(localized("batch.strip.remove_from_batch"), "minus.circle", removeFromBatch{});
    remove.isDestructive = true;
    section.push_back(std::move(remove));
    return section;
}

} // namespace

std::optional<BatchItemMenu> batchItemMenu(const BatchStripState& strip, const UUID& clipID, bool includesMoves) {
    const auto found = std::ranges::find(strip.clips, clipID, &BatchStripClip::id);
    if (found == strip.clips.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(found - strip.clips.begin());
    const std::string format = isPhotoNoun(strip.itemNoun) ? localized("batch.export.photo_number")
                                                           : localized("batch.export.clip_number");
    BatchItemMenu menu;
    menu.clipID = clipID;
    menu.title = formatWithNumber(format, static_cast<long long>(index) + 1);
    menu.sections.push_back(gradeSection(strip));
    // Added even when empty, so the look section is always the third.
    menu.sections.push_back(orderSection(strip, index, includesMoves));
    menu.sections.push_back(lookSection(strip, *found));
    return menu;
}

// An unset handler makes the choice do nothing. The toggle passes no clip ID because it concerns
// the whole batch.
void performBatchItemMenuEntry(const BatchItemMenu& menu, const BatchItemMenuEntry& entry,
                               const BatchItemMenuHandlers& handlers) {
    if (entry.kind == BatchItemMenuEntry::Kind::syncToggle) {
        if (handlers.onSyncTapped) handlers.onSyncTapped();
    } else if (handlers.onClipAction) {
        handlers.onClipAction(menu.clipID, entry.action);
    }
}

// The returned menu belongs to the parent; with a null parent the caller must delete it.
QMenu* makeBatchItemQMenu(const BatchItemMenu& menu, BatchItemMenuHandlers handlers, QObject* owner,
                          QWidget* parent) {
    auto* qmenu = new QMenu(QString::fromStdString(menu.title), parent);
    // Qt drops the connections when the context is destroyed, so a menu that outlives its owner
    // still shows but its choices do nothing. Without an owner, the menu itself serves as context.
    const QObject* context = owner ? owner : qmenu;
    for (std::size_t s = 0; s < menu.sections.size(); ++s) {
        if (s > 0) qmenu->addSeparator();
        for (const BatchItemMenuEntry& item : menu.sections[s]) {
            QAction* action = qmenu->addAction(QString::fromStdString(item.title));
            const QPixmap icon = systemSymbolPixmap(item.symbol, QSize(17, 17), Qt::white);
            if (!icon.isNull()) action->setIcon(QIcon(icon));
            action->setEnabled(item.isEnabled);
            // An empty isOn gives a plain entry, while false gives a checkable one that is
            // unchecked.
            action->setCheckable(item.isOn.has_value());
            action->setChecked(item.isOn.value_or(false));
            action->setProperty("destructive", item.isDestructive);
            action->setProperty("symbol", QString::fromStdString(item.symbol));
            // The menu and item are copied because the references may no longer be valid when the
            // user chooses.
            QObject::connect(action, &QAction::triggered, context,
                             [menu, item, handlers] { performBatchItemMenuEntry(menu, item, handlers); });
        }
    }
    return qmenu;
}

QMenu* clipMenu(const BatchStripState& strip, const UUID& clipID, bool includesMoves, BatchItemMenuHandlers handlers,
                QObject* owner, QWidget* parent) {
    const auto menu = batchItemMenu(strip, clipID, includesMoves);
    return menu ? makeBatchItemQMenu(*menu, std::move(handlers), owner, parent) : nullptr;
}

} // namespace tw
