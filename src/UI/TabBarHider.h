#pragma once

#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"
#include "UI/TabBarController.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tw {

// An invisible widget that hides the window's tab bar while any screen
// holding one is on screen: the bar comes back only when the last hider on
// screen goes, so nested screens keep it hidden. Hiders on screen are kept in
// one process-wide registry.
class TabBarHider : public QWidget {
public:
    explicit TabBarHider(QWidget* parent = nullptr, const PlatformTraits& traits = PlatformTraits::desktop(),
                         std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~TabBarHider() override;

    static int hidersOnScreen();

    // Moves the bar off (or back onto) the bottom of the window by its height,
    // the page growing (or shrinking) with it, for containers that cannot
    // hide the bar themselves. Nothing when already there or no page is chosen.
    static void moveTabBar(TabBarController& controller, bool hidden, bool animated,
                           std::shared_ptr<MainScheduler> scheduler);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TabBarController* findController() const;
    void setHidden(TabBarController* controller, bool hidden);

    PlatformTraits traits_;
    std::shared_ptr<MainScheduler> scheduler_;
    TabBarController* controller_ = nullptr;
    QPointer<QWidget> controllerWidget_;
};

} // namespace tw
