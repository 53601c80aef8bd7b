#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/OriginalImageView.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorLayout.h"
#include "UI/BitmapImageConversion.h"

#include <QPainter>

namespace tw {

OriginalImageView::OriginalImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void OriginalImageView::setImage(std::optional<BitmapImage> image) {
    image_ = std::move(image);
    shown_ = image_ && !image_->isNull() ? qImage(*image_) : QImage();
    update();
}

void OriginalImageView::paintEvent(QPaintEvent*) {
    if (shown_.isNull() || shown_.height() == 0) return;
    const Rect2D fitted = editor_layout::aspectFit(double(shown_.width()) / shown_.height(),
                                                   {0, 0, double(width()), double(height())});
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(fitted.x, fitted.y, fitted.width, fitted.height), shown_);
}

} // namespace tw
