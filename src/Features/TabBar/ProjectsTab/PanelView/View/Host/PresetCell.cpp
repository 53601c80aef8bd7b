#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PresetCell.h"

#include "UI/AssetImages.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tw {

PresetCell::PresetCell(QWidget* parent, std::shared_ptr<MainScheduler> scheduler, PlatformTraits traits)
    : QWidget(parent), traits_(traits), press_(this, std::move(scheduler)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* badge = new QToolButton(this);
    badge->setAutoRaise(true);
    deleteButton_ = badge;
    deleteButton_->setIcon(QIcon(assetPixmap("crossCircle", QSize(24, 24), QColor(Qt::red), devicePixelRatioF())));
    deleteButton_->setIconSize(QSize(24, 24));
    deleteButton_->setStyleSheet("border: none; background: transparent;");
    deleteButton_->hide();
    QObject::connect(deleteButton_, &QAbstractButton::clicked, this, [this] {
        if (deleteAction) deleteAction();
    });
}

void PresetCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The badge straddles the corner: 8 points above and beyond the edges.
    deleteButton_->setGeometry(width() + 8 - static_cast<int>(badgeSize), -8, static_cast<int>(badgeSize),
                               static_cast<int>(badgeSize));
}

void PresetCell::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PresetCell::setTitle(const QString& title) {
    title_ = title;
    // The title is painted, so a screen reader learns it here.
    setAccessibleName(title);
    update();
}

void PresetCell::setDeleteHidden(bool hidden) {
    deleteButton_->setVisible(!hidden);
    // A visible badge takes its click; the rest of the cell still passes clicks to the strip.
    setAttribute(Qt::WA_TransparentForMouseEvents, hidden);
}

bool PresetCell::isDeleteHidden() const { return deleteButton_->isHidden(); }

void PresetCell::updateAppearance(bool isSelected) {
    appearsSelected_ = isSelected;
    update();
}

void PresetCell::setSelected(bool selected, bool animated) {
    const bool was = currentlySelected;
    currentlySelected = selected;
    if (!animated || was == selected) {
        updateAppearance(selected);
        return;
    }
    if (selected) press_.bounce();
    updateAppearance(selected);
}

void PresetCell::setHighlighted(bool highlighted) {
    if (traits_.glassControls) return;
    press_.setHighlighted(highlighted);
}

void PresetCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(pressScale(), pressScale());
    painter.translate(-centre);

    const QRectF bounds(rect());
    QPainterPath card;
    card.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.save();
    painter.setClipPath(card);
    if (traits_.glassControls) {
        const QColor glass = appearsSelected_ ? assetColor(AssetColor::gradientYellow) : QColor(255, 255, 255, 30);
        painter.fillPath(card, glass);
    }
    // The picture fills its box, cropped, with only its top corners rounded.
    const QRectF pictureBox(0, 0, bounds.width(), pictureHeight);
    if (!image_.isNull()) {
        const QSizeF scaled = QSizeF(image_.size()).scaled(pictureBox.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF source((scaled.width() - pictureBox.width()) / 2 * image_.width() / scaled.width(),
                            (scaled.height() - pictureBox.height()) / 2 * image_.height() / scaled.height(),
                            pictureBox.width() * image_.width() / scaled.width(),
                            pictureBox.height() * image_.height() / scaled.height());
        painter.drawImage(pictureBox, image_, source);
    }
    const QRectF strip(0, bounds.height() - titleHeight, bounds.width(), titleHeight);
    if (!traits_.glassControls)
        painter.fillRect(strip, appearsSelected_ ? assetColor(AssetColor::main) : assetColor(AssetColor::buttonText));
    painter.restore();

    QFont font = fontNamed("ClashDisplay-SemiBold", 12);
    const QRectF titleBox = strip.translated(0, -4).adjusted(4, 0, -4, 0);
    // Shrinks to fit, down to half size.
    for (int size = 12; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(title_) <= titleBox.width()) break;
    }
    painter.setFont(font);
    painter.setPen(appearsSelected_ ? QColor(Qt::black) : QColor(Qt::white));
    painter.drawText(titleBox, Qt::AlignCenter | Qt::TextSingleLine, title_);

    if (!traits_.glassControls && appearsSelected_) {
        painter.setPen(QPen(assetColor(AssetColor::main), 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(1.25, 1.25, -1.25, -1.25), cornerRadius, cornerRadius);
    }
}

} // namespace tw
