#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/View/ProExportOptionsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/SheetFocus.h"

#include <QToolButton>

namespace tw {

namespace va = video_action;

ProExportOptionsView* VideoFilterViewController::exportCard() const { return exportCard_.data(); }

// Runs again whenever what it read changes: the card follows the store's
// presentation of the export options, and the filmstrip rests meanwhile.
void VideoFilterViewController::observeExportOptions() {
    if (!observesExport_) return;
    exportObservation_ = observeOnEventLoop(
        this,
        [this] {
            const bool presented = state().exportOptions().isPresented();
            trimBand_->setSuspended(presented);
            if (!presented) {
                dismissExportCard();
                return;
            }
            if (!exportCard_) presentExportCard();
        },
        [this] { observeExportOptions(); });
}

void VideoFilterViewController::presentExportCard() {
    // The card may read its store once more while the store is closing it:
    // it then sees the options as they were when it opened.
    auto opened = std::make_shared<const ExportOptionState>(*state().exportOptions());
    auto child = store_.scope<ExportOptionState, ExportOptionAction>(
        [opened](const VideoReducerState& s) -> const ExportOptionState& {
            return s.exportOptions().isPresented() ? *s.exportOptions() : *opened;
        },
        [](ExportOptionAction action) {
            return VideoReducerAction{va::exportOptions{Presented<ExportOptionAction>{std::move(action)}}};
        });
    exportCard_ = new ProExportOptionsView(std::move(child), this, options_.scheduler);
    exportCard_->setGeometry(rect());
    exportCard_->setSideCardFrame(exportCardFrame());
    SheetFocus::hold(exportCard_);
    exportCard_->show();
    exportCard_->raise();
    setExportCardShown(true);
}

void VideoFilterViewController::dismissExportCard() {
    if (!exportCard_) return;
    ProExportOptionsView* card = exportCard_.data();
    exportCard_.clear();
    card->hide();
    card->deleteLater();
    setExportCardShown(false);
}

void VideoFilterViewController::setExportCardShown(bool shown) {
    for (QToolButton* button : {backButton_, saveButton_}) {
        if (!button) continue;
        setViewAlpha(button, shown ? 0 : 1);
        button->setAttribute(Qt::WA_TransparentForMouseEvents, shown);
    }
}

} // namespace tw
