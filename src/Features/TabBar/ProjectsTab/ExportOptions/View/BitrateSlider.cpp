#include "Features/TabBar/ProjectsTab/ExportOptions/View/BitrateSlider.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/View/SliderTrack.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tw {

namespace {

QFont captionFont() {
    QFont font = fontNamed("ClashDisplay-SemiBold", 10);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

} // namespace

BitrateSlider::BitrateSlider(QWidget* parent)
    : QWidget(parent), caption_(QString::fromStdString(localized("export.options.suggested"))) {
    setFixedHeight(viewHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BitrateSlider::setPosition(double position) {
    if (position == position_) return;
    position_ = position;
    update();
}

void BitrateSlider::setSuggestedPosition(double position) {
    if (position == suggestedPosition_) return;
    suggestedPosition_ = position;
    update();
}

QRectF BitrateSlider::suggestedTickRect() const {
    const double travel = width() - SliderTrack::knobDiameter;
    const double x = suggestedPosition_ * travel + SliderTrack::knobDiameter / 2 - 1;
    return {x, SliderTrack::bandHeight + markSpacing, 2, 7};
}

QRectF BitrateSlider::suggestedCaptionRect() const {
    const double travel = width() - SliderTrack::knobDiameter;
    const double x = std::clamp(suggestedPosition_ * travel - 35, 0.0, std::max(0.0, width() - captionWidth));
    const double textHeight = QFontMetricsF(captionFont()).height();
    return {x, SliderTrack::bandHeight + markSpacing + 11, captionWidth, textHeight};
}

void BitrateSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SliderTrack::paint(painter, QRectF(0, 0, width(), SliderTrack::bandHeight), position_);
    const QColor main = assetColor(AssetColor::main);
    painter.fillRect(suggestedTickRect(), main);
    painter.setFont(captionFont());
    painter.setPen(main);
    painter.drawText(suggestedCaptionRect(), Qt::AlignHCenter | Qt::AlignTop, caption_);
}

void BitrateSlider::report(double x) {
    const double position = SliderTrack::fractionAt(x, width());
    if (onChange) onChange(position);
}

void BitrateSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || event->position().y() > SliderTrack::bandHeight) return;
    dragging_ = true;
    report(event->position().x());
}

void BitrateSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) report(event->position().x());
}

void BitrateSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

} // namespace tw
