#include "Features/Splash/View/SplashView.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/AssetColor.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QPainter>

namespace tw {

namespace {
constexpr double loaderSize = 120;
constexpr int titleBottomInset = 24;
} // namespace

SplashView::SplashView(Store store, QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), haptics_(dependency<HapticsClientKey>()),
      loader_(new StackedRectanglesLoader(loaderSize, 0.8, {1.0, 0.5, 0.2}, this, std::move(scheduler))),
      title_(new QLabel(QString::fromStdString(localized("splash.title")), this)) {
    title_->setFont(fontNamed("ClashDisplay-Regular", 14));
    title_->setAlignment(Qt::AlignHCenter);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(palette);
}

void SplashView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every appearance asks again; the feature does not guard against a second preparation.
    if (haptics_.generateFeedback) haptics_.generateFeedback(ImpactFeedbackStyle::soft);
    store_.send(SplashReducer::Action{SplashReducer::view{SplashReducer::ViewAction::authorizeAnonymously}});
}

void SplashView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void SplashView::place() {
    const QSize loader = loader_->sizeHint();
    loader_->setGeometry((width() - loader.width()) / 2, (height() - loader.height()) / 2, loader.width(),
                         loader.height());
    const int titleHeight = title_->sizeHint().height();
    title_->setGeometry(0, height() - titleBottomInset - titleHeight, width(), titleHeight);
}

void SplashView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), assetColor(AssetColor::background)); }

} // namespace tw
