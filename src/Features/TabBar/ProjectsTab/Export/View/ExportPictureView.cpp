#include "Features/TabBar/ProjectsTab/Export/View/ExportPictureView.h"

#include "Features/TabBar/ProjectsTab/Export/View/ExportProgressStroke.h"
#include "UI/AssetImages.h"
#include "UI/Typeface.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tw {

ExportPictureView::ExportPictureView(QWidget* parent) : QWidget(parent), stroke_(new ExportProgressStroke(this)) {
    stroke_->hide();
}

void ExportPictureView::setPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void ExportPictureView::setPhase(bool exported, QString percentText) {
    if (exported == exported_ && percentText == percentText_) return;
    exported_ = exported;
    percentText_ = std::move(percentText);
    update();
}

void ExportPictureView::setStroke(bool shown, float progress) {
    stroke_->setVisible(shown);
    stroke_->setProgress(progress);
}

void ExportPictureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stroke_->setGeometry(rect());
}

void ExportPictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    if (!picture_.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(box, cornerRadius, cornerRadius);
        painter.setClipPath(clip);
        // Fill the box, cropping the longer side about the centre.
        const double k = std::max(box.width() / picture_.width(), box.height() / picture_.height());
        const QSizeF scaled(picture_.width() * k, picture_.height() * k);
        painter.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), picture_);
        painter.setClipping(false);
    }
    if (exported_) {
        const QRect mark(static_cast<int>(box.center().x()) - markSize / 2, static_cast<int>(box.center().y()) - markSize / 2,
                         markSize, markSize);
        painter.drawPixmap(mark, assetPixmap("Successed", QSize(markSize, markSize), std::nullopt, devicePixelRatioF()));
    } else {
        painter.setFont(fontNamed("ClashDisplay-SemiBold", 22));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, percentText_);
    }
}

} // namespace tw
