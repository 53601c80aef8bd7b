/*
 * Holds a close button that is thrown away and built anew after the surrounding window is
 * activated or resized. The widget filters its window's events from the first show on; each
 * relevant event requests a delayed rebuild, and only the latest request takes effect.
 */
#include "UI/NavigationCloseButton.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/IconButton.h"

#include <QEvent>

#include <chrono>

namespace tw {

using namespace std::chrono_literals;

NavigationCloseButton::NavigationCloseButton(bool shouldShowButton, std::function<void()> action,
                                             const PlatformTraits& traits, QWidget* parent,
                                             std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), shouldShowButton_(shouldShowButton), action_(std::move(action)), traits_(traits),
      scheduler_(std::move(scheduler)) {
    // Fixed even when no button is built, so the space stays reserved.
    setFixedSize(24, 24);
    build();
}

void NavigationCloseButton::build() {
    delete button_;
    button_ = nullptr;
    if (!shouldShowButton_) return;
    button_ = new IconButton(assetPixmap("Close", QSize(24, 24), QColor(Qt::white)), QSize(24, 24), std::nullopt, {}, this);
    button_->setObjectName(QString::fromStdString(contentID_.uuidString()));
    // Drawn as a cross only; a screen reader says what it does, after every rebuild too.
    button_->setAccessibleName(QString::fromStdString(localized("batch.export.close")));
    // The connection belongs to this one button and goes with it, so rebuilding never makes a
    // click run the action twice.
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
    button_->show();
}

void NavigationCloseButton::requestRebuild(Clock::Duration delay) {
    if (!traits_.edgeToolbarLayout || !shouldShowButton_) return;
    // Each request replaces the token, which turns earlier pending ones into no-ops. An activation
    // at 0 ms would rebuild at 50, but a resize at 30 supersedes it and the rebuild comes at 380.
    const UUID token = UUID::random();
    rebuildRequest_ = token;
    scheduler_->schedule(delay, this, [this, token] {
        if (rebuildRequest_ != token) return;
        contentID_ = UUID::random();
        build();
    });
}

void NavigationCloseButton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* top = window();
    // The widget may have moved to another window between shows; the filter then moves along.
    if (top == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    watchedWindow_->installEventFilter(this);
}

bool NavigationCloseButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_) {
        if (event->type() == QEvent::WindowActivate) requestRebuild(50ms);
        else if (event->type() == QEvent::Resize) requestRebuild(350ms);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tw
