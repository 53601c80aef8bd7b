/*
 * Sorts a window into a layout class from its device kind and size, keeps a tablet window's
 * minimum size up, and works out how views line up with the window controls. The free functions
 * keep no state; MinimumWindowSize is an event filter that applies the minimum again on later
 * events.
 */
#include "UI/WindowLayout.h"

#include <QEvent>
#include <QWidget>

namespace tw {

WindowLayoutClass windowLayoutClass(bool isTablet, std::optional<SizeClass> horizontal,
                                    std::optional<SizeClass> vertical) {
    if (!isTablet) return WindowLayoutClass::phone;
    // An empty optional never equals a value, so an absent class falls through to compact.
    if (horizontal == SizeClass::regular && vertical == SizeClass::regular) return WindowLayoutClass::tabletRegular;
    return WindowLayoutClass::tabletCompact;
}

// The limit itself is regular: 679 is compact, 680 is not.
SizeClass horizontalSizeClass(int width) { return width < compactWidthLimit ? SizeClass::compact : SizeClass::regular; }
SizeClass verticalSizeClass(int height) { return height < compactHeightLimit ? SizeClass::compact : SizeClass::regular; }

// A tablet window of 700 x 480 is regular in width but compact in height, so it is tabletCompact.
WindowLayoutClass windowLayoutClass(const PlatformTraits& traits, QSize windowSize) {
    return windowLayoutClass(traits.isTablet, horizontalSizeClass(windowSize.width()),
                             verticalSizeClass(windowSize.height()));
}

MinimumWindowSize::MinimumWindowSize(QWidget* window, PlatformTraits traits) : QObject(window), traits_(traits) {
    window->installEventFilter(this);
    apply(window, traits_);
}

void MinimumWindowSize::apply(QWidget* window, const PlatformTraits& traits) {
    if (!traits.isTablet || window == nullptr) return;
    const QSize minimum = window->minimumSize();
    // Each dimension is raised on its own: a minimum of 800 x 300 becomes 800 x 550.
    const QSize wanted = minimum.expandedTo(QSize(minimumWindowWidth, minimumWindowHeight));
    if (wanted != minimum) window->setMinimumSize(wanted);
}

bool MinimumWindowSize::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        apply(qobject_cast<QWidget*>(watched), traits_);
    // The base returns false, so the window still gets the event.
    return QObject::eventFilter(watched, event);
}

std::optional<double> windowControlsHeight(const PlatformTraits& traits, WindowLayoutClass layout, double cornerInset) {
    if (!traits.glassControls || layout == WindowLayoutClass::phone) return std::nullopt;
    return cornerInset;
}

double windowControlsOffset(const PlatformTraits& traits, WindowLayoutClass layout, double controlsHeight,
                            double centerFromTop) {
    if (!traits.glassControls || layout == WindowLayoutClass::phone || controlsHeight <= 0) return 0;
    // Controls 52 high and a centre at 20 give 6 down; a centre at 30 gives -4, a move up.
    return controlsHeight * 0.5 - centerFromTop;
}

} // namespace tw
