// The projects screen's alerts, dialogs and covers.
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsView.h"

#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportView.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportView.h"
#include "Features/TabBar/ProjectsTab/GalleryPermission/View/GalleryPermissionView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertTexts.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewCardView.h"
#include "Platform/Foundation/Localizer.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace pa = ProjectsActions;
namespace texts = ProjectsAlertTexts;
using Role = ProjectsAlertContent::Role;
using Button = ProjectsAlertContent::Button;

namespace {

std::string cancelText() { return localized("common.cancel"); }

// A presented child's state while it is there; the copy taken when it was
// presented stands in while its screen is being taken down.
template <class Child, class Read>
auto presentedChild(std::shared_ptr<const Child> kept, Read read) {
    // The closure holds the shared copy, so the reference returned below stays valid for as long
    // as the scoped store keeps this reader. The reader passed in has to return a reference as
    // well, which is why the callers spell out their return type: a slot returned by value would
    // die with this call and leave the result dangling.
    return [kept, read](const ProjectsReducerState& s) -> const Child& {
        const auto& slot = read(s);
        // A filled slot wins, so the child sees live state while it is presented. Once the slot is
        // empty the child reads the copy from when it was built, and dereferencing an empty slot
        // is avoided.
        return slot ? *slot : *kept;
    };
}

} // namespace

void ProjectsView::renderAlertsOfContent(const State& state) {
    using enum Alert;
    auto& table = alerts_;
    // The enum's order is the table's index: iCloudOriginal is 0, rename is 6 and deleteSelected
    // is 9, which just fits alertCount of 10. The array does no bounds check here, so a new kind
    // needs alertCount raised with it.
    auto slot = [&table](Alert kind) -> ProjectsAlertSlot& { return table[static_cast<std::size_t>(kind)]; };

    // The content builder captures the state by reference, so it is good only during this update
    // call. The button and text handlers outlive it and therefore capture just this. Typed text
    // goes into the state's draft through the binding, which is why the save action carries no
    // name of its own.
    slot(rename).update(this, state.renamingBatchID().has_value(), [this, &state] {
        return ProjectsAlertContent{
            .title = localized("projects.batch_rename.title"),
            .buttons = {Button{localized("projects.batch_rename.save"), Role::plain,
                               [this] { send(Action{pa::renameBatchConfirmed{}}); }},
                        Button{cancelText(), Role::cancel, [this] { send(Action{pa::renameBatchCancelled{}}); }}},
            .textField = ProjectsAlertContent::TextField{
                localized("projects.batch_rename.placeholder"), state.batchNameDraft(),
                [this](const std::string& text) { bind(State::batchNameDraftKey, text); }}};
    });

    // The pending ID both opens the dialog and picks the batch the message is about. The confirm
    // action carries no ID, so the reducer has to find the batch through the same pending value.
    slot(ungroup).update(this, state.pendingUngroupBatchID().has_value(), [this, &state] {
        return ProjectsAlertContent{
            .title = localized("projects.batch_ungroup.title"),
            .message = texts::ungroupMessage(state.batches(), state.projects(), state.pendingUngroupBatchID()),
            .buttons = {Button{localized("projects.batch_ungroup.ungroup"), Role::plain,
                               [this] { send(Action{pa::ungroupBatchConfirmed{}}); }},
                        Button{cancelText(), Role::cancel, [this] { send(Action{pa::ungroupBatchCancelled{}}); }}}};
    });

    // Count and kind are read once and passed to both texts, so the title and the message speak of
    // the same number and the same kind of item.
    slot(batchDelete).update(this, state.pendingBatchDeletionID().has_value(), [this, &state] {
        const auto count = state.pendingBatchDeletionCount();
        const bool video = state.pendingBatchDeletionIsVideo();
        return ProjectsAlertContent{
            .title = texts::batchDeleteTitle(count, video),
            .message = texts::batchDeleteMessage(count, video),
            .buttons = {Button{localized("projects.menu.delete"), Role::destructive,
                               [this] { send(Action{pa::deleteBatchConfirmed{}}); }},
                        Button{cancelText(), Role::cancel, [this] { send(Action{pa::deleteBatchCancelled{}}); }}}};
    });

    // This slot opens on the view's own flag, not on anything in the store, so a change of state
    // alone neither raises nor lowers it. The cancel button needs no handler because the closed
    // callback resets the flag. The title's count comes from the selection at the time the content
    // is built.
    slot(deleteSelected).update(this, showDeleteConfirmation_, [this, &state] {
        return ProjectsAlertContent{
            .title = texts::deleteSelectedTitle(state.selectedProjectIDs().size()),
            .buttons = {Button{localized("projects.menu.delete"), Role::destructive,
                               [this] { send(Action{pa::deleteSelectedTapped{}}); }},
                        Button{cancelText(), Role::cancel, {}}},
            // The confirmation is the screen's own: closing it lowers the flag.
            .closed = [this] { setShowDeleteConfirmation(false); }};
    });
}

void ProjectsView::renderAlerts(const State& state) {
    using enum Alert;
    auto& table = alerts_;
    auto slot = [&table](Alert kind) -> ProjectsAlertSlot& { return table[static_cast<std::size_t>(kind)]; };

    // Closing the dialog sends the same dismissal as the cancel button, so leaving without a
    // choice is an answer too and the pending import is not left waiting.
    slot(iCloudOriginal).update(this, state.pendingOriginalVideoImport().has_value(), [this, &state] {
        return ProjectsAlertContent{
            .title = localized("projects.icloud_original.title"),
            .message = texts::iCloudOriginalMessage(state.pendingOriginalVideoImport()),
            .buttons = {Button{localized("projects.icloud_original.download"), Role::plain,
                               [this] { send(Action{pa::downloadOriginalVideoTapped{}}); }},
                        Button{localized("projects.icloud_original.use_photos"), Role::plain,
                               [this] { send(Action{pa::usePickerVideoTapped{}}); }},
                        Button{cancelText(), Role::cancel, [this] { send(Action{pa::dismissOriginalVideoPrompt{}}); }}},
            .closed = [this] { send(Action{pa::dismissOriginalVideoPrompt{}}); },
            .isConfirmationDialog = true};
    });

    slot(importFailure).update(this, state.importFailureMessage().has_value(), [this, &state] {
        return ProjectsAlertContent{
            .title = localized("projects.import_failed.title"),
            .message = state.importFailureMessage().value_or(""),
            .buttons = {Button{localized("projects.import_failed.ok"), Role::plain,
                               [this] { send(Action{pa::dismissImportFailure{}}); }}},
            .closed = [this] { send(Action{pa::dismissImportFailure{}}); }};
    });

    slot(iCloudBatch).update(this, state.pendingICloudBatchImport().has_value(), [this, &state] {
        // One action carries three answers: download gives true, use photos gives false, and skip
        // gives an empty optional. False and empty mean different things, so a receiver must check
        // for a value before reading it. The returned handler copies the answer, so it does not
        // depend on this local lambda.
        auto answer = [this](std::optional<bool> originals) {
            return [this, originals] { send(Action{pa::batchImportICloudAnswered{originals}}); };
        };
        return ProjectsAlertContent{
            .title = texts::iCloudBatchTitle(state.pendingICloudBatchImport()),
            .message = texts::iCloudBatchMessage(state.pendingICloudBatchImport()),
            .buttons = {Button{localized("projects.icloud_batch.download_originals"), Role::plain, answer(true)},
                        Button{localized("projects.icloud_batch.use_photos"), Role::plain, answer(false)},
                        Button{localized("projects.icloud_batch.skip"), Role::cancel, answer(std::nullopt)}},
            .isConfirmationDialog = true};
    });

    // A notice that follows the one just read is a new alert, never the old one's text changed under the reader.
    if (presentedNotice_ != state.batchNotice()) {
        // Closing first is what makes the next update open a fresh dialog. When notice A is
        // replaced by B, the values differ, the slot is closed here, B is remembered, and the
        // update below opens with B's text. On the next render B equals B and the dialog is left
        // alone. The empty builder goes with a slot that is being closed.
        slot(batchNotice).update(this, false, {});
        presentedNotice_ = state.batchNotice();
    }
    slot(batchNotice).update(this, state.batchNotice().has_value(), [this, &state] {
        const auto& notice = state.batchNotice();
        return ProjectsAlertContent{
            .title = notice ? notice->title : std::string(),
            .message = notice ? notice->message : std::string(),
            .buttons = {Button{localized("projects.batch.ok"), Role::cancel,
                               [this] { send(Action{pa::batchNoticeDismissed{}}); }}}};
    });

    // The summary keeps the message it was presented with; only its title follows the state.
    slot(importSummary).update(
        this, state.importFailureAlert().has_value(),
        [this, &state] {
            // The button has no action of its own; the dismissal is sent from the closed callback,
            // so the button and other ways of closing share one path. The message helper takes the
            // failure itself, not the optional, hence the check before dereferencing.
            return ProjectsAlertContent{
                .title = texts::importSummaryTitle(state.importFailureAlert()),
                .message = state.importFailureAlert() ? texts::importSummaryMessage(*state.importFailureAlert())
                                                      : std::string(),
                .buttons = {Button{localized("projects.import_failed.ok"), Role::cancel, {}}},
                .closed = [this] { send(Action{pa::importFailureAlertDismissed{}}); }};
        },
        false);

    slot(batchSync).update(this, state.batchSyncConfirmation().has_value(), [this, &state] {
        return ProjectsAlertContent{
            .title = texts::batchSyncTitle(state.batchSyncConfirmation()),
            .message = texts::batchSyncMessage(state.batchSyncConfirmation()),
            .buttons = {Button{localized("projects.batch_sync.apply"), Role::plain,
                               [this] { send(Action{pa::batchSyncConfirmed{}}); }},
                        Button{cancelText(), Role::cancel, [this] { send(Action{pa::batchSyncDismissed{}}); }}}};
    });
}

// These can run on each render: a screen is built once when its slot fills, then kept until the
// slot empties or, for export, until the flow's ID changes.
void ProjectsView::renderCovers(const State& state) {
    renderBatchExport(state);
    renderExport(state);
    renderGallery(state);
    renderWhatsNew(state);
}

void ProjectsView::renderExport(const State& state) {
    // Visibility and lifetime are separate here. The cover follows the shown flag while the screen
    // follows the export state, so hiding the cover during a running flow keeps the screen, and
    // showing it again does not rebuild it.
    exportCover_->setVisible(state.exportShown());
    const auto& exportState = state.exportState();
    // Keyed by the flow, not by its observation identity, which every write
    // renews: each progress step would otherwise take the screen down and build
    // a new one, whose first show starts the save again.
    const std::optional<UUID> identity = exportState ? std::optional<UUID>(exportState->id()) : std::nullopt;
    // With no flow before or now, both sides are empty and nothing happens. Going from flow A to B
    // deletes A's screen and builds B's; going from A to none deletes it and stops at the check
    // below.
    if (identity == exportIdentity_) return;
    exportIdentity_ = identity;
    delete exportView_;
    exportView_ = nullptr;
    if (!exportState) return;
    // The copy has to be taken while the state is still there, because the scoped store falls back
    // on it after the flow has gone.
    auto kept = std::make_shared<const ExportState>(*exportState);
    auto exportStore = store_.scope<ExportState, ExportAction>(
        presentedChild<ExportState>(kept, [](const State& s) -> const auto& { return s.exportState(); }),
        [](ExportAction a) { return Action{pa::exportAction{std::move(a)}}; });
    ExportViewServices services = options_.exportServices ? options_.exportServices(this)
                                                          : ExportViewServices::desktop(this);
    // Set after the factory has run, so it replaces whatever dismiss handler the factory supplied.
    // It only sends an action: the cover is hidden by a later render, once the state says so.
    services.dismiss = [this] { send(Action{pa::exportShown{false}}); };
    untracked([&] {
        exportView_ = new ExportView(exportStore, std::move(services), exportCover_, options_.scheduler, options_.traits);
    });
    // The cover must already have its layout by now, as it is used without a check.
    exportCover_->layout()->addWidget(exportView_);
}

void ProjectsView::renderGallery(const State& state) {
    const auto& slot = state.galleryAccess();
    galleryCover_->setVisible(slot.isPresented());
    if (!slot.isPresented()) {
        delete gallery_;
        gallery_ = nullptr;
        return;
    }
    // An existing view is kept without comparing identities. It reads through the scoped store, so
    // changes to the presented state reach it without a rebuild.
    if (gallery_) return;
    // Dereferencing the slot relies on the presented check above. Child actions are wrapped twice
    // on the way up, first as Presented and then as the feature's own action, whereas the export
    // flow's actions are wrapped once.
    auto childStore = store_.scope<GalleryPermissionReducer::State, GalleryPermissionReducer::Action>(
        presentedChild(std::make_shared<const GalleryPermissionReducer::State>(*slot),
                       [](const State& s) -> const auto& { return s.galleryAccess(); }),
        [](GalleryPermissionReducer::Action a) {
            return Action{pa::galleryAccess{Presented<GalleryPermissionReducer::Action>{std::move(a)}}};
        });
    untracked([&] { gallery_ = new GalleryPermissionView(childStore, galleryCover_, options_.traits, options_.scheduler); });
    galleryCover_->layout()->addWidget(gallery_);
}

void ProjectsView::renderWhatsNew(const State& state) {
    const auto& slot = state.whatIsNew();
    whatsNewCover_->setVisible(slot.isPresented());
    if (!slot.isPresented()) {
        delete whatsNew_;
        whatsNew_ = nullptr;
        return;
    }
    // The same rule as for the gallery: one card per presentation, built on the first render that
    // finds the slot filled.
    if (whatsNew_) return;
    auto childStore = store_.scope<WhatIsNewReducer::State, WhatIsNewReducer::Action>(
        presentedChild(std::make_shared<const WhatIsNewReducer::State>(*slot),
                       [](const State& s) -> const auto& { return s.whatIsNew(); }),
        [](WhatIsNewReducer::Action a) {
            return Action{pa::whatIsNew{Presented<WhatIsNewReducer::Action>{std::move(a)}}};
        });
    untracked([&] { whatsNew_ = new WhatsNewCardView(childStore, whatsNewCover_, false, options_.scheduler); });
    whatsNewCover_->layout()->addWidget(whatsNew_);
}

void ProjectsView::renderBatchExport(const State& state) {
    const auto& slot = state.batchExport();
    batchExportCover_->setVisible(slot.isPresented());
    if (!slot.isPresented()) {
        // The sheet's own close leads here from inside its callbacks: it goes
        // once they have returned.
        if (batchExport_) batchExport_->deleteLater();
        // Cleared at once although the widget lives until the event loop gets to it. If the sheet
        // is presented again before then, the check below finds no view and builds a new one
        // instead of reusing the one about to go. Until it is destroyed, the old screen may still
        // read its store, which then answers from the kept copy.
        batchExport_ = nullptr;
        return;
    }
    // The pointer is a QPointer, so it also reads as null if the view was destroyed some other
    // way, for example along with its parent.
    if (batchExport_) return;
    auto childStore = store_.scope<BatchExportState, BatchExportAction>(
        presentedChild(std::make_shared<const BatchExportState>(*slot),
                       [](const State& s) -> const auto& { return s.batchExport(); }),
        [](BatchExportAction a) { return Action{pa::batchExport{Presented<BatchExportAction>{std::move(a)}}}; });
    untracked([&] { batchExport_ = new BatchExportView(childStore, batchExportCover_, {}, options_.scheduler); });
    batchExportCover_->layout()->addWidget(batchExport_);
}

} // namespace tw
