#include "Features/TabBar/ProjectsTab/GalleryPermission/View/GalleryPermissionView.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/Core/AssetColor.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace {

QLabel* text(const char* key, const char* face, double size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(localized(key)), parent);
    label->setFont(fontNamed(face, size));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// An icon 32 points wide, then the title over the subtitle, pushed to the leading edge.
QWidget* explanationRow(const char* icon, const char* titleKey, const char* subtitleKey, bool mediumTitle,
                        std::optional<QColor> tint, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(32, 0, 32, 0);
    layout->setSpacing(16);
    auto* image = new QLabel(row);
    image->setFixedWidth(32);
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    image->setPixmap(assetPixmap(icon, {24, 24}, tint));
    layout->addWidget(image, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* title = text(titleKey, mediumTitle ? "ClashDisplay-Medium" : "ClashDisplay-Regular", 16, Qt::white, row);
    texts->addWidget(title);
    texts->addWidget(text(subtitleKey, "ClashDisplay-Regular", 14, Qt::gray, row));
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

GalleryPermissionView::GalleryPermissionView(Store store, QWidget* parent, PlatformTraits traits,
                                             std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), traits_(traits) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(16, 0, 16, 0);
    headerInset_ = new QSpacerItem(0, 128, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout_->addItem(headerInset_);

    image_ = new QLabel(this);
    image_->setFixedSize(66, 66);
    image_->setPixmap(assetPixmap("GalleryButton", {66, 66}));
    layout_->addWidget(image_, 0, Qt::AlignHCenter);
    layout_->addSpacing(32);
    title_ = text("gallery_permission.title", "ClashDisplay-Regular", 25, Qt::white, this);
    title_->setAlignment(Qt::AlignHCenter);
    title_->setContentsMargins(16, 0, 16, 0);
    layout_->addWidget(title_);

    layout_->addSpacing(64);
    layout_->addWidget(explanationRow("FilmStrip", "gallery_permission.use_title", "gallery_permission.use_subtitle",
                                      true, std::nullopt, this));
    layout_->addSpacing(32);
    layout_->addWidget(explanationRow("Vector", "gallery_permission.settings_title",
                                      "gallery_permission.settings_subtitle", false,
                                      qColor(colorFromHex("#34C759")), this));
    layout_->addStretch(1);

    buttonBlock_ = new QWidget(this);
    auto* buttonLayout = new QVBoxLayout(buttonBlock_);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    button_ = new MainButton(QString::fromStdString(localized("onboarding.button.continue")), false, buttonBlock_,
                             std::move(scheduler));
    buttonLayout->addWidget(button_);
    layout_->addWidget(buttonBlock_, 0, Qt::AlignHCenter);
    connect(button_, &QAbstractButton::clicked, this,
            [this] { store_.send(GalleryPermissionReducer::Action{GalleryPermissionReducer::continueButtonTapped{}}); });
    relayout();
}

bool GalleryPermissionView::isCompactScreen() const {
    if (traits_.isTablet || traits_.edgeToolbarLayout) return false;
    return std::max(width(), height()) < compactScreenLimit;
}

int GalleryPermissionView::headerTopInset() const {
    if (traits_.edgeToolbarLayout) return 48;
    return isCompactScreen() ? 72 : 128;
}

void GalleryPermissionView::relayout() {
    headerInset_->changeSize(0, headerTopInset(), QSizePolicy::Minimum, QSizePolicy::Fixed);
    // On a tablet the button block is at most 440 wide and stands 24 above the bottom.
    const int blockWidth = traits_.isTablet ? std::min(440, std::max(0, width() - 32)) : std::max(0, width() - 32);
    buttonBlock_->setFixedWidth(blockWidth);
    layout_->setContentsMargins(16, 0, 16, traits_.isTablet ? 24 : 0);
    layout_->invalidate();
}

void GalleryPermissionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void GalleryPermissionView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), assetColor(AssetColor::projectsBackground));
}

} // namespace tw
