#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectsPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/BlurModeTabs.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/CrossDissolve.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectTileView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/PanelWindowClass.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/PanelGridLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/EffectSliderRow.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/ObserveOnEventLoop.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

namespace A = PanelActions;
using State = PanelReducer::State;
using Action = PanelReducer::Action;

namespace {

constexpr int topInset = 20;
constexpr int rowHeight = 80;
constexpr int rowToSliders = 8;
constexpr int gridToSliders = 16;
constexpr int blurRowHeight = 34;
constexpr int blurTabsTop = 4;
constexpr int fadeLength = 40;
const std::vector<BlurMode> blurTabModes{BlurMode::spin, BlurMode::motion, BlurMode::zoom};

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// Holds the blur tabs centred, 4 points below its top.
class BlurModeRow : public QWidget {
public:
    BlurModeRow(BlurModeTabs* tabs, QWidget* parent) : QWidget(parent), tabs_(tabs) {
        setFixedHeight(blurRowHeight);
        tabs_->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const QSize natural = tabs_->sizeHint();
        tabs_->setGeometry((width() - natural.width()) / 2, blurTabsTop, natural.width(), BlurModeTabs::tabHeight);
    }

private:
    BlurModeTabs* tabs_;
};

} // namespace

EffectsPanelUIView::EffectsPanelUIView(PanelStore store, QWidget* parent, std::shared_ptr<MainScheduler> scheduler,
                                       PlatformTraits traits)
    : QWidget(parent), store_(std::move(store)), scheduler_(std::move(scheduler)), traits_(traits),
      hapticsClient_(dependency<HapticsClientKey>()) {
    setupViews();
    buildEffectTiles();
    observeStore();
}

EffectsPanelUIView::~EffectsPanelUIView() {
    // The children outlive this body; their callbacks must not reach a panel being torn down.
    subscription_.cancel();
    for (UnidirectionalSliderView* slider : {intensitySlider_, secondarySlider_, tertiarySlider_}) {
        slider->onValueChanged = nullptr;
        slider->onEditingChanged = nullptr;
    }
    blurModeControl_->onSelect = nullptr;
    // The fade watches the scroll area's events; it must go before the scroll area does.
    delete rowEndFade_;
}

void EffectsPanelUIView::setupViews() {
    setAttribute(Qt::WA_TranslucentBackground);
    panelLayout_ = new QVBoxLayout(this);
    panelLayout_->setContentsMargins(0, topInset, 0, 0);
    panelLayout_->setSpacing(rowToSliders);

    effectsScrollView_ = new QScrollArea(this);
    effectsScrollView_->setFrameShape(QFrame::NoFrame);
    effectsScrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    effectsScrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    effectsScrollView_->setFixedHeight(rowHeight);
    effectsScrollView_->setWidgetResizable(true);
    effectsScrollView_->setStyleSheet("background: transparent;");
    effectsRow_ = new QWidget;
    effectsStackView_ = new QHBoxLayout(effectsRow_);
    effectsStackView_->setContentsMargins(16, 0, 16, 0);
    effectsStackView_->setSpacing(8);
    effectsStackView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    effectsScrollView_->setWidget(effectsRow_);

    gridStack_ = new QWidget(this);
    gridLayout_ = new QVBoxLayout(gridStack_);
    gridLayout_->setContentsMargins(16, 0, 16, 0);
    gridLayout_->setSpacing(12);
    gridStack_->hide();

    QPointer<EffectsPanelUIView> self(this);
    intensitySlider_ = makeSlider(0, 100, [self](double v) {
        if (self) self->store_.send(Action{A::binding::set(State::selectedEditIntensityKey, v)});
    });
    secondarySlider_ = makeSlider(0, 1, [self](double v) {
        if (self) self->sendParameter(self->secondaryTarget_, v);
    });
    tertiarySlider_ = makeSlider(0.1, 1, [self](double v) {
        if (self) self->sendParameter(self->tertiaryTarget_, v);
    });
    intensityRow_ = new EffectSliderRow(qtext(localized("panel.slider.intensity")), intensitySlider_);
    secondaryRow_ = new EffectSliderRow(QString(), secondarySlider_);
    tertiaryRow_ = new EffectSliderRow(qtext(localized("panel.slider.size")), tertiarySlider_);
    blurModeControl_ = new BlurModeTabs(blurTabModes);
    blurModeControl_->onSelect = [self](BlurMode mode) {
        if (self) self->selectBlurMode(mode);
    };
    blurModeControl_->hide();
    blurModeRow_ = new BlurModeRow(blurModeControl_, nullptr);

    slidersContainer_ = new QWidget(this);
    auto* rowsStack = new QVBoxLayout(slidersContainer_);
    rowsStack->setContentsMargins(16, 0, 24, 0);
    rowsStack->setSpacing(10);
    rowsStack->addWidget(blurModeRow_);
    auto* sliderRows = new QVBoxLayout;
    sliderRows->setSpacing(14);
    sliderRows->addWidget(intensityRow_);
    sliderRows->addWidget(secondaryRow_);
    sliderRows->addWidget(tertiaryRow_);
    rowsStack->addLayout(sliderRows);
    secondaryRow_->hide();
    tertiaryRow_->hide();

    panelLayout_->addWidget(effectsScrollView_);
    panelLayout_->addWidget(gridStack_);
    panelLayout_->addWidget(slidersContainer_);
    panelLayout_->addStretch(1);

    rowEndFade_ = new RowEndFadeView(this);
    rowEndFade_->attach(effectsScrollView_, this, RowEndFadeView::Edge::trailing, fadeLength);
}

UnidirectionalSliderView* EffectsPanelUIView::makeSlider(double minValue, double maxValue,
                                                         std::function<void(double)> onValueChanged) {
    auto* slider = new UnidirectionalSliderView(nullptr, scheduler_, traits_);
    slider->setMinValue(minValue);
    slider->setMaxValue(maxValue);
    slider->onValueChanged = std::move(onValueChanged);
    QPointer<EffectsPanelUIView> self(this);
    slider->onEditingChanged = [self, slider](bool editing) {
        if (self) self->sendSliderEditing(slider, editing);
    };
    return slider;
}

void EffectsPanelUIView::buildEffectTiles() {
    QPointer<EffectsPanelUIView> self(this);
    const auto kinds = allComplexShitCases();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto* tile = new EffectTileView(kinds[i], effectsRow_);
        QObject::connect(tile->button(), &QAbstractButton::clicked, this, [self, i] {
            if (self) self->effectTapped(i);
        });
        effectViews_.push_back(tile);
    }
    layoutEffectViews();
}

void EffectsPanelUIView::layoutEffectViews() {
    std::vector<QWidget*> oldRows;
    for (int i = 0; i < gridLayout_->count(); ++i)
        if (QWidget* row = gridLayout_->itemAt(i)->widget()) oldRows.push_back(row);
    if (appliedGridLayout_.value_or(false)) {
        for (const auto& places : gridPlaces(effectViews_.size(), gridColumns)) {
            auto* row = new QWidget(gridStack_);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            for (std::size_t column = 0; column < places.size(); ++column) {
                if (column > 0) line->addStretch(1);
                QWidget* view = nullptr;
                if (places[column]) {
                    view = effectViews_[*places[column]];
                } else {
                    view = new QWidget(row);
                    view->setFixedSize(EffectTileView::tileWidth, EffectTileView::tileHeight);
                }
                line->addWidget(view, 0, Qt::AlignTop);
                view->show();
            }
            gridLayout_->addWidget(row);
        }
    } else {
        for (EffectTileView* tile : effectViews_) {
            effectsStackView_->addWidget(tile);
            tile->show();
        }
    }
    // The tiles have left the old rows; what remains of them are the empty places.
    for (QWidget* row : oldRows) {
        gridLayout_->removeWidget(row);
        delete row;
    }
}

void EffectsPanelUIView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayoutMode();
}

void EffectsPanelUIView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyLayoutMode();
}

void EffectsPanelUIView::applyLayoutMode() {
    const bool wantsGrid = prefersPanelGridLayout(panelGridInputs(this, traits_, isBesideVerticalSystemBar(this)));
    if (appliedGridLayout_ != wantsGrid) {
        const bool first = !appliedGridLayout_;
        appliedGridLayout_ = wantsGrid;
        // The first pass finds the row already in place.
        if (!first || wantsGrid) {
            panelLayout_->setSpacing(wantsGrid ? gridToSliders : rowToSliders);
            effectsScrollView_->setVisible(!wantsGrid);
            gridStack_->setVisible(wantsGrid);
            layoutEffectViews();
            updateSelectionRings();
            updateAppliedDots();
        }
    }
    rowEndFade_->isActive = isBesideVerticalSystemBar(this) && !*appliedGridLayout_;
    rowEndFade_->updateVisibility();
}

void EffectsPanelUIView::observeStore() {
    shown_ = {};
    lastIntensity_ = store_.state().selectedEditIntensity();
    follow();
}

void EffectsPanelUIView::follow() {
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { follow(); });
}

EffectSelection EffectsPanelUIView::selection() const {
    const State& state = store_.state();
    return {state.isNoneSelected(), state.selectedEditOption(), state.selectedEditIntensity(), state.editCollection()};
}

EffectParameters EffectsPanelUIView::parameters() const {
    const State& state = store_.state();
    return {state.glow(), state.threshold(), state.size(), state.direction()};
}

// Every followed field is read on each pass (so all stay followed) and handled
// only when it differs from what was last drawn.
void EffectsPanelUIView::render() {
    const State& state = store_.state();
    const bool none = state.isNoneSelected();
    const SliderRange range = state.sliderRange();
    const EditOption option = state.selectedEditOption();
    const std::vector<EditCollection>& edits = state.editCollection();
    const double intensity = state.selectedEditIntensity();
    const EffectParameters p = parameters();

    if (shown_.range != range) {
        shown_.range = range;
        intensitySlider_->setMinValue(range.lower);
        intensitySlider_->setMaxValue(range.upper);
    }
    if (shown_.isNoneSelected != none) intensitySlider_->setSliderDisabled(none);
    const bool selectionChanged =
        shown_.isNoneSelected != none || shown_.selectedEditOption != option || shown_.editCollection != edits;
    shown_.isNoneSelected = none;
    shown_.selectedEditOption = option;
    if (shown_.editCollection != edits) shown_.editCollection = edits;
    if (selectionChanged) {
        updateSelectionRings();
        updateAppliedDots();
        updateSliderRows();
    }
    if (shown_.intensity != intensity) {
        shown_.intensity = intensity;
        setSliderValue(intensitySlider_, intensity);
        // Only crossing zero turns the selected effect's dot on or off.
        if ((lastIntensity_ == 0 && intensity > 0) || (lastIntensity_ > 0 && intensity == 0)) {
            updateAppliedDots();
            updateSliderRows();
        }
        lastIntensity_ = intensity;
    }

    const EffectSelection sel = selection();
    const bool bloomLike = sel.isEffectSelected(EditOption::halation) || sel.isEffectSelected(EditOption::bloom);
    if (shown_.direction != p.direction) {
        shown_.direction = p.direction;
        if (sel.isEffectSelected(EditOption::motion) && sel.motionBlurMode() == BlurMode::motion)
            setSliderValue(secondarySlider_, p.direction);
    }
    if (shown_.size != p.size) {
        shown_.size = p.size;
        if (!bloomLike) setSliderValue(tertiarySlider_, p.size);
    }
    if (shown_.glow != p.glow) {
        shown_.glow = p.glow;
        if (bloomLike || sel.isEffectSelected(EditOption::grain)) setSliderValue(secondarySlider_, p.glow);
    }
    if (shown_.threshold != p.threshold) {
        shown_.threshold = p.threshold;
        if (bloomLike) setSliderValue(tertiarySlider_, p.threshold);
    }
}

void EffectsPanelUIView::updateSelectionRings() {
    const EffectSelection sel = selection();
    for (EffectTileView* tile : effectViews_) tile->setRingShown(sel.isTileSelected(tile->kind()));
}

void EffectsPanelUIView::updateAppliedDots() {
    const EffectSelection sel = selection();
    for (EffectTileView* tile : effectViews_) tile->setAppliedDotShown(sel.isEffectApplied(tile->kind()));
}

void EffectsPanelUIView::updateSliderRows() {
    const EffectSelection sel = selection();
    const EffectControls controls = sel.controls(parameters());
    secondaryRow_->setVisible(controls.showsSecondary);
    tertiaryRow_->setVisible(controls.showsTertiary);
    blurModeControl_->setVisible(controls.showsBlurTabs);
    if (controls.showsBlurTabs) updateBlurTabs(sel.motionBlurMode());
    intensitySlider_->setResponse(controls.intensityResponse);
    if (controls.secondary) configureRow(secondaryRow_, secondarySlider_, secondaryTarget_, *controls.secondary);
    if (controls.tertiary) configureRow(tertiaryRow_, tertiarySlider_, tertiaryTarget_, *controls.tertiary);
    panelLayout_->activate();
}

void EffectsPanelUIView::updateBlurTabs(BlurMode mode) {
    const auto found = std::find(blurTabModes.begin(), blurTabModes.end(), mode);
    const int wanted = static_cast<int>(found - blurTabModes.begin());
    if (blurModeControl_->selectedIndex == wanted) return;
    const bool animate = blurModeControl_->selectedIndex.has_value() && blurModeControl_->isVisible();
    const auto select = [this, wanted] {
        blurModeControl_->selectedIndex = wanted;
        blurModeControl_->updateSelectionAppearance();
    };
    if (animate) crossDissolve(blurModeControl_, scheduler_, tabsDissolve, select);
    else select();
}

void EffectsPanelUIView::configureRow(EffectSliderRow* row, UnidirectionalSliderView* slider,
                                      EffectSliderTarget& target, const EffectSliderSetup& setup) {
    row->setTitle(qtext(setup.title));
    target = setup.target;
    slider->setMinValue(setup.minValue);
    slider->setMaxValue(setup.maxValue);
    setSliderValue(slider, setup.value);
}

// A slider being dragged is not moved back by the store's slightly older answers.
void EffectsPanelUIView::setSliderValue(UnidirectionalSliderView* slider, double value) {
    if (slider != editingSlider_) slider->setValue(value);
}

void EffectsPanelUIView::effectTapped(std::size_t index) {
    const auto kinds = allComplexShitCases();
    if (index >= kinds.size()) return;
    if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    store_.send(A::selectEffect{kinds[index]});
}

void EffectsPanelUIView::selectBlurMode(BlurMode mode) {
    if (mode == selection().motionBlurMode()) return;
    if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    store_.send(A::setBlurMode{mode});
}

void EffectsPanelUIView::sendParameter(EffectSliderTarget target, double value) {
    const auto bind = [this](auto key, double v) { store_.send(Action{A::binding::set(key, v)}); };
    switch (target) {
    case EffectSliderTarget::glow: return bind(State::glowKey, value);
    case EffectSliderTarget::threshold: return bind(State::thresholdKey, value);
    case EffectSliderTarget::size: return bind(State::sizeKey, value);
    case EffectSliderTarget::direction: return bind(State::directionKey, value);
    case EffectSliderTarget::blurRadius: store_.send(A::setBlurRadius{value}); return;
    }
}

void EffectsPanelUIView::sendSliderEditing(UnidirectionalSliderView* slider, bool editing) {
    editingSlider_ = editing ? slider : nullptr;
    store_.send(A::sliderFilterIntensityChanged{editing});
}

} // namespace tw
