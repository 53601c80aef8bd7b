// The centre area: containers, titles, sliders and the camera-log source menu.
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustOptionControls.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelWidgets.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "Platform/Foundation/Localizer.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

namespace A = PanelActions;

namespace {

QString localizedText(const std::string& key) {
    if (key.empty()) return {};
    return QString::fromStdString(localized(key, "Localizable"));
}

template <class Slider>
void applySetting(Slider* slider, const AdjustSliderSetting& setting) {
    // The range first: the response and the value re-render with it.
    slider->setMinValue(setting.minValue);
    slider->setMaxValue(setting.maxValue);
    slider->setResponse(setting.response);
    slider->setValue(setting.value);
}

} // namespace

void AdjustPanelUIView::applyInitialState() {
    const QString profile = QString::fromStdString(title(state().currentBaseLog()));
    sourceMenuButton_->setText(profile);
    gridSourceButton_->setText(profile);
    rebuildMaskChips();
    updateOptionControls(state().selectedEditOption());
    updateSliderValues();
}

void AdjustPanelUIView::updateOptionControls(EditOption option) {
    const AdjustOptionControls c = optionControls(state(), option, modes_.gridApplied());
    cropContainer_->setVisible(c.cropShown);
    stabilizeContainer_->setVisible(c.stabilizeShown);
    curvesContainer_->setVisible(c.curvesShown);
    hslContainer_->setVisible(c.hslShown);
    colorWheelsContainer_->setVisible(c.colorWheelsShown);
    centerContentView_->setVisible(c.centerShown);
    if (!c.centerShown) return;
    optionTitleLabel_->setText(localizedText(c.titleKey));
    // The sliders are named as the option they set, which their title shows.
    unidirectionalSlider_->setAccessibleName(optionTitleLabel_->text());
    bidirectionalSlider_->setAccessibleName(optionTitleLabel_->text());
    setTextColor(optionTitleLabel_, Qt::white);
    valueLabel_->setVisible(c.valueShown);
    sourceMenuButton_->setVisible(c.sourceButtonShown);
    sliderContainer_->setVisible(c.sliderContainerShown);
    compOptionTitleLabel_->setText(localizedText(c.compTitleKey));
    compBidirectionalSlider_->setAccessibleName(compOptionTitleLabel_->text());
    compUnidirectionalSlider_->setAccessibleName(compOptionTitleLabel_->text());
    compBidirectionalSlider_->setVisible(c.compBidirectionalShown);
    compUnidirectionalSlider_->setVisible(c.compUnidirectionalShown);
    compOptionContainer_->setVisible(c.compRowShown());
    updateCompHeaderSpacing();
}

void AdjustPanelUIView::updateSliderValues() {
    const AdjustSliderValues v = sliderValues(state());
    applySetting(unidirectionalSlider_, v.unidirectional);
    if (v.bidirectional) applySetting(bidirectionalSlider_, *v.bidirectional);
    if (v.compBidirectional) applySetting(compBidirectionalSlider_, *v.compBidirectional);
    applySetting(compUnidirectionalSlider_, v.compUnidirectional);
    bidirectionalSlider_->setVisible(v.bidirectionalShown);
    unidirectionalSlider_->setVisible(!v.bidirectionalShown);
    valueLabel_->setText(QString::fromStdString(v.valueText));
    compValueLabel_->setText(QString::fromStdString(v.compValueText));
}

void AdjustPanelUIView::updateCompHeaderSpacing() {
    compHeaderTop_ = compHeaderSpacing(state(), !compBidirectionalSlider_->isHidden());
    QMargins margins = compLayout_->contentsMargins();
    margins.setTop(static_cast<int>(compHeaderTop_));
    compLayout_->setContentsMargins(margins);
}

void AdjustPanelUIView::setupSliderCallbacks() {
    QPointer<AdjustPanelUIView> self(this);
    const auto editing = [self](bool on) {
        if (self) self->send(A::sliderFilterIntensityChanged{on});
    };
    for (ValueSliderView* slider : std::initializer_list<ValueSliderView*>{
             unidirectionalSlider_, bidirectionalSlider_, compBidirectionalSlider_, compUnidirectionalSlider_})
        slider->onEditingChanged = editing;

    unidirectionalSlider_->onValueChanged = [self](double value) {
        if (!self) return;
        if (self->state().isMaskShapingSelected()) self->bind(State::ActiveMaskFeatherPercentKey{}, value);
        else self->bind(State::selectedEditIntensityKey, value);
    };
    unidirectionalSlider_->defaultValueProvider = [self] { return self ? mainSliderDefault(self->state(), true) : 0.0; };
    bidirectionalSlider_->onValueChanged = [self](double value) {
        if (self) self->bind(State::selectedEditIntensityKey, value);
    };
    bidirectionalSlider_->defaultValueProvider = [self] { return self ? mainSliderDefault(self->state(), false) : 0.0; };
    compBidirectionalSlider_->onValueChanged = [self](double value) {
        if (self) self->bind(State::selectedCompEditIntensityKey, value);
    };
    compBidirectionalSlider_->defaultValueProvider = [] { return 0.0; };
    compUnidirectionalSlider_->onValueChanged = [self](double value) {
        if (!self) return;
        if (compEditsBrushSize(self->state())) self->bind(State::brushSizeKey, value);
        else self->bind(State::vignetteRadiusKey, value);
    };
    compUnidirectionalSlider_->defaultValueProvider = [self] {
        return self ? compUnidirectionalDefault(self->state()) : 50.0;
    };
}

void AdjustPanelUIView::configureSourceMenu() {
    QPointer<AdjustPanelUIView> self(this);
    for (QToolButton* button : {sourceMenuButton_, gridSourceButton_}) {
        // The button shows the chosen source; its name says what it chooses.
        button->setAccessibleName(QString::fromStdString(localized("edit.option.source", "Localizable")));
        auto* menu = new QMenu(button);
        for (const SourceMenuRow& row : sourceMenuRows(state().currentBaseLog())) {
            QAction* action = menu->addAction(QString::fromStdString(row.title));
            action->setCheckable(true);
            action->setChecked(row.isOn);
            const CurrentBaseLog profile = row.profile;
            connect(action, &QAction::triggered, this, [self, profile] {
                if (self) self->bind(State::currentBaseLogKey, profile);
            });
        }
        QMenu* previous = button->menu();
        button->setMenu(menu);
        if (previous) previous->deleteLater();
    }
}

void AdjustPanelUIView::currentBaseLogChanged(CurrentBaseLog log) {
    const QString text = QString::fromStdString(title(log));
    sourceMenuButton_->setText(text);
    gridSourceButton_->setText(text);
    gridSourceRow_->relayout();
    configureSourceMenu();
    updateOptionControls(state().selectedEditOption());
    updateSliderValues();
}

} // namespace tw
