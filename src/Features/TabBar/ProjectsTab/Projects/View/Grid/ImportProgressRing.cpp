/*
 * Paints the ring either as a turning spinner or as a progress arc, depending on whether progress_
 * holds a value. The spinner's angle is worked out from the scheduler's clock at each paint, and
 * the timer merely asks for repaints. The setter and the show and hide events start and stop that
 * timer, so it runs while the ring is visible and has no progress.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportProgressRing.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridSymbols.h"
#include "UI/Typeface.h"

#include <QPainter>

#include <chrono>
#include <cmath>

namespace tw {

namespace {

constexpr qreal kLineWidth = 5;

const char* symbolFor(ImportLoaderIcon icon) {
    switch (icon) {
    case ImportLoaderIcon::iCloud: return "icloud.and.arrow.down";
    case ImportLoaderIcon::video: return "film";
    case ImportLoaderIcon::photo: return "photo";
    }
    return "film";
}

} // namespace

ImportProgressRing::ImportProgressRing(ImportLoaderIcon icon, QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)), icon_(icon) {
    setFixedSize(diameter, diameter);
    // Roughly 60 repaints a second. A late tick costs smoothness but not speed, as the angle comes
    // from the clock.
    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, this, [this] { update(); });
}

void ImportProgressRing::setIcon(ImportLoaderIcon icon) {
    icon_ = icon;
    update();
}

void ImportProgressRing::setProgress(std::optional<double> progress) {
    progress_ = progress;
    // Before the first show this doesn't start the timer; showEvent does so then.
    if (!progress_ && isSpinning_ && isVisible()) frames_.start();
    if (progress_) frames_.stop();
    update();
}

double ImportProgressRing::spinnerAngle() const {
    if (!isSpinning_) return 0;
    const double seconds = std::chrono::duration<double>(scheduler_->now() - spinStart_).count();
    // Whole turns drop out: 2.25 s after the start leaves 0.25, which is 90 degrees.
    return std::fmod(seconds, 1.0) * 360.0;
}

QString ImportProgressRing::percentText() const {
    return progress_ ? QString::fromStdString(progressPercentText(*progress_)) : QString();
}

void ImportProgressRing::showEvent(QShowEvent* event) {
    // The start time is taken once, so a ring hidden and shown again resumes as if it had kept
    // turning.
    if (!isSpinning_) {
        isSpinning_ = true;
        spinStart_ = scheduler_->now();
    }
    if (!progress_) frames_.start();
    QWidget::showEvent(event);
}

void ImportProgressRing::hideEvent(QHideEvent* event) {
    frames_.stop();
    QWidget::hideEvent(event);
}

void ImportProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Strokes are centred on the 76-point outline, so half the line lies outside it.
    const QRectF circle = QRectF(rect()).adjusted(kLineWidth / 2, kLineWidth / 2, -kLineWidth / 2, -kLineWidth / 2);
    painter.setPen(QPen(QColor(255, 255, 255, 31), kLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawEllipse(circle);

    painter.setPen(QPen(Qt::white, kLineWidth, Qt::SolidLine, Qt::RoundCap));
    if (!progress_) {
        // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
        const int start = static_cast<int>(std::lround(-spinnerAngle() * 16));
        // A negative span runs clockwise. 0.22 of a turn is 79.2 degrees, or 1267 sixteenths after
        // the cast.
        painter.drawArc(circle, start, static_cast<int>(-0.22 * 360 * 16));
        // Set after the arc is drawn, so it dims the symbol alone.
        painter.setOpacity(0.85);
        const QPixmap symbol = gridSymbolPixmap(symbolFor(icon_), {26, 26}, Qt::white, devicePixelRatioF());
        painter.drawPixmap(QPointF((width() - 26) / 2.0, (height() - 26) / 2.0), symbol);
        return;
    }
    const double shown = clampedProgress(*progress_);
    // Starts at twelve o'clock; a progress of 0.25 gives a span of -1440, a quarter turn
    // clockwise.
    painter.drawArc(circle, 90 * 16, static_cast<int>(std::lround(-shown * 360 * 16)));
    painter.setFont(fontNamed("ClashDisplay-SemiBold", 18));
    painter.drawText(rect(), Qt::AlignCenter, percentText());
}

} // namespace tw
