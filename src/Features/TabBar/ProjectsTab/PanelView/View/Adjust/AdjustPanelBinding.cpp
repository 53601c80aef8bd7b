// Mirroring the store: one watch per shown value, each re-rendering its part.
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelUIView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/ColorCurvesView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/UnidirectionalSliderView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelUIView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustOptionControls.h"
#include "UI/ObserveOnEventLoop.h"

#include <QLabel>

#include <concepts>

namespace tw {

namespace A = PanelActions;

// One watched value: re-read inside observation tracking, handled outside it,
// and only when it differs from the value last handled.
struct AdjustPanelUIView::Watch {
    virtual ~Watch() = default;
    // Reads the value (tracked); true when it is news.
    virtual bool read(const State& state) = 0;
    virtual void deliver() = 0;
    ObservationSubscription subscription;
};

namespace {

template <class T>
struct ValueWatch final : AdjustPanelUIView::Watch {
    std::function<T(const PanelReducerState&)> reader;
    std::function<void(const T&)> handle;
    bool dedupe = true;
    std::optional<T> last;
    std::optional<T> pending;

    bool read(const PanelReducerState& state) override {
        T value = reader(state);
        bool news = !dedupe || !last;
        if constexpr (std::equality_comparable<T>) news = news || !(*last == value);
        last = value;
        if (news) pending = std::move(value);
        return news;
    }
    void deliver() override {
        if (!pending) return;
        T value = std::move(*pending);
        pending.reset();
        handle(value);
    }
};

} // namespace

template <class T>
void AdjustPanelUIView::watch(std::function<T(const State&)> read, std::function<void(const T&)> handle,
                              std::vector<std::shared_ptr<Watch>>& into, bool dedupe) {
    auto w = std::make_shared<ValueWatch<T>>();
    w->reader = std::move(read);
    w->handle = std::move(handle);
    w->dedupe = dedupe;
    into.push_back(w);
    arm(w);
}

void AdjustPanelUIView::arm(const std::shared_ptr<Watch>& w) {
    std::weak_ptr<Watch> weak = w;
    bool news = false;
    w->subscription = observeOnEventLoop(
        this, [&] { news = w->read(state()); },
        [this, weak] {
            if (auto alive = weak.lock()) arm(alive);
        });
    if (news) w->deliver();
}

void AdjustPanelUIView::rerender() {
    updateOptionControls(state().selectedEditOption());
    refreshRowButtons();
    updateSliderValues();
}

void AdjustPanelUIView::bindStore() {
    // A repeated binding replaces the last one, so each appearance renders once.
    cancellables_.clear();
    activeMaskDelivered_ = false;
    auto& c = cancellables_;
    const auto refresh = [this](const auto&) { refreshRowButtons(); };

    watch<EditOption>([](const State& s) { return s.selectedEditOption(); },
                      [this](const EditOption& option) {
                          updateOptionControls(option);
                          refreshRowButtons();
                          updateSliderValues();
                      },
                      c);
    watch<HSLAdjustments>([](const State& s) { return s.hslAdjustments(); }, refresh, c);
    watch<ColorWheelsAdjustments>([](const State& s) { return s.colorWheels(); }, refresh, c);
    watch<std::vector<EditCollection>>([](const State& s) { return s.editCollection(); }, refresh, c);
    watch<CurvePointsByChannel>([](const State& s) { return s.curves(); }, refresh, c);
    // The rows are rebuilt first, then every later change scrolls the strip to its end.
    watch<std::optional<UUID>>([](const State& s) { return s.activeMaskID(); },
                               [this](const std::optional<UUID>&) {
                                   rebuildOptionRows();
                                   rebuildMaskChips();
                                   updateOptionControls(state().selectedEditOption());
                                   updateSliderValues();
                                   if (activeMaskDelivered_) scrollOptionRowToEnd();
                                   activeMaskDelivered_ = true;
                               },
                               c);
    watch<std::vector<Mask>>([](const State& s) { return s.masks(); },
                             [this](const std::vector<Mask>&) {
                                 rebuildMaskChips();
                                 refreshRowButtons();
                                 updateCompHeaderSpacing();
                                 if (state().isMaskShapingSelected()) updateSliderValues();
                             },
                             c);
    watch<bool>([](const State& s) { return s.isCropping(); }, [this](const bool& on) { isCroppingChanged(on); }, c);
    watch<bool>([](const State& s) { return s.isStabilizing(); }, [this](const bool&) { rerender(); }, c);
    watch<bool>([](const State& s) { return s.stabilization().isActive(); }, refresh, c);
    watch<bool>([](const State& s) { return s.isTrimming(); }, [this](const bool&) { rerender(); }, c);
    watch<bool>([](const State& s) { return s.trim().has_value(); }, refresh, c);
    watch<bool>([](const State& s) { return s.crop().isIdentity(); }, refresh, c);
    watch<bool>([](const State& s) { return s.isMaskShapingSelected(); }, [this](const bool&) { rerender(); }, c);
    watch<double>([](const State& s) { return s.brushSize(); },
                  [this](const double& size) {
                      if (!compEditsBrushSize(state())) return;
                      compValueLabel_->setText(QString::fromStdString(wholeNumberText(size)));
                      compUnidirectionalSlider_->setValue(size);
                  },
                  c);
    watch<double>([](const State& s) { return s.selectedEditIntensity(); },
                  [this](const double& value) {
                      // While shaping a mask the label and the one-sided slider show the
                      // feather; selecting a mask loads its value after shaping began.
                      if (!state().isMaskShapingSelected()) {
                          valueLabel_->setText(QString::fromStdString(wholeNumberText(value)));
                          unidirectionalSlider_->setValue(value);
                      }
                      bidirectionalSlider_->setValue(value);
                      refreshRowButtons();
                  },
                  c);
    watch<double>([](const State& s) { return s.selectedCompEditIntensity(); },
                  [this](const double& value) {
                      compValueLabel_->setText(QString::fromStdString(wholeNumberText(value)));
                      compBidirectionalSlider_->setValue(value);
                      refreshRowButtons();
                  },
                  c);
    watch<double>([](const State& s) { return s.vignetteRadius(); },
                  [this](const double& radius) {
                      if (state().selectedEditOption() != EditOption::vignette) return;
                      compValueLabel_->setText(QString::fromStdString(wholeNumberText(radius)));
                      compUnidirectionalSlider_->setValue(radius);
                      refreshRowButtons();
                  },
                  c);
    watch<CurrentBaseLog>([](const State& s) { return s.currentBaseLog(); },
                          [this](const CurrentBaseLog& log) { currentBaseLogChanged(log); }, c);
    watch<SliderRange>([](const State& s) { return s.sliderRange(); },
                       [this](const SliderRange&) { updateSliderValues(); }, c);
}

void AdjustPanelUIView::isCroppingChanged(bool cropping) {
    // Each time cropping starts the aspect strip scrolls to the selected tile afresh.
    if (cropping) cropPanelUIView_->forgetScrolledAspect();
    rerender();
}

void AdjustPanelUIView::bindCurvesEditor() {
    auto& c = curvesWatches_;
    ColorCurvesView* view = curvesView_;
    watch<CurveChannel>([](const State& s) { return s.selectedChannel(); },
                        [view](const CurveChannel& channel) { view->setSelectedChannel(channel); }, c);
    watch<CurvePointsByChannel>([](const State& s) { return s.curves(); },
                                [view](const CurvePointsByChannel& curves) { view->setCurves(curves); }, c);
    // The histogram has no equality: every new one is drawn.
    watch<std::optional<ColorHistogram>>([](const State& s) { return s.colorHistogram(); },
                                         [view](const std::optional<ColorHistogram>& histogram) {
                                             view->setColorHistogram(histogram);
                                         },
                                         c, false);
    watch<std::optional<UUID>>([](const State& s) { return s.draggedPointId(); },
                               [view](const std::optional<UUID>& id) { view->setDraggedPointId(id); }, c);
    QPointer<AdjustPanelUIView> self(this);
    view->onChannelSelected = [self](CurveChannel channel) {
        if (self) self->send(A::colorCurvesChannelChanged{channel});
    };
    view->onReset = [self] {
        if (self) self->send(A::restoreColorCurve{});
    };
    view->onCurvesChanged = [self](const CurvePointsByChannel& curves) {
        if (self) self->bind(State::curvesKey, curves);
    };
    view->onDraggedPointIdChanged = [self](std::optional<UUID> id) {
        if (self) self->bind(State::draggedPointIdKey, id);
    };
}

} // namespace tw
