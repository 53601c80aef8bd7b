#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SideCardPlacement.h"
#include "UI/MainScheduler.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

class SideBarCardPresentationController;
class Tween;

// Shows a screen as a card with rounded corners above the dimmed window: over
// a frame the presenter names (the editors pass their panel host's frame, so
// the card takes the panel's place), or at the bottom left, half the window
// high. The card slides up from below and back down; a click on the dim
// closes it. A desktop window is resized while a card is up, so the card
// follows: after each resize the frame is asked for again, once the presenter
// has laid itself out. Presenters keep one delegate for as long as they show cards.
class SideBarCardTransitioningDelegate {
public:
    explicit SideBarCardTransitioningDelegate(std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    // Asked when a card is presented, and again after each resize of the
    // window, for the frame to cover, in window coordinates.
    std::function<std::optional<QRect>()> toolsCardFrame;

    // Presents `card` over the window of `presenter`, animated.
    SideBarCardPresentationController* present(QWidget* presenter, QWidget* card);

private:
    std::shared_ptr<MainScheduler> scheduler_;
};

// One presentation: the dimming view over the whole window and the card on
// it. Removes itself once dismissed (the card goes with it).
class SideBarCardPresentationController : public QWidget {
public:
    static constexpr Clock::Duration presentDuration = std::chrono::milliseconds(400);
    static constexpr Clock::Duration dismissDuration = std::chrono::milliseconds(300);

    SideBarCardPresentationController(QWidget* window, QWidget* card, std::optional<QRect> toolsCardFrame,
                                      std::shared_ptr<MainScheduler> scheduler,
                                      std::function<std::optional<QRect>()> frameSource = {});

    // The presenter's hook: told after a dismissal by a click on the dim (or
    // Escape) has completed; dismissals started by the card's own buttons are not reported.
    std::function<void()> presentationControllerDidDismiss;
    // The keyboard's top edge in window coordinates while one shows; the desktop has none.
    std::optional<double> keyboardTop;

    void presentAnimated();
    void dismiss(bool animated, std::function<void()> completion = {});
    void dimmingTapped();

    QWidget* card() const { return card_; }
    QWidget* dimmingView() const { return dimming_; }
    double dimmingAlpha() const { return dimAlpha_; }
    QRect cardFrame() const;
    const std::optional<QRect>& toolsCardFrame() const { return toolsCardFrame_; }
    bool isDismissing() const { return dismissing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape that no control of the card took closes it as a click on the dim does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeCard(double progress);
    void followWindow();
    // How far in the card is: the running slide's value, else where it rests.
    double shownProgress() const;
    SideCardPlacement placement() const;

    QPointer<QWidget> card_;
    QWidget* dimming_;
    std::optional<QRect> toolsCardFrame_;
    std::function<std::optional<QRect>()> frameSource_;
    Tween* tween_;
    double dimAlpha_ = 0;
    bool dismissing_ = false;
};

} // namespace tw
