#pragma once

#include "UI/MainScheduler.h"
#include "UI/Tween.h"

#include <QAbstractButton>

#include <memory>

namespace tw {

// The primary call to action: a full-width capsule in the brand colour (or
// white) with black text in the display face, shrinking to 80 % around its
// centre while pressed (0.3 s ease-out each way).
class MainButton : public QAbstractButton {
public:
    explicit MainButton(const QString& text, bool needsWhiteBackground = false, QWidget* parent = nullptr,
                        std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    static constexpr double pressedScale = 0.8;

    // The scale the button is moving to (0.8 while pressed) and the one it shows now.
    double targetScale() const { return isDown() ? pressedScale : 1.0; }
    double presentedScale() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void animateScale();

    bool needsWhiteBackground_;
    Tween* scale_;
    double restingScale_ = 1.0;
};

} // namespace tw
