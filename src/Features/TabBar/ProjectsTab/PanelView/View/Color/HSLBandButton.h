#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/HSLBand.h"
#include "UI/MainScheduler.h"

#include <QAbstractButton>
#include <QColor>

#include <memory>

namespace tw {

class Tween;

// One band of the HSL panel's picker: a disc of the band's colour, a ring
// around it in that colour while the band is selected, and a small dot under
// it while the band has edits. Pressing grows it to 110 %; letting go, inside
// or outside, or a cancelled press shrinks it back.
class HSLBandButton : public QAbstractButton {
public:
    static constexpr int buttonHeight = 44;
    static constexpr double swatchSize = 20;
    static constexpr double ringWidth = 2;
    static constexpr double indicatorSize = 3;
    static constexpr double indicatorBottomInset = 6;
    static constexpr double pressedScale = 1.1;
    static constexpr Clock::Duration pressDuration = std::chrono::milliseconds(190);
    static constexpr Clock::Duration ringDuration = std::chrono::milliseconds(250);

    HSLBandButton(HSLBand band, QWidget* parent, std::shared_ptr<MainScheduler> scheduler);

    HSLBand band() const { return band_; }
    QColor swatchColor() const;
    // The ring's colour: the band's colour at the ring's opacity (clear when not selected).
    QColor ringColor() const;
    double ringOpacity() const { return ringOpacity_; }
    void setRingShown(bool shown, bool animated);
    double indicatorAlpha() const { return indicatorAlpha_; }
    void setIndicatorShown(bool shown);
    double scale() const { return scale_; }

    QSize sizeHint() const override { return {44, buttonHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void animateScale(double to);

    HSLBand band_;
    std::shared_ptr<MainScheduler> scheduler_;
    Tween* scaleTween_ = nullptr;
    Tween* ringTween_ = nullptr;
    double scale_ = 1;
    double ringOpacity_ = 0;
    double indicatorAlpha_ = 0;
};

} // namespace tw
