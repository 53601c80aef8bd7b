#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridTile.h"
#include "UI/MainScheduler.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace tw {

class BatchGridShade;
class BatchGridPicture;
class Tween;

// One item of the batch grid: the picture filling the cell, the clip's length
// at the bottom left, the own-look badge or the pick mark at the top right, a
// dim over picked items and a brief one while pressed. Its look depends only
// on the last tile configured into it.
class BatchGridCell : public QWidget {
public:
    BatchGridCell(std::shared_ptr<MainScheduler> scheduler, QWidget* parent);

    void configure(const BatchGridTile& tile);
    const BatchGridTile& tile() const { return tile_; }

    // "1:05": whole seconds, halves away from zero, minutes not capped.
    static QString lengthText(double seconds);

    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    std::function<void()> onTapped;
    std::function<void(QPoint globalPosition)> onMenuRequested;

    QLabel* lengthLabel() const { return lengthLabel_; }
    QLabel* ownLookIcon() const { return ownLookIcon_; }
    QLabel* checkView() const { return checkView_; }
    BatchGridShade* pickedDim() const { return pickedDim_; }
    BatchGridShade* pressDim() const { return pressDim_; }
    bool showsPickedMark() const { return showsPickedMark_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutSubviews();

    std::shared_ptr<MainScheduler> scheduler_;
    BatchGridPicture* imageView_;
    QLabel* lengthLabel_;
    QLabel* ownLookIcon_;
    QLabel* checkView_;
    BatchGridShade* pickedDim_;
    BatchGridShade* pressDim_;
    Tween* pressFade_;
    BatchGridTile tile_;
    bool highlighted_ = false;
    bool showsPickedMark_ = false;
};

} // namespace tw
