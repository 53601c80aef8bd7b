#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetCard.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"

#include <QLineEdit>

namespace tw {

SavePresetCard::SavePresetCard(std::function<std::optional<QRect>()> panelFrame,
                               std::shared_ptr<MainScheduler> scheduler)
    : delegate_(std::move(scheduler)) {
    delegate_.toolsCardFrame = std::move(panelFrame);
}

void SavePresetCard::present(QWidget* presenter, SavePresetViewController* sheet, std::function<void()> didDismiss) {
    auto* presentation = delegate_.present(presenter, sheet);
    if (!presentation) return;
    presentation_ = presentation;
    const QPointer<SideBarCardPresentationController> guarded(presentation);
    sheet->dismiss = [guarded](bool animated) {
        if (guarded) guarded->dismiss(animated);
    };
    presentation->presentationControllerDidDismiss = std::move(didDismiss);
    // The card follows the window, so its size changes are not the phone's
    // rotation that closes the sheet: it is not marked presented for that.
    // Typing goes to the name at once, and Escape reaches the card.
    sheet->nameTextField()->setFocus(Qt::OtherFocusReason);
}

} // namespace tw
