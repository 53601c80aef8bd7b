#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorWheelsPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorPanelReadouts.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/ColorWheelsPanelLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/CrossDissolve.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/PanelWindowClass.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/VerticalSliderHost.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelControlView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/KitColors.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/Typeface.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tw {

namespace A = PanelActions;
using State = PanelReducer::State;
using Action = PanelReducer::Action;

namespace {

constexpr int tabHeight = 34;

QString qtext(const std::string& s) { return QString::fromStdString(s); }

QString bandTitle(ColorWheelBand band) {
    switch (band) {
    case ColorWheelBand::shadows: return qtext(localized("edit.option.shadows"));
    case ColorWheelBand::midtones: return qtext(localized("edit.option.midtones"));
    case ColorWheelBand::highlights: return qtext(localized("edit.option.highlights"));
    case ColorWheelBand::global: return qtext(localized("edit.option.global"));
    }
    return {};
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void setAlpha(QWidget* widget, double alpha) {
    static_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect())->setOpacity(alpha);
}

QWidget* roundedView(QWidget* parent, const QString& color, int width, int height, int radius) {
    auto* view = new QWidget(parent);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setFixedSize(width, height);
    view->setStyleSheet(QString("background: %1; border-radius: %2px;").arg(color).arg(radius));
    view->setGraphicsEffect(new QGraphicsOpacityEffect(view));
    return view;
}

// A text tab: the title 6 points below the top, the underline (with the edit
// dot on it) 6 points below the title; as wide as its title.
class WheelBandTab : public QAbstractButton {
public:
    explicit WheelBandTab(QWidget* parent) : QAbstractButton(parent) {
        setFixedHeight(tabHeight);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return {label->sizeHint().width(), tabHeight}; }
    QLabel* label = nullptr;
    QWidget* underline = nullptr;
    QWidget* dot = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent* event) override {
        QAbstractButton::resizeEvent(event);
        const int labelHeight = label->sizeHint().height();
        label->setGeometry(0, 6, width(), labelHeight);
        const int underlineTop = 6 + labelHeight + 6;
        underline->move((width() - underline->width()) / 2, underlineTop);
        dot->move((width() - dot->width()) / 2, underlineTop + underline->height() / 2 - dot->height() / 2);
    }
};

} // namespace

ColorWheelsPanelUIView::ColorWheelsPanelUIView(PanelStore store, QWidget* parent,
                                               std::shared_ptr<MainScheduler> scheduler, PlatformTraits traits)
    : QWidget(parent), store_(std::move(store)), scheduler_(std::move(scheduler)), traits_(traits) {
    setupUI();
}

ColorWheelsPanelUIView::~ColorWheelsPanelUIView() {
    // The children outlive this body; their callbacks must not reach a panel being torn down.
    subscription_.cancel();
    wheelView_->onChange = nullptr;
    wheelView_->onEditingChanged = nullptr;
    luminanceSlider_->onValueChanged = nullptr;
    luminanceSlider_->onEditingChanged = nullptr;
}

void ColorWheelsPanelUIView::setupUI() {
    setAttribute(Qt::WA_TranslucentBackground);
    setupBandTabs();
    wheelView_ = new ColorWheelControlView(this, scheduler_);
    configureWheel();
    luminanceSlider_ = new BidirectionalSliderView(nullptr, scheduler_, traits_);
    configureLuminanceSlider();
    luminanceHost_ = new VerticalSliderHost(luminanceSlider_, this);
    luminanceValueLabel_ = new QLabel(this);
    hueValueLabel_ = new QLabel(this);
    strengthValueLabel_ = new QLabel(this);
    wheelView_->setAccessibleName(qtext(localized("edit.option.color_wheels")));
    luminanceSlider_->setAccessibleName(qtext(localized("edit.option.luminance")));
    luminanceCaption_ = makeCaptionColumn(qtext(localized("edit.option.luminance")), luminanceValueLabel_);
    hueCaption_ = makeCaptionColumn(qtext(localized("edit.option.hue")), hueValueLabel_);
    strengthCaption_ = makeCaptionColumn(qtext(localized("edit.option.strength")), strengthValueLabel_);
    observeStore();
}

void ColorWheelsPanelUIView::setupBandTabs() {
    bandTabsStack_ = new QWidget(this);
    bandTabsLayout_ = new QHBoxLayout(bandTabsStack_);
    bandTabsLayout_->setContentsMargins(0, 0, 0, 0);
    bandTabsLayout_->setSpacing(30);
    bandTabsLayout_->setAlignment(Qt::AlignVCenter);
    QPointer<ColorWheelsPanelUIView> self(this);
    for (ColorWheelBand band : allColorWheelBands()) {
        auto* tab = new WheelBandTab(bandTabsStack_);
        tab->dot = roundedView(tab, assetColor(AssetColor::unselected).name(), 4, 4, 2);
        tab->label = new QLabel(bandTitle(band), tab);
        // Inside a button a label would draw in the button-text colour, not the one styling sets.
        tab->label->setForegroundRole(QPalette::WindowText);
        tab->label->setAttribute(Qt::WA_TransparentForMouseEvents);
        tab->label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        tab->underline = roundedView(tab, "white", 10, 2, 1);
        tab->setAccessibleName(tab->label->text());
        setAlpha(tab->dot, 0);
        tab->dot->lower();
        tab->underline->raise();
        QObject::connect(tab, &QAbstractButton::clicked, this, [self, band] {
            if (self) self->bandTapped(band);
        });
        tabs_[index(band)] = {tab, tab->label, tab->underline, tab->dot};
        bandTabsLayout_->addWidget(tab);
    }
}

QWidget* ColorWheelsPanelUIView::makeCaptionColumn(const QString& title, QLabel* valueLabel) {
    auto* column = new QWidget(this);
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    auto* caption = new QLabel(title.toUpper(), column);
    caption->setFont(fontNamed("ClashDisplay-Regular", 9));
    setTextColor(caption, assetColor(AssetColor::unselected));
    caption->setAlignment(Qt::AlignCenter);
    valueLabel->setParent(column);
    valueLabel->setFont(fontNamed("ClashDisplay-Medium", 12));
    setTextColor(valueLabel, Qt::white);
    valueLabel->setAlignment(Qt::AlignCenter);
    stack->addWidget(caption);
    stack->addWidget(valueLabel);
    return column;
}

void ColorWheelsPanelUIView::configureWheel() {
    QPointer<ColorWheelsPanelUIView> self(this);
    wheelView_->onChange = [self](double hue, double strength) {
        if (!self) return;
        self->updateValueLabels(hue, strength);
        self->store_.send(A::colorWheelChanged{hue, strength});
    };
    wheelView_->onEditingChanged = [self](bool editing) {
        if (!self) return;
        self->wheelEditing_ = editing;
        self->sendEditingChanged(editing);
    };
}

void ColorWheelsPanelUIView::configureLuminanceSlider() {
    luminanceSlider_->setMinValue(-100);
    luminanceSlider_->setMaxValue(100);
    luminanceSlider_->setResponse(SliderResponse::centerWeighted(0.35));
    luminanceSlider_->defaultValueProvider = [] { return 0.0; };
    QPointer<ColorWheelsPanelUIView> self(this);
    luminanceSlider_->onValueChanged = [self](double value) {
        if (!self) return;
        self->luminanceValueLabel_->setText(qtext(valueReadout(value)));
        self->store_.send(Action{A::binding::set(State::SelectedColorWheelLuminanceKey{}, value)});
    };
    luminanceSlider_->onEditingChanged = [self](bool editing) {
        if (!self) return;
        self->luminanceEditing_ = editing;
        self->sendEditingChanged(editing);
    };
}

void ColorWheelsPanelUIView::sendEditingChanged(bool editing) {
    if (editing) store_.send(A::colorCurvesPointStartDragging{});
    else store_.send(A::colorCurvesPointStopDragging{});
    store_.send(A::sliderFilterIntensityChanged{editing});
}

void ColorWheelsPanelUIView::bandTapped(ColorWheelBand band) {
    if (band == store_.state().selectedColorWheelBand()) return;
    store_.send(A::colorWheelBandChanged{band});
}

void ColorWheelsPanelUIView::observeStore() {
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { observeStore(); });
}

// Each of the two fields is handled only when it differs from what was last drawn.
void ColorWheelsPanelUIView::render() {
    const State& state = store_.state();
    const ColorWheelBand band = state.selectedColorWheelBand();
    const ColorWheelsAdjustments& wheels = state.colorWheels();
    if (band != shownBand_) {
        const bool first = !shownBand_;
        shownBand_ = band;
        if (first) applyBandStyling(band);
        else crossDissolve(bandTabsStack_, scheduler_, tabsDissolve, [this, band] { applyBandStyling(band); });
        refreshFromState();
    }
    if (wheels != shownWheels_) {
        shownWheels_ = wheels;
        updateEditDots(wheels, state.selectedColorWheelBand());
        refreshFromState();
    }
}

void ColorWheelsPanelUIView::applyBandStyling(ColorWheelBand selected) {
    for (ColorWheelBand band : allColorWheelBands()) {
        const BandTab& tab = tabs_[index(band)];
        const bool isSelected = band == selected;
        tab.label->setFont(fontNamed(isSelected ? "ClashDisplay-Medium" : "ClashDisplay-Regular", 12));
        setTextColor(tab.label, isSelected ? QColor(Qt::white) : assetColor(AssetColor::unselected));
        setAlpha(tab.underline, isSelected ? 1 : 0);
        tab.button->setProperty("selected", isSelected);
        tab.button->updateGeometry();
    }
    updateEditDots(store_.state().colorWheels(), selected);
    layoutPanel();
}

void ColorWheelsPanelUIView::updateEditDots(const ColorWheelsAdjustments& wheels, ColorWheelBand selected) {
    for (ColorWheelBand band : allColorWheelBands())
        setAlpha(tabs_[index(band)].dot, band != selected && wheelBandIsEdited(wheels[band]) ? 1 : 0);
}

void ColorWheelsPanelUIView::refreshFromState() {
    const State& state = store_.state();
    const ColorWheelValues& values = state.colorWheels()[state.selectedColorWheelBand()];
    if (!wheelEditing_) {
        if (wheelView_->hue() != values.hue) wheelView_->setHue(values.hue);
        if (wheelView_->strength() != values.strength) wheelView_->setStrength(values.strength);
        updateValueLabels(values.hue, values.strength);
    }
    if (!luminanceEditing_) {
        luminanceSlider_->setValue(values.luminance);
        luminanceValueLabel_->setText(qtext(valueReadout(values.luminance)));
    }
}

void ColorWheelsPanelUIView::updateValueLabels(double hue, double strength) {
    hueValueLabel_->setText(qtext(hueReadout(hue)));
    strengthValueLabel_->setText(qtext(valueReadout(strength)));
}

void ColorWheelsPanelUIView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}

void ColorWheelsPanelUIView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layoutPanel();
}

void ColorWheelsPanelUIView::layoutPanel() {
    usesCardLayout_ = ColorWheelsPanelLayout::wantsCardLayout(isInRegularTabletWindow(this, traits_), width(),
                                                              isBesideVerticalSystemBar(this));
    ColorWheelsPanelLayout::Input input;
    input.width = width();
    input.height = height();
    input.tabsWidth = bandTabsStack_->sizeHint().width();
    input.captionHeight = hueCaption_->sizeHint().height();
    input.card = usesCardLayout_;
    const ColorWheelsPanelLayout layout = ColorWheelsPanelLayout::make(input);
    const auto place = [](QWidget* view, const ColorWheelsPanelLayout::Frame& f) {
        view->setGeometry(QRectF(f.x, f.y, f.width, f.height).toRect());
    };
    place(bandTabsStack_, layout.tabs);
    place(wheelView_, layout.wheel);
    place(luminanceHost_, layout.luminanceHost);
    place(luminanceCaption_, layout.luminanceCaption);
    place(hueCaption_, layout.hueCaption);
    place(strengthCaption_, layout.strengthCaption);
}

} // namespace tw
