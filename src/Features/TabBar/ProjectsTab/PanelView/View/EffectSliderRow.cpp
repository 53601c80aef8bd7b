#include "Features/TabBar/ProjectsTab/PanelView/View/EffectSliderRow.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "UI/Typeface.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>

namespace tw {

EffectSliderRow::EffectSliderRow(const QString& title, UnidirectionalSliderView* slider, QWidget* parent)
    : QWidget(parent) {
    titleLabel_ = new QLabel(this);
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    titleLabel_->setPalette(palette);
    titleLabel_->setFixedWidth(titleWidth);
    slider->setParent(this);
    slider_ = slider;
    slider->setFixedHeight(sliderHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(titleSpacing);
    row->addWidget(titleLabel_, 0, Qt::AlignVCenter);
    row->addWidget(slider, 1);
    setFixedHeight(sliderHeight);
    setTitle(title);
}

void EffectSliderRow::setTitle(const QString& title) {
    titleLabel_->setText(title);
    if (slider_) slider_->setAccessibleName(title);
    // Shrink in small steps until the title fits, no further than the minimum scale.
    double size = titleSize;
    QFont font = fontNamed("ClashDisplay-Regular", size);
    while (size > titleSize * minimumScaleFactor &&
           QFontMetricsF(font).horizontalAdvance(title) > titleWidth) {
        size = std::max(titleSize * minimumScaleFactor, size - 0.25);
        font = fontNamed("ClashDisplay-Regular", size);
    }
    titleLabel_->setFont(font);
}

} // namespace tw
