#include "Features/TabBar/ProjectsTab/Export/View/ExportingLabel.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Typeface.h"

#include <QPainter>

#include <chrono>
#include <cmath>
#include <numbers>

namespace tw {

namespace {

QFont labelFont() { return fontNamed("ClashDisplay-SemiBold", 22); }

} // namespace

ExportingLabel::ExportingLabel(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)),
      text_(QString::fromStdString(localized("export.progress.exporting"))), dot_(QStringLiteral(". ")) {
    frames_.setInterval(33);
    connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ExportingLabel::start() {
    startedAt_ = scheduler_->now();
    dotScales_ = {1, 1, 1};
    update();
}

double ExportingLabel::dotOpacity(int index) const {
    const double elapsed = std::chrono::duration<double>(scheduler_->now() - startedAt_).count();
    const double local = elapsed - index * dotDelaySeconds;
    if (local <= 0) return 0;
    // Ease in and out to full and back, over and over.
    const double phase = std::fmod(local, 2 * pulseSeconds) / pulseSeconds;
    const double rising = phase <= 1 ? phase : 2 - phase;
    const double eased = (1 - std::cos(rising * std::numbers::pi)) / 2;
    return dotScales_[static_cast<std::size_t>(index)] * eased;
}

QSize ExportingLabel::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    return {metrics.horizontalAdvance(text_) + 3 * metrics.horizontalAdvance(dot_), metrics.height()};
}

void ExportingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(labelFont());
    const QFontMetrics metrics(painter.font());
    double x = (width() - sizeHint().width()) / 2.0;
    const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2.0;
    painter.setPen(Qt::white);
    painter.drawText(QPointF(x, baseline), text_);
    x += metrics.horizontalAdvance(text_);
    for (int i = 0; i < 3; ++i) {
        painter.setOpacity(dotOpacity(i));
        painter.drawText(QPointF(x, baseline), dot_);
        x += metrics.horizontalAdvance(dot_);
    }
}

void ExportingLabel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    frames_.start();
}

void ExportingLabel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    frames_.stop();
}

} // namespace tw
