#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropFormatTile.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/ToolSymbols.h"
#include "UI/KitColors.h"
#include "UI/Tween.h"
#include "UI/Typeface.h"

#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cmath>

namespace tw {

namespace {

constexpr double kShapeBox = CropTileAppearance::shapeSide;

QColor tileColor(bool selected) { return selected ? QColor(Qt::white) : assetColor(AssetColor::unselected); }

QRectF qrect(const Rect2D& r) { return {r.x, r.y, r.width, r.height}; }

void drawFrame(QPainter& p, const QRectF& rect, const QColor& color, bool filled) {
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.75, 0.75, -0.75, -0.75), 2.5, 2.5);
    if (filled) {
        QColor fill = color;
        fill.setAlphaF(0.14f);
        p.fillPath(path, fill);
    }
    p.drawPath(path);
}

} // namespace

CropFormatTile::CropFormatTile(CropAspect aspect, QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QAbstractButton(parent), aspect_(aspect), dissolve_(new Tween(this, std::move(scheduler))) {
    setFixedSize(56, 44);
    setCursor(Qt::PointingHandCursor);
    title_ = QString::fromStdString(CropTileAppearance::title(aspect_, false));
    shape_.kind = CropTileAppearance::kind(aspect_);
    shape_.ratio = CropTileAppearance::drawnRatio(aspect_, false);
    shape_.color = tileColor(false);
    setAccessibleName(QString::fromStdString(CropTileAppearance::accessibilityLabel(aspect_, false)));
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

void CropFormatTile::apply(bool selected, bool swapped) {
    const bool changed = isTileSelected_ != selected || isSwapped_ != swapped;
    const QPixmap before = changed ? shapePixmap(shape_) : QPixmap();
    isTileSelected_ = selected;
    isSwapped_ = swapped;
    const QColor color = tileColor(selected);
    title_ = QString::fromStdString(CropTileAppearance::title(aspect_, swapped));
    setAccessibleName(QString::fromStdString(CropTileAppearance::accessibilityLabel(aspect_, swapped)));
    setCheckable(true);
    setChecked(selected);
    setCheckable(false);
    badgeVisible_ = CropTileAppearance::showsBadge(aspect_, selected);
    shape_ = {CropTileAppearance::kind(aspect_), CropTileAppearance::drawnRatio(aspect_, swapped), color, selected};
    if (changed) {
        previousShape_ = before;
        dissolve_->start(0, 1, std::chrono::milliseconds(180), AnimationCurve::linear, [this](double) { update(); },
                         [this] { previousShape_ = QPixmap(); });
    }
    update();
}

bool CropFormatTile::isDissolving() const { return dissolve_->isRunning(); }

Rect2D CropFormatTile::shapeFrame() const {
    const Size2D box{kShapeBox, kShapeBox};
    switch (shape_.kind) {
    case CropTileAppearance::Kind::ratio: return CropTileAppearance::fittedRect(shape_.ratio, 26, box);
    case CropTileAppearance::Kind::original: return CropTileAppearance::fittedRect(1.3, 26, box);
    case CropTileAppearance::Kind::free: return CropTileAppearance::fittedRect(1.15, 20, box);
    }
    return {};
}

void CropFormatTile::drawShape(QPainter& p, const Shape& shape) const {
    QPen pen(shape.color, 1.5);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const Size2D box{kShapeBox, kShapeBox};
    switch (shape.kind) {
    case CropTileAppearance::Kind::ratio:
        drawFrame(p, qrect(CropTileAppearance::fittedRect(shape.ratio, 26, box)), shape.color, shape.isFilled);
        break;
    case CropTileAppearance::Kind::original: {
        const QRectF r = qrect(CropTileAppearance::fittedRect(1.3, 26, box));
        drawFrame(p, r, shape.color, shape.isFilled);
        pen.setWidthF(1.1);
        p.setPen(pen);
        const double w = r.width(), h = r.height();
        p.drawEllipse(QRectF(r.right() - 0.34 * w, r.top() + 0.2 * h, 3.2, 3.2));
        p.drawPolyline(QPolygonF{{QPointF(r.left() + 0.18 * w, r.bottom() - 0.22 * h),
                                  QPointF(r.left() + 0.42 * w, r.top() + 0.45 * h),
                                  QPointF(r.left() + 0.58 * w, r.top() + 0.62 * h),
                                  QPointF(r.left() + 0.7 * w, r.top() + 0.5 * h),
                                  QPointF(r.right() - 0.16 * w, r.bottom() - 0.22 * h)}});
        break;
    }
    case CropTileAppearance::Kind::free: {
        const QRectF r = qrect(CropTileAppearance::fittedRect(1.15, 20, box));
        const double a = 5;
        QPainterPath path;
        for (const double x : {r.left(), r.right()}) {
            const double inward = x == r.left() ? a : -a;
            for (const double y : {r.top(), r.bottom()}) {
                const double along = y == r.top() ? a : -a;
                path.moveTo(x + inward, y);
                path.lineTo(x, y);
                path.lineTo(x, y + along);
            }
        }
        p.drawPath(path);
        break;
    }
    }
}

QPixmap CropFormatTile::shapePixmap(const Shape& shape) const {
    const qreal dpr = devicePixelRatioF();
    QPixmap pixmap(QSize(static_cast<int>(kShapeBox * dpr), static_cast<int>(kShapeBox * dpr)));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawShape(p, shape);
    return pixmap;
}

void CropFormatTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(displayedOpacity());
    const double shapeX = (width() - kShapeBox) / 2;
    {
        p.save();
        p.translate(shapeX, 0);
        if (dissolve_->isRunning() && !previousShape_.isNull()) {
            const double t = dissolve_->value();
            p.setOpacity(displayedOpacity() * (1 - t));
            p.drawPixmap(0, 0, previousShape_);
            p.setOpacity(displayedOpacity() * t);
        }
        drawShape(p, shape_);
        p.restore();
    }
    if (badgeVisible_) {
        QColor tint(Qt::white);
        tint.setAlphaF(0.85f);
        const QPixmap badge = toolSymbolPixmap("arrow.triangle.2.circlepath", 9, tint, devicePixelRatioF());
        p.drawPixmap(QPointF(shapeX + kShapeBox / 2 - 4.5, kShapeBox / 2 - 4.5), badge);
    }
    QFont font = fontNamed("ClashDisplay-Regular", 9);
    const double natural = QFontMetricsF(font).horizontalAdvance(title_);
    if (natural > width() && natural > 0)
        font.setPixelSize(static_cast<int>(std::lround(9 * std::max(0.85, width() / natural))));
    p.setFont(font);
    p.setPen(tileColor(isTileSelected_));
    p.drawText(QRectF(0, kShapeBox + 3, width(), height() - kShapeBox - 3), Qt::AlignHCenter | Qt::AlignTop, title_);
}

} // namespace tw
