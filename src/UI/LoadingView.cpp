/*
 * Paints a rounded card with a spinner whose position comes from the scheduler's clock. The timer
 * only asks for repaints and runs just while the view is shown, so a late or dropped tick never
 * slows the spin.
 */
#include "UI/LoadingView.h"

#include "UI/KitColors.h"

#include <QPainter>
#include <QPainterPath>

#include <chrono>

namespace tw {

namespace {
constexpr int kSpokes = 12;
constexpr double kIndicatorSide = 37; // the platform's large indicator
constexpr double kTurnSeconds = 1.0;
} // namespace

LoadingView::LoadingView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 83 ms, about one repaint for each step of the bright spoke.
    frames_.setInterval(1000 / kSpokes);
    connect(&frames_, &QTimer::timeout, this, [this] { update(); });
}

void LoadingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    frames_.start();
}

void LoadingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    frames_.stop();
}

void LoadingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = QRectF(rect()).center();
    const QRectF card(center.x() - cardWidth / 2.0, center.y() - cardHeight / 2.0, cardWidth, cardHeight);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    painter.setOpacity(0.8);
    painter.fillPath(shape, assetColor(AssetColor::backgroundLoader));
    painter.setOpacity(1);

    // Twelve spokes, the brightest one stepping round once a second.
    const double seconds = std::chrono::duration<double>(scheduler_->now()).count();
    // At 2.25 s this is 27 % 12, so spoke 3 leads.
    const int lead = static_cast<int>(seconds / kTurnSeconds * kSpokes) % kSpokes;
    painter.translate(center);
    const double outer = kIndicatorSide / 2;
    for (int i = 0; i < kSpokes; ++i) {
        // Steps since this spoke led; adding kSpokes keeps the remainder from going negative. With
        // spoke 3 leading, spoke 2 has age 1 and spoke 4 age 11.
        const int age = (lead - i + kSpokes) % kSpokes;
        QColor spoke(Qt::white);
        // Fades from 1.0 at the lead to 0.3 at the oldest spoke.
        spoke.setAlphaF(1.0 - 0.7 * age / (kSpokes - 1));
        painter.setPen(QPen(spoke, 3.5, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        // The round cap adds half the pen width, 1.75, so the stroke ends exactly on the 18.5
        // radius.
        painter.drawLine(QPointF(0, -outer * 0.5), QPointF(0, -outer + 1.75));
        painter.restore();
    }
}

} // namespace tw
