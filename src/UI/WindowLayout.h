#pragma once

#include "UI/PlatformTraits.h"

#include <QObject>
#include <QSize>

#include <optional>

class QWidget;

namespace tw {

enum class SizeClass { compact, regular };

// 0: not a tablet; 1: a tablet with both size classes regular; 2: a tablet otherwise.
enum class WindowLayoutClass { phone = 0, tabletRegular = 1, tabletCompact = 2 };

// An absent size class counts as not regular.
WindowLayoutClass windowLayoutClass(bool isTablet, std::optional<SizeClass> horizontal,
                                    std::optional<SizeClass> vertical);

// A desktop window has no size classes of its own; they follow its extent in
// points the way a tablet's split views do: compact below these sizes.
inline constexpr int compactWidthLimit = 680;
inline constexpr int compactHeightLimit = 500;
SizeClass horizontalSizeClass(int width);
SizeClass verticalSizeClass(int height);
WindowLayoutClass windowLayoutClass(const PlatformTraits& traits, QSize windowSize);

inline constexpr int minimumWindowHeight = 550;
// The narrowest window whose editors' bottom bar (Undo, Redo, Save Preset and
// Export) shows every control whole; narrower, Export was cut to "Expor".
inline constexpr int minimumWindowWidth = 460;

// Raises a tablet window's minimum size to 460 x 550 points; a larger minimum stays. Runs when the window is shown and each
// time it becomes active again. Lives as a child of the window.
class MinimumWindowSize : public QObject {
public:
    MinimumWindowSize(QWidget* window, PlatformTraits traits);
    static void apply(QWidget* window, const PlatformTraits& traits);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlatformTraits traits_;
};

// The height of the window-controls area at the top-leading corner, when the
// newer look places views level with it on a tablet; no value otherwise (the
// caller keeps what it had). `cornerInset` is that corner's inset.
std::optional<double> windowControlsHeight(const PlatformTraits& traits, WindowLayoutClass layout, double cornerInset);

// How far to move a view down so the point `centerFromTop` below its slot's
// top sits level with the centre of the window controls: controlsHeight / 2 -
// centerFromTop, or 0 without controls (or without the newer look on a tablet).
double windowControlsOffset(const PlatformTraits& traits, WindowLayoutClass layout, double controlsHeight,
                            double centerFromTop);

} // namespace tw
