#include "Features/TabBar/ProjectsTab/PanelView/View/CustomizableSegmentControl.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/SegmentIndex.h"
#include "UI/KitColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tw {

CustomizableSegmentControl::CustomizableSegmentControl(QStringList items, QWidget* parent, PlatformTraits traits)
    : QWidget(parent), items_(std::move(items)), traits_(traits) {
    colors_[0] = assetColor(AssetColor::unselected);
    colors_[1] = Qt::black;
    setSelectedSegmentIndex(0);
}

void CustomizableSegmentControl::setSelectedSegmentIndex(int index) {
    selectedIndex_ = index;
    update();
}

void CustomizableSegmentControl::setTitleFont(const QFont& font, bool selected) {
    fonts_[selected ? 1 : 0] = font;
    update();
}

void CustomizableSegmentControl::setTitleColor(const QColor& color, bool selected) {
    colors_[selected ? 1 : 0] = color;
    update();
}

double CustomizableSegmentControl::radius() {
    if (!radius_) radius_ = height() / 2.0;
    return *radius_;
}

QRectF CustomizableSegmentControl::segmentRect(int index) const {
    const double w = numberOfSegments() > 0 ? double(width()) / numberOfSegments() : 0;
    return {w * index, 0, w, double(height())};
}

QRectF CustomizableSegmentControl::indicatorRect() const {
    return segmentRect(selectedIndex_).adjusted(segmentInset, segmentInset, -segmentInset, -segmentInset);
}

void CustomizableSegmentControl::updateHoveredSegment(double x) {
    const auto index = segmentIndexAt(x, width(), numberOfSegments());
    if (!index || *index == lastHoveredIndex_) return;
    lastHoveredIndex_ = *index;
    if (onHoveredSegmentChanged) onHoveredSegmentChanged(*index);
}

void CustomizableSegmentControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    tracking_ = true;
    updateHoveredSegment(event->position().x());
}

void CustomizableSegmentControl::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_) updateHoveredSegment(event->position().x());
}

void CustomizableSegmentControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !tracking_) return;
    tracking_ = false;
    lastHoveredIndex_ = -1;
    if (!rect().contains(event->position().toPoint())) return;
    const auto index = segmentIndexAt(event->position().x(), width(), numberOfSegments());
    if (!index || *index == selectedIndex_) return;
    setSelectedSegmentIndex(*index);
    if (onValueChanged) onValueChanged(*index);
}

std::vector<AccessiblePart> CustomizableSegmentControl::accessibleParts() const {
    std::vector<AccessiblePart> parts;
    for (int i = 0; i < numberOfSegments(); ++i)
        parts.push_back({items_[i], QAccessible::PageTab, segmentRect(i).toRect(), std::nullopt, i == selectedIndex_});
    return parts;
}

void CustomizableSegmentControl::pressAccessiblePart(int index) {
    if (index < 0 || index >= numberOfSegments() || index == selectedIndex_) return;
    setSelectedSegmentIndex(index);
    if (onValueChanged) onValueChanged(index);
}

void CustomizableSegmentControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool capsule = !traits_.glassControls;
    const double r = capsule ? radius() : 8.0;
    QPainterPath outline;
    outline.addRoundedRect(rect(), r, r);
    painter.fillPath(outline, assetColor(AssetColor::backgroundSegment));
    if (numberOfSegments() == 0) return;
    if (selectedIndex_ >= 0 && selectedIndex_ < numberOfSegments()) {
        QPainterPath indicator;
        const double ir = capsule ? r : 6.0;
        indicator.addRoundedRect(capsule ? indicatorRect() : segmentRect(selectedIndex_).adjusted(2, 2, -2, -2), ir, ir);
        painter.fillPath(indicator, capsule ? QColor(Qt::white) : QColor(255, 255, 255, 230));
    }
    for (int i = 0; i < numberOfSegments(); ++i) {
        const bool selected = i == selectedIndex_;
        painter.setFont(fonts_[selected ? 1 : 0]);
        painter.setPen(colors_[selected ? 1 : 0]);
        painter.drawText(segmentRect(i), Qt::AlignCenter, items_[i]);
    }
}

} // namespace tw
