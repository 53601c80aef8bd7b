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
    if (index < 0 || index >= static_cast<int>(labels_.size())) return {};
    return labelRects()[static_cast<std::size_t>(index)];
}

// Each label where its step is; a middle label that would run into its
// neighbour (a wide end label such as "Original" beside "1440P") gives way
// toward its other side, so the names never draw over each other while
// there is room for all of them.
std::vector<QRectF> SnapStepLabels::labelRects() const {
    const int n = static_cast<int>(labels_.size());
    std::vector<QRectF> boxes;
    const double w = width();
    for (int index = 0; index < n; ++index) {
        const QFontMetricsF metrics(fontFor(index));
        const QSizeF text(metrics.horizontalAdvance(labels_[index]), metrics.height());
        const double boxWidth = text.width() + touchPadding_.left() + touchPadding_.right();
        const double boxHeight = text.height() + touchPadding_.top() + touchPadding_.bottom();
        double left = 0;
        if (index == n - 1 && n > 1) {
            left = w - boxWidth;
        } else if (index > 0) {
            const double centre = knobInset_ + (static_cast<double>(index) / (n - 1)) * (w - 2 * knobInset_);
            left = centre - boxWidth / 2;
        }
        boxes.emplace_back(left, 0, boxWidth, boxHeight);
    }
    // The boxes include the touch padding; the texts inside them keep `minimumGap` apart.
    const double separation = minimumGap - touchPadding_.left() - touchPadding_.right();
    for (int i = n - 2; i >= 1; --i)
        if (boxes[i].right() > boxes[i + 1].left() - separation) boxes[i].moveRight(boxes[i + 1].left() - separation);
    for (int i = 1; i <= n - 2; ++i)
        if (boxes[i].left() < boxes[i - 1].right() + separation) boxes[i].moveLeft(boxes[i - 1].right() + separation);
    return boxes;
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
