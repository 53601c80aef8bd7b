#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorPanelReadouts.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/HSLBandButton.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tw {

namespace A = PanelActions;
using State = PanelReducer::State;
using Action = PanelReducer::Action;

namespace {

constexpr int sliderHeight = 16;
constexpr int titleWidth = 80;

HSLBandValues bandValues(const HSLAdjustments& adjustments, HSLBand band) {
    const auto found = adjustments.bands.find(band);
    return found == adjustments.bands.end() ? HSLBandValues{} : found->second;
}

} // namespace

HSLPanelUIView::HSLPanelUIView(PanelStore store, QWidget* parent, std::shared_ptr<MainScheduler> scheduler,
                               PlatformTraits traits)
    : QWidget(parent), store_(std::move(store)), scheduler_(std::move(scheduler)), traits_(traits) {
    setupUI();
}

HSLPanelUIView::~HSLPanelUIView() {
    // The sliders outlive this body; their callbacks must not reach a panel being torn down.
    subscription_.cancel();
    for (BidirectionalSliderView* slider : {hueSlider_, saturationSlider_, luminanceSlider_}) {
        slider->onValueChanged = nullptr;
        slider->onEditingChanged = nullptr;
    }
}

void HSLPanelUIView::setupUI() {
    setAttribute(Qt::WA_TranslucentBackground);
    buildBandButtons();
    QPointer<HSLPanelUIView> self(this);
    hueSlider_ = makeSlider([self](double v) {
        if (self) self->sendBinding(State::SelectedHSLHueKey{}, v);
    });
    saturationSlider_ = makeSlider([self](double v) {
        if (self) self->sendBinding(State::SelectedHSLSaturationKey{}, v);
    });
    luminanceSlider_ = makeSlider([self](double v) {
        if (self) self->sendBinding(State::SelectedHSLLuminanceKey{}, v);
    });

    auto* sliders = new QVBoxLayout;
    sliders->setSpacing(22);
    sliders->setContentsMargins(0, 0, 8, 0);
    sliders->addWidget(makeSliderRow(localized("edit.option.hue"), hueSlider_, 0));
    sliders->addWidget(makeSliderRow(localized("edit.option.saturation"), saturationSlider_, 1));
    sliders->addWidget(makeSliderRow(localized("edit.option.luminance"), luminanceSlider_, 2));

    auto* picker = new QHBoxLayout;
    picker->setContentsMargins(32, 0, 32, 0);
    picker->addWidget(bandPickerStack_);

    auto* content = new QVBoxLayout;
    content->setSpacing(20);
    content->setContentsMargins(16, 0, 16, 0);
    content->addLayout(picker);
    content->addLayout(sliders);

    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addStretch(1);
    panel->addLayout(content);
    panel->addStretch(1);

    observeStore();
}

void HSLPanelUIView::buildBandButtons() {
    bandPickerStack_ = new QWidget(this);
    auto* row = new QHBoxLayout(bandPickerStack_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QPointer<HSLPanelUIView> self(this);
    for (HSLBand band : allHSLBands()) {
        auto* button = new HSLBandButton(band, bandPickerStack_, scheduler_);
        QObject::connect(button, &QAbstractButton::clicked, this, [self, band] {
            if (self) self->store_.send(A::hslBandChanged{band});
        });
        bandButtons_[static_cast<std::size_t>(band)] = button;
        row->addWidget(button, 1);
    }
}

BidirectionalSliderView* HSLPanelUIView::makeSlider(Bind onValueChanged) {
    auto* slider = new BidirectionalSliderView(this, scheduler_, traits_);
    slider->setMinValue(-100);
    slider->setMaxValue(100);
    slider->setResponse(SliderResponse::centerWeighted(0.35));
    slider->onValueChanged = std::move(onValueChanged);
    QPointer<HSLPanelUIView> self(this);
    slider->onEditingChanged = [self, slider](bool editing) {
        if (self) self->sendSliderEditing(slider, editing);
    };
    slider->defaultValueProvider = [] { return 0.0; };
    slider->setFixedHeight(sliderHeight);
    return slider;
}

QWidget* HSLPanelUIView::makeSliderRow(const std::string& title, BidirectionalSliderView* slider, std::size_t row) {
    auto* line = new QWidget(this);
    auto* stack = new QHBoxLayout(line);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    auto* label = new QLabel(QString::fromStdString(title), line);
    slider->setAccessibleName(label->text());
    label->setFont(fontNamed("ClashDisplay-Regular", 14));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setFixedWidth(titleWidth);
    stack->addWidget(label, 0, Qt::AlignVCenter);
    stack->addWidget(slider, 1, Qt::AlignVCenter);
    rowTitles_[row] = label;
    return line;
}

void HSLPanelUIView::observeStore() {
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { observeStore(); });
}

// Each of the two fields is handled only when it differs from what was last drawn.
void HSLPanelUIView::render() {
    const State& state = store_.state();
    const HSLBand band = state.selectedHSLBand();
    const HSLAdjustments& adjustments = state.hslAdjustments();
    if (band != shownBand_) {
        const bool animated = shownBand_.has_value();
        shownBand_ = band;
        updateSelectionRings(band, animated);
        updateSliderValues();
    }
    if (!shownAdjustments_ || !(adjustments == *shownAdjustments_)) {
        shownAdjustments_ = adjustments;
        updateEditIndicators(adjustments);
    }
}

void HSLPanelUIView::updateSelectionRings(HSLBand selected, bool animated) {
    for (HSLBandButton* button : bandButtons_) button->setRingShown(button->band() == selected, animated);
}

void HSLPanelUIView::updateEditIndicators(const HSLAdjustments& adjustments) {
    for (HSLBandButton* button : bandButtons_)
        button->setIndicatorShown(hslBandIsEdited(bandValues(adjustments, button->band())));
    updateSliderValues();
}

void HSLPanelUIView::updateSliderValues() {
    const State& state = store_.state();
    const std::array<std::pair<BidirectionalSliderView*, double>, 3> values{{
        {hueSlider_, state.selectedHSLHue()},
        {saturationSlider_, state.selectedHSLSaturation()},
        {luminanceSlider_, state.selectedHSLLuminance()},
    }};
    for (const auto& [slider, value] : values)
        if (slider != editingSlider_) slider->setValue(value);
}

template <class Key>
void HSLPanelUIView::sendBinding(Key key, double value) {
    store_.send(Action{A::binding::set(key, value)});
}

void HSLPanelUIView::sendSliderEditing(BidirectionalSliderView* slider, bool editing) {
    editingSlider_ = editing ? slider : nullptr;
    if (editing) store_.send(A::colorCurvesPointStartDragging{});
    else store_.send(A::colorCurvesPointStopDragging{});
    store_.send(A::sliderFilterIntensityChanged{editing});
}

} // namespace tw
