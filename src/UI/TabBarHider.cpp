/*
 * Hides the tab bar while at least one hider is shown, and brings it back when the last one goes.
 * Show and hide events keep a shared registry of visible hiders, and its becoming empty is what
 * allows the bar to return. Depending on the platform traits, the container does the hiding itself
 * or the bar and page are moved here by a tween.
 */
#include "UI/TabBarHider.h"

#include "UI/Tween.h"

#include <QCoreApplication>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tw {

namespace {

using namespace std::chrono_literals;

// Holds plain pointers, so a hider must be erased before it dies; both the hide event and the
// destructor do it.
std::vector<const TabBarHider*>& registry() {
    static std::vector<const TabBarHider*> hiders;
    return hiders;
}

// The bar counts as hidden once its top reaches the window's height: in a window 800 high, a bar
// at 740 is shown and one at 800 is hidden.
bool isBarHidden(TabBarController& controller) {
    QWidget* bar = controller.tabBarWidget();
    QWidget* container = controller.containerWidget();
    const int limit = container && container->window() ? container->window()->height() : 0;
    return bar && bar->y() >= limit;
}

} // namespace

TabBarHider::TabBarHider(QWidget* parent, const PlatformTraits& traits, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), traits_(traits), scheduler_(std::move(scheduler)) {
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TabBarHider::~TabBarHider() {
    std::erase(registry(), this);
    if (!controllerWidget_) return;
    // Deferred, as a screen being torn down may be replaced by another hider in the same turn.
    QPointer<QWidget> widget = controllerWidget_;
    TabBarController* controller = controller_;
    const PlatformTraits traits = traits_;
    auto scheduler = scheduler_;
    // Everything needed is copied into the call, since this hider is gone when it runs. Both
    // conditions are tested then, not now: the container may have died, which would leave the
    // controller pointer dangling, or a new hider may have registered.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [widget, controller, traits, scheduler] {
            if (!widget || !registry().empty()) return;
            if (traits.tabBarHidesItself) controller->setTabBarHidden(false, true);
            else moveTabBar(*controller, false, true, scheduler);
        },
        Qt::QueuedConnection);
}

int TabBarHider::hidersOnScreen() { return static_cast<int>(registry().size()); }

TabBarController* TabBarHider::findController() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* controller = dynamic_cast<TabBarController*>(w)) return controller;
    return nullptr;
}

void TabBarHider::setHidden(TabBarController* controller, bool hidden) {
    if (!controller) return;
    if (traits_.tabBarHidesItself) controller->setTabBarHidden(hidden, true);
    else moveTabBar(*controller, hidden, true, scheduler_);
}

void TabBarHider::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A hider is entered once at most, so the on-screen count stays right.
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
    // Looked up at every show, as the hider may have been given another parent since the last one.
    controller_ = findController();
    controllerWidget_ = controller_ ? controller_->containerWidget() : nullptr;
    setHidden(controller_, true);
}

void TabBarHider::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    std::erase(registry(), this);
    if (registry().empty() && controllerWidget_) setHidden(controller_, false);
}

void TabBarHider::moveTabBar(TabBarController& controller, bool hidden, bool animated,
                             std::shared_ptr<MainScheduler> scheduler) {
    QWidget* page = controller.selectedPage();
    QWidget* bar = controller.tabBarWidget();
    // Leaving when the bar is already in the wanted state keeps a nested hider from pushing it
    // down a second time.
    if (!page || !bar || isBarHidden(controller) == hidden) return;
    const int offset = hidden ? bar->height() : -bar->height();
    const QRect barStart = bar->geometry();
    const QRect pageStart = page->geometry();
    auto apply = [bar, page, barStart, pageStart, offset, container = controller.containerWidget()](double t) {
        // Each frame is measured from the starting geometry, so rounding errors do not add up.
        // Hiding a bar 60 high gives a step of 30 at t = 0.5: the bar sits 30 lower and the page
        // is 30 taller. Showing uses -60 and reverses both.
        const int step = static_cast<int>(std::lround(offset * t));
        bar->move(barStart.x(), barStart.y() + step);
        page->setGeometry(0, 0, pageStart.width(), pageStart.height() + step);
        if (container) container->update();
    };
    if (!animated) {
        apply(1);
        return;
    }
    auto* tween = new Tween(bar, std::move(scheduler));
    // deleteLater waits for the event loop, so the tween is not destroyed inside its own callback.
    tween->start(0, 1, 300ms, AnimationCurve::easeOut, apply, [tween] { tween->deleteLater(); });
}

} // namespace tw
