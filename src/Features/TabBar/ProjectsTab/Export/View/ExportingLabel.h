#pragma once

#include "UI/MainScheduler.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

namespace tw {

// "Exporting" followed by three dots that pulse one after another, each
// fading in and out over 1.2 s and starting 0.2 s after the one before. The
// dots stay dark until `start`, which the screen calls when it appears.
class ExportingLabel : public QWidget {
public:
    static constexpr double pulseSeconds = 1.2;
    static constexpr double dotDelaySeconds = 0.2;

    explicit ExportingLabel(QWidget* parent = nullptr, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    void start();
    const std::array<double, 3>& dotScales() const { return dotScales_; }
    // The opacity of dot `index` now: its scale times where its pulse is.
    double dotOpacity(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::shared_ptr<MainScheduler> scheduler_;
    std::array<double, 3> dotScales_{0, 0, 0};
    Clock::Instant startedAt_{};
    QString text_;
    QString dot_;
    QTimer frames_;
};

} // namespace tw
