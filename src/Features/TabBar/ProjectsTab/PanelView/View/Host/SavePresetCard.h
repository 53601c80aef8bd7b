#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SideBarCardTransitioningDelegate.h"

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

class SavePresetViewController;

// How the editors show the save-preset screen in their side-bar layout: as a
// side card over the panel column (`panelFrame`, in window coordinates; none
// when the editor is not side by side, which puts the card at the bottom
// left). The card follows the window while it is resized. A click on the dim
// and Escape close it as a sheet pulled away does: `didDismiss` is told once
// the card has gone, and the presenter sends the closing action itself.
class SavePresetCard {
public:
    SavePresetCard(std::function<std::optional<QRect>()> panelFrame,
                   std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    void present(QWidget* presenter, SavePresetViewController* sheet, std::function<void()> didDismiss);

    // While a card is up (or leaving).
    SideBarCardPresentationController* presentation() const { return presentation_.data(); }

private:
    SideBarCardTransitioningDelegate delegate_;
    QPointer<SideBarCardPresentationController> presentation_;
};

} // namespace tw
