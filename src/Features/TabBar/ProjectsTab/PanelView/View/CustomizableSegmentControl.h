#pragma once

#include "UI/AccessibleControl.h"
#include "UI/PlatformTraits.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

// The panel host's segmented control: evenly divided text segments on the
// "BackgroundSegment" colour, the selected one marked by an indicator. The
// older look rounds the control into a capsule and draws a white capsule
// inset 4 points inside the selected segment; the newer look keeps a plain
// rounded indicator. While a press is tracked it names the segment under the
// pointer through `onHoveredSegmentChanged`, once per change; a release
// selects the segment under it and reports through `onValueChanged` when that
// changes the selection. Assistive technology sees a tab list with a tab per
// segment; pressing a tab selects it as a click would.
class CustomizableSegmentControl : public QWidget, public AccessibleControl {
public:
    static constexpr double segmentInset = 4;

    explicit CustomizableSegmentControl(QStringList items, QWidget* parent = nullptr,
                                        PlatformTraits traits = PlatformTraits::desktop());

    std::function<void(int)> onHoveredSegmentChanged;
    std::function<void(int)> onValueChanged;

    int numberOfSegments() const { return static_cast<int>(items_.size()); }
    int selectedSegmentIndex() const { return selectedIndex_; }
    void setSelectedSegmentIndex(int index);
    int lastHoveredIndex() const { return lastHoveredIndex_; }

    void setTitleFont(const QFont& font, bool selected);
    void setTitleColor(const QColor& color, bool selected);

    // Half the height at the first reading, kept from then on.
    double radius();
    // The selection indicator's rectangle (the older look's white capsule).
    QRectF indicatorRect() const;

    QSize sizeHint() const override { return {300, 27}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    std::vector<AccessiblePart> accessibleParts() const override;
    void pressAccessiblePart(int index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateHoveredSegment(double x);
    QRectF segmentRect(int index) const;

    QStringList items_;
    PlatformTraits traits_;
    std::optional<double> radius_;
    int lastHoveredIndex_ = -1;
    int selectedIndex_ = 0;
    bool tracking_ = false;
    QFont fonts_[2];
    QColor colors_[2];
};

} // namespace tw
