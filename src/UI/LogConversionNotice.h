#pragma once

#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"
#include "UI/Tween.h"

#include <QLabel>
#include <QRectF>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;

namespace tw {

// A notice that grows out of the top of a host as a small glass capsule,
// drops to a given height, widens into a pill holding one line of text, stays
// about two seconds and fades away, deleting itself. It covers the host
// without taking clicks. Each notice is shown once.
class LogConversionNotice : public QWidget {
public:
    explicit LogConversionNotice(const QString& text, const PlatformTraits& traits = PlatformTraits::desktop(),
                                 std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    // `y`: the vertical centre of the final pill in host coordinates.
    void show(QWidget* host, double y);

    QRectF glassFrame() const { return glass_; }
    double glassOpacity() const { return glassOpacity_; }
    const QLabel* label() const { return label_; }
    double labelOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Stage {
        double seconds;
        AnimationCurve curve;
        QRectF frame;
    };
    void runStage(std::size_t index);
    void revealAndFade();

    PlatformTraits traits_;
    std::shared_ptr<MainScheduler> scheduler_;
    QLabel* label_;
    QGraphicsOpacityEffect* labelOpacity_;
    Tween* glassTween_;
    Tween* labelTween_;
    Tween* fadeTween_;
    QRectF glass_;
    double glassOpacity_ = 1;
    std::vector<Stage> stages_;
};

} // namespace tw
