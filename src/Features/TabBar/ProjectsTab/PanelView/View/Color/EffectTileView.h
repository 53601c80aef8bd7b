#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/ComplexShit.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

class QLabel;

namespace tw {

// One tile of the effects panel, 66 by 80 points: a rounded 56-point picture
// of the effect (for `none`, the block symbol on the neutral colour) that
// takes the taps, a ring round it while the effect is selected, and under it
// the title with a dot while the effect is applied.
class EffectTileView : public QWidget {
public:
    static constexpr int tileWidth = 66;
    static constexpr int tileHeight = 80;
    static constexpr int buttonSize = 56;
    static constexpr double cornerRadius = 13;
    static constexpr int dotSize = 5;

    EffectTileView(ComplexShit kind, QWidget* parent = nullptr);

    ComplexShit kind() const { return kind_; }
    QAbstractButton* button() const { return button_; }
    QLabel* titleLabel() const { return title_; }
    bool isRingShown() const;
    void setRingShown(bool shown);
    double appliedDotAlpha() const { return dotAlpha_; }
    void setAppliedDotShown(bool shown);

private:
    void describeState();

    ComplexShit kind_;
    QAbstractButton* button_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* dot_ = nullptr;
    double dotAlpha_ = 0;
};

} // namespace tw
