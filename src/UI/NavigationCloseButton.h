#pragma once

#include "Platform/Foundation/UUID.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;

namespace tw {

// The trailing close button (the "Close" image stretched to 24 x 24). With
// the edge-toolbar layout the system bar sometimes keeps a stale button after
// the window comes back or changes size, so the button is built anew shortly
// after either: 0.05 s after the window becomes active, 0.35 s after a size
// change, a later request superseding an earlier one.
//
// Without `shouldShowButton` it holds no button and ignores rebuild requests.
class NavigationCloseButton : public QWidget {
public:
    NavigationCloseButton(bool shouldShowButton, std::function<void()> action,
                          const PlatformTraits& traits = PlatformTraits::desktop(), QWidget* parent = nullptr,
                          std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    void requestRebuild(Clock::Duration delay);
    UUID contentID() const { return contentID_; }
    QAbstractButton* button() const { return button_; }
    QSize sizeHint() const override { return {24, 24}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();

    bool shouldShowButton_;
    std::function<void()> action_;
    PlatformTraits traits_;
    std::shared_ptr<MainScheduler> scheduler_;
    UUID contentID_ = UUID::random();
    UUID rebuildRequest_ = UUID::random();
    QAbstractButton* button_ = nullptr;
    QWidget* watchedWindow_ = nullptr;
};

} // namespace tw
