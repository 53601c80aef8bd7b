#pragma once

class QWidget;

namespace tw {

// What a tab bar hider needs of the window's tab container. The container
// implements it; hiders find it among their ancestors.
class TabBarController {
public:
    virtual ~TabBarController() = default;
    // The container's own hide and show.
    virtual void setTabBarHidden(bool hidden, bool animated) = 0;
    // For containers that cannot hide the bar themselves: the bar, the page
    // on screen (none before one is chosen), and the container's own widget.
    virtual QWidget* tabBarWidget() = 0;
    virtual QWidget* selectedPage() = 0;
    // The container's own widget, alive exactly as long as this controller:
    // hiders keep a guarded pointer to it to know the controller still exists.
    virtual QWidget* containerWidget() = 0;
};

} // namespace tw
