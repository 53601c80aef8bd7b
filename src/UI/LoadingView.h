#pragma once

#include "UI/MainScheduler.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace tw {

// A loading card: 130 x 120 points of the loader background at 80 % with
// continuous corners of 10, and a large white spinning indicator at its centre.
class LoadingView : public QWidget {
public:
    explicit LoadingView(QWidget* parent = nullptr, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    static constexpr int cardWidth = 130;
    static constexpr int cardHeight = 120;
    QSize sizeHint() const override { return {cardWidth, cardHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::shared_ptr<MainScheduler> scheduler_;
    QTimer frames_;
};

} // namespace tw
