/*
 * Carries out what the user asks of the grid: switching select mode, tapping cells, and sending
 * commands from the action bar or a menu. Selection changes edit the selected IDs and then run
 * apply() on the current strip, which rebuilds header, bar and tiles from them. Clip commands go
 * through send(), which hands IDs and an action to the owner and leaves select mode when the owner
 * calls back. Opening a clip and exporting close the grid first and report afterwards.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridViewController.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemTexts.h"
#include "Platform/Foundation/Localizer.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace tw {

// MARK: Modes

void BatchGridViewController::closeTapped() { dismiss(true); }

void BatchGridViewController::selectTapped() {
    // The flag and the selection have to be set before apply(), which reads both to build the
    // tiles and the header.
    isSelecting_ = !isSelecting_;
    selectedIDs_.clear();
    apply(strip_, true);
    animateLayout();
}

void BatchGridViewController::selectAllTapped() {
    if (feedback.selectionChanged) feedback.selectionChanged();
    // Comparing sizes is enough because apply() drops selected IDs that have left the strip. With
    // 5 of 5 picked the tap clears them; with 3 of 5 it picks the rest.
    if (selectedIDs_.size() == strip_.clips.size()) {
        selectedIDs_.clear();
    } else {
        for (const auto& clip : strip_.clips) selectedIDs_.insert(clip.id);
    }
    apply(strip_, false);
}

void BatchGridViewController::cellTapped(const UUID& clipID) {
    if (isBeingDismissed_ || !cells_.contains(clipID)) return;
    if (feedback.selectionChanged) feedback.selectionChanged();
    if (isSelecting_) {
        // erase() returns 0 when the clip was not picked, and then it is inserted.
        if (!selectedIDs_.erase(clipID)) selectedIDs_.insert(clipID);
        apply(strip_, false);
        return;
    }
    // The owner hears of the choice after the grid has gone, so the ID is captured by value.
    dismiss(true, [this, clipID] {
        if (onSelect) onSelect(clipID);
    });
}

void BatchGridViewController::leaveSelectMode() {
    isSelecting_ = false;
    selectedIDs_.clear();
    apply(strip_, true);
    animateLayout();
}

// MARK: Commands

std::vector<UUID> BatchGridViewController::pickedIDs() const {
    // Walking the strip gives the picked clips in strip order, whatever order the selection keeps.
    std::vector<UUID> picked;
    for (const auto& clip : strip_.clips)
        if (selectedIDs_.contains(clip.id)) picked.push_back(clip.id);
    return picked;
}

void BatchGridViewController::send(const std::vector<UUID>& clipIDs, const BatchClipAction& action) {
    if (clipIDs.empty()) return leaveSelectMode();
    if (!onClipAction) return;
    // The owner decides when the command is done, and select mode lasts until then. The grid may
    // be destroyed meanwhile, hence the guarded pointer; the feedback is copied so that it can
    // play without the grid.
    onClipAction(clipIDs, action, [grid = QPointer<BatchGridViewController>(this), impact = feedback.impactOccurred] {
        if (impact) impact(ImpactFeedbackStyle::light);
        if (grid) grid->leaveSelectMode();
    });
}

void BatchGridViewController::ownLookCommand() {
    // With three picked and one following, that one alone is sent with true. Once none of the
    // three follows, a press sends all three with false.
    const std::vector<UUID> picked = pickedIDs();
    std::vector<UUID> followers;
    for (const auto& clip : strip_.clips)
        if (selectedIDs_.contains(clip.id) && clip.followsLook) followers.push_back(clip.id);
    // The button names what a press does: part the followers from the look,
    // or, when every picked item keeps its own, give them the look again.
    if (!followers.empty()) send(followers, batch_clip_action::setOwnLook{true});
    else send(picked, batch_clip_action::setOwnLook{false});
}

void BatchGridViewController::exportCommand() {
    const std::vector<UUID> picked = pickedIDs();
    // dismiss() ignores a second call, but the tap feedback would still play, so a closing grid
    // stops here.
    if (picked.empty() || isBeingDismissed_) return;
    if (feedback.impactOccurred) feedback.impactOccurred(ImpactFeedbackStyle::light);
    dismiss(true, [this, picked] {
        if (onExportSelected) onExportSelected(picked);
    });
}

// MARK: Menus

QMenu* BatchGridViewController::menu(const UUID& clipID) {
    if (!cells_.contains(clipID)) return nullptr;
    if (isSelecting_) return selectionMenu(clipID);
    return menuProvider ? menuProvider(clipID, this) : nullptr;
}

QMenu* BatchGridViewController::selectionMenu(const UUID& clipID) {
    const bool photos = isPhotoNoun(strip_.itemNoun);
    // A menu opened on a picked clip acts on the whole selection, on another clip just on that
    // one.
    const std::vector<UUID> targets = selectedIDs_.contains(clipID) ? pickedIDs() : std::vector<UUID>{clipID};
    std::string title;
    if (targets.size() == 1) {
        const auto at = std::ranges::find(strip_.clips, clipID, &BatchStripClip::id);
        // menu() has checked that the clip has a cell, so the search finds it. Positions count
        // from 1: index 2 is titled as number 3.
        const auto position = static_cast<long long>(at - strip_.clips.begin()) + 1;
        title = formatWithNumber(
            photos ? localized("batch.export.photo_number") : localized("batch.export.clip_number"), position);
    } else {
        title = formatWithNumber(photos ? localized("batch.grid.title_photos") : localized("batch.grid.title_clips"),
                                 static_cast<long long>(targets.size()));
    }
    auto* menu = new QMenu(QString::fromStdString(title), this);
    QAction* paste = menu->addAction(QString::fromStdString(localized("batch.strip.paste_grade")));
    paste->setEnabled(strip_.canPasteGrade);
    paste->setProperty("symbol", "doc.on.clipboard");
    // The targets are copied, so a selection that changes while the menu is open does not alter
    // what is sent.
    connect(paste, &QAction::triggered, this, [this, targets] { send(targets, batch_clip_action::pasteGrade{}); });
    QAction* remove = menu->addAction(QString::fromStdString(localized("batch.strip.remove_from_batch")));
    remove->setProperty("destructive", true);
    remove->setProperty("symbol", "minus.circle");
    connect(remove, &QAction::triggered, this,
            [this, targets] { send(targets, batch_clip_action::removeFromBatch{}); });
    return menu;
}

void BatchGridViewController::showMenu(const UUID& clipID, QPoint globalPosition) {
    QMenu* shown = menu(clipID);
    if (!shown) return;
    // popup() returns at once, so the menu has to delete itself on closing. A menu from
    // menuProvider is deleted too, so the provider must give it up.
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(globalPosition);
}

} // namespace tw
