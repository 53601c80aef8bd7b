#pragma once

#include "UI/MainScheduler.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace tw {

// Three stacked squares (the "ic_rect" image) that fan out up and to the left
// and fold back at every tick of `animationDuration` seconds, each move a
// critically damped spring with that response. Layer 0 (in front) never moves.
class StackedRectanglesLoader : public QWidget {
public:
    using Offsets = std::array<double, 3>;

    // `opacities` holds at least three values; later ones are not used.
    StackedRectanglesLoader(double size, double animationDuration, std::vector<double> opacities,
                            QWidget* parent = nullptr, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    int phase() const { return phase_; }
    // Where the layers are now (x and y are equal for every layer).
    Offsets presentedOffsets() const;
    Offsets targetOffsets() const { return to_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleTick();
    void step();

    double size_;
    double animationDuration_;
    std::vector<double> opacities_;
    std::shared_ptr<MainScheduler> scheduler_;
    int phase_ = 0;
    Offsets from_{0, -10, -20};
    Offsets to_{0, -10, -20};
    Clock::Instant stepStart_{};
    unsigned ticks_ = 0;
    bool running_ = false;
    QTimer frames_;
};

} // namespace tw
