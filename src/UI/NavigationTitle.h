#pragma once

#include "UI/PlatformTraits.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace tw {

class NavigationBar;

// A horizontal band in points from the leading edge (lower, upper).
using TitleSpan = std::pair<double, double>;

// A white title in the display face drawn over the top of a screen in place
// of the bar's standard title, optionally confined to a band. With the
// edge-toolbar layout it sits 24 points below the top of the host, optionally
// over a shade of the background colour (68 points, then a 20-point fade)
// that hides content scrolled beneath; otherwise it sits in the 44 points
// above `contentTop`. It never takes clicks.
class NavigationTitle : public QWidget {
public:
    NavigationTitle(QString text, bool shouldShowButton, std::optional<TitleSpan> span, bool coversScrolledContent,
                    const PlatformTraits& traits = PlatformTraits::desktop());

    // Lays the title over `host`, below `bar`'s items, and, when shown, puts an
    // empty principal item into `bar` so the standard title gives way. `contentTop` is where the
    // host's content starts (below its bar).
    void attach(QWidget* host, NavigationBar* bar, int contentTop = 44);

    // The title's box in host coordinates for a host width; empty when not shown.
    QRectF titleRect(double hostWidth) const;
    bool drawsShade() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QString text_;
    bool shouldShowButton_;
    std::optional<TitleSpan> span_;
    bool coversScrolledContent_;
    PlatformTraits traits_;
    int contentTop_ = 44;
};

} // namespace tw
