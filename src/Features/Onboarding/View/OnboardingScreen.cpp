#include "Features/Onboarding/View/OnboardingScreen.h"

#include "UI/ObserveOnEventLoop.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/AssetColor.h"
#include "UI/KitColors.h"
#include "UI/WindowLayout.h"

#include <QPainter>

#include <algorithm>

namespace tw {

namespace {

using Feature = OnboardingReducer;

constexpr double videoBandShare = 0.62; // of the height, in the stacked arrangement
constexpr int buttonSpacing = 24;

} // namespace

OnboardingScreen::OnboardingScreen(Store store, QWidget* parent, Services services)
    : QWidget(parent), store_(std::move(store)), services_(std::move(services)),
      text_(new OnboardingView(this, services_.scheduler)),
      button_(new MainButton(QString::fromStdString(localized("onboarding.button.continue")), false, this,
                             services_.scheduler)) {
    setAutoFillBackground(false);
    connect(button_, &QAbstractButton::clicked, this, [this] { store_.send(Feature::Action{Feature::continueTapped{}}); });
    render();
}

bool OnboardingScreen::centersVertically() const {
    return horizontalSizeClass(width()) == SizeClass::regular && verticalSizeClass(height()) == SizeClass::regular &&
           width() > height();
}

void OnboardingScreen::render() {
    // Re-read what is shown whenever one of the fields read here changes.
    subscription_ = observeOnEventLoop(this, [this] { showStep(store_.state().currentScreen()); }, [this] { render(); });
}

void OnboardingScreen::showStep(OnboardingStep step) {
    if (shown_ == step) return;
    shown_ = step;
    text_->showStep(step);
    const auto clip = services_.clip(step);
    if (!clip) {
        // A clip missing from the installation leaves the page with its texts alone, not with the last page's clip.
        if (video_) video_->hide();
        return;
    }
    if (!video_) {
        video_ = new LoopedVideoPlayerView(this, services_.player);
        video_->lower();
        video_->play(*clip, /*animated*/ true, LoopedVideoPlayerView::fadeSeconds, /*looped*/ true);
        layoutChildren();
        video_->show();
    } else {
        video_->updateVideo(*clip);
        video_->show();
    }
}

void OnboardingScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (text_->hasAppeared()) return;
    // The feature hears of the appearance before the texts start rising.
    store_.send(Feature::Action{Feature::onAppear{}});
    text_->appear();
}

void OnboardingScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void OnboardingScreen::layoutChildren() {
    const bool split = centersVertically();
    text_->setCentersVertically(split);
    const QRect column = split ? QRect(width() / 2, 0, width() - width() / 2, height()) : rect();
    if (video_) video_->setGeometry(split ? QRect(0, 0, width() / 2, height())
                                          : QRect(0, 0, width(), int(height() * videoBandShare)));

    const int wide = horizontalSizeClass(width()) == SizeClass::regular;
    const int blockWidth = std::min(column.width() - 2 * sideInset, wide ? text_->maximumBlockWidth() : column.width());
    const int buttonHeight = button_->sizeHint().height();
    const int buttonWidth = std::min(blockWidth, 440);
    const int buttonTop = column.bottom() - bottomPadding - buttonHeight;
    button_->setGeometry(column.x() + (column.width() - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight);

    const int textHeight = text_->heightForWidth(blockWidth);
    const int textTop = split ? column.y() + (column.height() - textHeight) / 2 : buttonTop - buttonSpacing - textHeight;
    text_->setGeometry(column.x() + (column.width() - blockWidth) / 2, textTop, blockWidth, textHeight);
}

void OnboardingScreen::paintEvent(QPaintEvent*) {
    // The clip's band fades into this background through the player's own bottom shade.
    QPainter(this).fillRect(rect(), assetColor(AssetColor::background));
}

} // namespace tw
