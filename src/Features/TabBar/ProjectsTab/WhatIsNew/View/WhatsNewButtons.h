#pragma once

#include "UI/MainScheduler.h"
#include "UI/Tween.h"

#include <QAbstractButton>

#include <memory>

namespace tw {

// The card's main call to action: dark text on a brand-colour capsule, 56
// high, shrinking to 97 % while pressed (0.12 s ease-out each way).
class WhatsNewPrimaryButton : public QAbstractButton {
public:
    explicit WhatsNewPrimaryButton(const QString& text, QWidget* parent = nullptr,
                                   std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    static constexpr double pressedScale = 0.97;
    static constexpr int buttonHeight = 56;
    double presentedScale() const { return scale_; }
    QSize sizeHint() const override { return {320, buttonHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tween* tween_;
    double scale_ = 1;
};

// An "xmark" in a translucent circle of 30 points, centred in a round 44-point target.
class WhatsNewCloseButton : public QAbstractButton {
public:
    explicit WhatsNewCloseButton(QWidget* parent = nullptr);

    static constexpr int targetSize = 44;
    static constexpr int circleSize = 30;
    QSize sizeHint() const override { return {targetSize, targetSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

// A text button with no look of its own: the secondary choice of the announcement.
class WhatsNewPlainButton : public QAbstractButton {
public:
    explicit WhatsNewPlainButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {320, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tw
