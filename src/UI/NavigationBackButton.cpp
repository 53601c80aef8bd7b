/*
 * Sets up an icon button as a back button: size and backing circle are chosen once, at
 * construction, and a click is forwarded to the given action.
 */
#include "UI/NavigationBackButton.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/KitColors.h"

namespace tw {

namespace {

// Asked for both the size and the colour, so the two always agree: 40 points with a circle, 32
// without. Glass controls rule the circle out whatever the caller passes.
bool wantsCircle(bool shouldShowBackgroundImage, const PlatformTraits& traits) {
    return !traits.glassControls && shouldShowBackgroundImage;
}

} // namespace

NavigationBackButton::NavigationBackButton(std::function<void()> action, bool shouldShowBackgroundImage,
                                           const PlatformTraits& traits, QWidget* parent)
    : IconButton(assetPixmap("Chevron left", QSize(32, 32), QColor(Qt::white)),
                 wantsCircle(shouldShowBackgroundImage, traits) ? QSize(40, 40) : QSize(32, 32),
                 wantsCircle(shouldShowBackgroundImage, traits) ? std::optional(assetColor(AssetColor::background))
                                                                : std::nullopt,
                 {}, parent) {
    // The button shows only an image, so a screen reader needs this text.
    setAccessibleName(QString::fromStdString(localized("common.back")));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // An empty std::function throws when called; without an action the click does nothing.
        if (action) action();
    });
}

} // namespace tw
