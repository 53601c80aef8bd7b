#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorGeometry.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PanelViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetCard.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"

namespace tw {

// In the side-bar layout the save-preset screen takes the panel column's place
// while the editor is side by side, and follows the window as it is resized.
void VideoFilterViewController::presentSavePresetCard(SavePresetViewController* sheet) {
    const QPointer<VideoFilterViewController> self(this);
    if (!savePresetCard_)
        savePresetCard_ = std::make_unique<SavePresetCard>(
            [self]() -> std::optional<QRect> {
                if (!self || !self->geometry().isSplit() || !self->panelViewController_) return std::nullopt;
                QWidget* panel = self->panelViewController_;
                return QRect(panel->mapTo(panel->window(), QPoint(0, 0)), panel->size());
            },
            options_.scheduler);
    // A click on the dim or Escape: the sheet was sent away without its own close.
    savePresetCard_->present(this, sheet, [self] {
        if (self && self->panel().showSavePresetSheet()) self->sendPanel(PanelActions::dismissSavePresetSheet{});
    });
}

} // namespace tw
