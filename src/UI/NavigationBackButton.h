#pragma once

#include "UI/IconButton.h"
#include "UI/PlatformTraits.h"

#include <functional>

namespace tw {

// The leading back button: the "Chevron left" image in a 32-point box; with
// the older look and `shouldShowBackgroundImage`, over a 40-point circle in
// the background colour. Runs `action` when clicked.
class NavigationBackButton : public IconButton {
public:
    NavigationBackButton(std::function<void()> action, bool shouldShowBackgroundImage,
                         const PlatformTraits& traits = PlatformTraits::desktop(), QWidget* parent = nullptr);
};

} // namespace tw
