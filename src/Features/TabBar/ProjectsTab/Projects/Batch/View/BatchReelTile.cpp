#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelTile.h"

#include "UI/Tween.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

namespace tw {

namespace {
constexpr auto kDissolve = std::chrono::milliseconds(350);
constexpr double kDimAlpha = 0.4;
} // namespace

BatchReelTile::BatchReelTile(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), dissolve_(new Tween(this, std::move(scheduler))) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void BatchReelTile::setImage(const QImage& image, bool dissolve) {
    if (!dissolve || image_.cacheKey() == image.cacheKey()) {
        dissolve_->stop();
        dissolveProgress_ = 1;
        image_ = image;
        previous_ = {};
        update();
        return;
    }
    previous_ = image_;
    image_ = image;
    dissolveProgress_ = 0;
    dissolve_->start(0, 1, kDissolve, AnimationCurve::linear, [this](double t) {
        dissolveProgress_ = t;
        if (t >= 1) previous_ = {};
        update();
    });
}

bool BatchReelTile::isDissolving() const { return dissolve_->isRunning(); }

void BatchReelTile::setDimmed(bool dimmed) {
    if (isDimmed_ == dimmed) return;
    isDimmed_ = dimmed;
    update();
}

void BatchReelTile::setShowsLeadingHairline(bool shows) {
    if (showsLeadingHairline_ == shows) return;
    showsLeadingHairline_ = shows;
    update();
}

void BatchReelTile::setCornerRadius(double radius) {
    if (cornerRadius_ == radius) return;
    cornerRadius_ = radius;
    update();
}

void BatchReelTile::setLifted(bool lifted) {
    if (isLifted_ == lifted) return;
    isLifted_ = lifted;
    update();
}

// Aspect fill: the picture covers the tile and its overflow is cut off.
void BatchReelTile::drawImage(QPainter& painter, const QImage& image, const QRectF& bounds) const {
    if (image.isNull()) return;
    const QSizeF size = image.deviceIndependentSize();
    const double scale = std::max(bounds.width() / size.width(), bounds.height() / size.height());
    const QSizeF drawn = size * scale;
    const QRectF target(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, image);
}

void BatchReelTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius_, cornerRadius_);
    painter.setClipPath(shape);
    painter.fillRect(bounds, QColor(255, 255, 255, 20));
    if (!previous_.isNull() && dissolveProgress_ < 1) {
        drawImage(painter, previous_, bounds);
        painter.setOpacity(dissolveProgress_);
    }
    drawImage(painter, image_, bounds);
    painter.setOpacity(1);
    if (isDimmed_) painter.fillRect(bounds, QColor(0, 0, 0, int(255 * kDimAlpha)));
    if (showsLeadingHairline_) {
        const double pixel = 1.0 / std::max(devicePixelRatioF(), 1.0);
        painter.fillRect(QRectF(0, 0, pixel, bounds.height()), QColor(0, 0, 0, 153));
    }
    if (isLifted_) {
        painter.setClipping(false);
        painter.setPen(QPen(QColor(255, 255, 255, 204), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius_, cornerRadius_);
    }
}

} // namespace tw
