#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;

namespace tw {

class BidirectionalSliderView;
class HSLBandButton;

// The HSL tool: eight colour swatches choose the hue band, and three
// zero-centred sliders shift that band's hue, saturation and luminance. The
// selected band wears a ring; a band with edits shows a dot. The panel keeps
// no copy of the grade: it shows the store's selected band and its values and
// sends every gesture as a panel action. The content sits in the middle of
// whatever height its container gives it.
class HSLPanelUIView : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;

    explicit HSLPanelUIView(PanelStore store, QWidget* parent = nullptr,
                            std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                            PlatformTraits traits = PlatformTraits::desktop());
    ~HSLPanelUIView() override;

    HSLBandButton* bandButton(HSLBand band) const { return bandButtons_[static_cast<std::size_t>(band)]; }
    QWidget* bandPickerStack() const { return bandPickerStack_; }
    BidirectionalSliderView* hueSlider() const { return hueSlider_; }
    BidirectionalSliderView* saturationSlider() const { return saturationSlider_; }
    BidirectionalSliderView* luminanceSlider() const { return luminanceSlider_; }
    QLabel* rowTitle(std::size_t row) const { return rowTitles_[row]; }

private:
    using Bind = std::function<void(double)>;

    void setupUI();
    void buildBandButtons();
    BidirectionalSliderView* makeSlider(Bind onValueChanged);
    QWidget* makeSliderRow(const std::string& title, BidirectionalSliderView* slider, std::size_t row);

    void observeStore();
    void render();
    void updateSelectionRings(HSLBand band, bool animated);
    void updateEditIndicators(const HSLAdjustments& adjustments);
    void updateSliderValues();
    template <class Key>
    void sendBinding(Key key, double value);
    void sendSliderEditing(BidirectionalSliderView* slider, bool editing);

    PanelStore store_;
    std::shared_ptr<MainScheduler> scheduler_;
    PlatformTraits traits_;
    ObservationSubscription subscription_;
    std::optional<HSLBand> shownBand_;
    std::optional<HSLAdjustments> shownAdjustments_;
    // The slider being dragged is not moved back by the store's slightly older answers.
    BidirectionalSliderView* editingSlider_ = nullptr;

    QWidget* bandPickerStack_ = nullptr;
    std::array<HSLBandButton*, 8> bandButtons_{};
    BidirectionalSliderView* hueSlider_ = nullptr;
    BidirectionalSliderView* saturationSlider_ = nullptr;
    BidirectionalSliderView* luminanceSlider_ = nullptr;
    std::array<QLabel*, 3> rowTitles_{};
};

} // namespace tw
