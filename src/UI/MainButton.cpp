/*
 * Paints the button's whole look itself and animates it through one tween. Qt's pressed and
 * released signals both lead to animateScale, which aims the tween at the scale the button's down
 * state asks for; each tween step stores its value and requests a repaint, and paintEvent reads
 * the scale back through presentedScale.
 */
#include "UI/MainButton.h"

#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QPainter>
#include <QPainterPath>

#include <chrono>

namespace tw {

namespace {
constexpr int kVerticalPadding = 21;
}

MainButton::MainButton(const QString& text, bool needsWhiteBackground, QWidget* parent,
                       std::shared_ptr<MainScheduler> scheduler)
    : QAbstractButton(parent), needsWhiteBackground_(needsWhiteBackground), scale_(new Tween(this, std::move(scheduler))) {
    setText(text);
    setFont(fontNamed("ClashDisplay-SemiBold", 17));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, [this] { animateScale(); });
    connect(this, &QAbstractButton::released, this, [this] { animateScale(); });
}

double MainButton::presentedScale() const { return scale_->isRunning() ? scale_->value() : restingScale_; }

// Starts from the scale on screen, not from 1.0 or 0.8, so a release halfway through the shrink,
// say at 0.9, grows from 0.9 without a jump.
void MainButton::animateScale() {
    using namespace std::chrono_literals;
    scale_->start(presentedScale(), targetScale(), 300ms, AnimationCurve::easeOut, [this](double v) {
        // Kept at each step so that the last value reported remains the scale once the tween
        // stops.
        restingScale_ = v;
        update();
    });
}

QSize MainButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * kVerticalPadding, metrics.height() + 2 * kVerticalPadding};
}

void MainButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = QRectF(rect()).center();
    // Only the painting shrinks, about the centre; the widget's geometry, and with it the layout,
    // stays as it is.
    const double s = presentedScale();
    painter.translate(center);
    painter.scale(s, s);
    painter.translate(-center);
    const QRectF box = QRectF(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, needsWhiteBackground_ ? QColor(Qt::white) : assetColor(AssetColor::main));
    painter.setPen(QColor(Qt::black));
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, text());
}

} // namespace tw
