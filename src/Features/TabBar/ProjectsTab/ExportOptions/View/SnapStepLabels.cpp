#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapStepLabels.h"

#include "UI/Typeface.h"

#include <QMouseEvent>
#include <QPainter>

namespace tw {

SnapStepLabels::SnapStepLabels(QWidget* parent) : QWidget(parent) {
    setFixedHeight(viewHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SnapStepLabels::setLabels(QStringList labels, int selectedIndex) {
    if (labels == labels_ && selectedIndex == selectedIndex_) return;
    labels_ = std::move(labels);
    selectedIndex_ = selectedIndex;
    update();
}

void SnapStepLabels::setTouchPadding(QMarginsF padding) {
    touchPadding_ = padding;
    update();
}

void SnapStepLabels::setKnobInset(double inset) {
    knobInset_ = inset;
    update();
}

QFont SnapStepLabels::fontFor(int index) const {
    return fontNamed(index == selectedIndex_ ? "ClashDisplay-SemiBold" : "ClashDisplay-Regular", textSize);
}

QRectF SnapStepLabels::labelRect(int index) const {
    const int n = static_cast<int>(labels_.size());
    if (index < 0 || index >= n) return {};
    const QFontMetricsF metrics(fontFor(index));
    const QSizeF text(metrics.horizontalAdvance(labels_[index]), metrics.height());
    const double boxWidth = text.width() + touchPadding_.left() + touchPadding_.right();
    const double boxHeight = text.height() + touchPadding_.top() + touchPadding_.bottom();
    const double w = width();
    double left = 0;
    if (index == n - 1 && n > 1) {
        left = w - boxWidth;
    } else if (index > 0) {
        const double centre = knobInset_ + (static_cast<double>(index) / (n - 1)) * (w - 2 * knobInset_);
        left = centre - boxWidth / 2;
    }
    return {left, 0, boxWidth, boxHeight};
}

int SnapStepLabels::labelAt(QPointF point) const {
    // Later labels sit on top, as they are drawn last.
    for (int i = static_cast<int>(labels_.size()) - 1; i >= 0; --i)
        if (labelRect(i).contains(point)) return i;
    return -1;
}

void SnapStepLabels::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < labels_.size(); ++i) {
        painter.setFont(fontFor(i));
        painter.setPen(i == selectedIndex_ ? QColor(Qt::white) : QColor(255, 255, 255, 89));
        painter.drawText(labelRect(i).marginsRemoved(touchPadding_), Qt::AlignCenter, labels_[i]);
    }
}

void SnapStepLabels::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressedIndex_ = labelAt(event->position());
}

void SnapStepLabels::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int pressed = pressedIndex_;
    pressedIndex_ = -1;
    if (pressed >= 0 && labelAt(event->position()) == pressed && onTap) onTap(pressed);
}

} // namespace tw
