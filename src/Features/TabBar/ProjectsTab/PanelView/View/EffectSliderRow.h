#pragma once

#include <QWidget>

class QLabel;

namespace tw {

class UnidirectionalSliderView;

// One labelled slider line of the effects panel: a fixed 80-point title column
// (kept even for an empty title, so the sliders of all rows line up), then the
// slider 16 points to its right; the row is as high as the 20-point slider. A
// long title shrinks down to 70 % of its 14-point size to fit the column.
class EffectSliderRow : public QWidget {
public:
    static constexpr int titleWidth = 80;
    static constexpr int titleSpacing = 16;
    static constexpr int sliderHeight = 20;
    static constexpr double titleSize = 14;
    static constexpr double minimumScaleFactor = 0.7;

    EffectSliderRow(const QString& title, UnidirectionalSliderView* slider, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return titleLabel_; }
    // Sets the title and fits its font to the column again.
    void setTitle(const QString& title);

private:
    QLabel* titleLabel_ = nullptr;
    UnidirectionalSliderView* slider_ = nullptr;
};

} // namespace tw
