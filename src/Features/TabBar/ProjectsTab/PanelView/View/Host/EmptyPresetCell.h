#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PressScale.h"

#include <QWidget>

#include <functional>

namespace tw {

// The add tile of the imported looks: a rounded tile with a dashed outline
// and a plus sign. Its own click calls `onTap`.
class EmptyPresetCell : public QWidget {
public:
    static constexpr double cornerRadius = 10;

    explicit EmptyPresetCell(QWidget* parent, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    std::function<void()> onTap;
    void setHighlighted(bool highlighted) { press_.setHighlighted(highlighted); }
    double pressScale() const { return press_.scale(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PressScale press_;
};

} // namespace tw
