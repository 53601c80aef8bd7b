#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace tw {

class BidirectionalSliderView;
class ColorWheelControlView;
class VerticalSliderHost;

// The colour-wheels tool: four tabs choose the tonal band (shadows, midtones,
// highlights, global); one wheel sets the band's hue and strength, an upright
// slider at its left the band's luminance, and captions show the three values.
// A tab of another band with edits carries a dot under it. The panel keeps no
// copy of the grade: it shows the selected band of the store's `colorWheels`
// and sends every gesture as a panel action.
class ColorWheelsPanelUIView : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;
    static constexpr Clock::Duration tabsDissolve = std::chrono::milliseconds(200);

    explicit ColorWheelsPanelUIView(PanelStore store, QWidget* parent = nullptr,
                                    std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                                    PlatformTraits traits = PlatformTraits::desktop());
    ~ColorWheelsPanelUIView() override;

    bool usesCardLayout() const { return usesCardLayout_; }

    QWidget* bandTabsStack() const { return bandTabsStack_; }
    QAbstractButton* bandTab(ColorWheelBand band) const { return tabs_[index(band)].button; }
    QLabel* bandLabel(ColorWheelBand band) const { return tabs_[index(band)].label; }
    QWidget* bandUnderline(ColorWheelBand band) const { return tabs_[index(band)].underline; }
    QWidget* bandEditDot(ColorWheelBand band) const { return tabs_[index(band)].dot; }
    ColorWheelControlView* wheelView() const { return wheelView_; }
    BidirectionalSliderView* luminanceSlider() const { return luminanceSlider_; }
    VerticalSliderHost* luminanceHost() const { return luminanceHost_; }
    QLabel* hueValueLabel() const { return hueValueLabel_; }
    QLabel* strengthValueLabel() const { return strengthValueLabel_; }
    QLabel* luminanceValueLabel() const { return luminanceValueLabel_; }
    QWidget* luminanceCaption() const { return luminanceCaption_; }
    QWidget* hueCaption() const { return hueCaption_; }
    QWidget* strengthCaption() const { return strengthCaption_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct BandTab {
        QAbstractButton* button = nullptr;
        QLabel* label = nullptr;
        QWidget* underline = nullptr;
        QWidget* dot = nullptr;
    };
    static std::size_t index(ColorWheelBand band) { return static_cast<std::size_t>(band); }

    void setupUI();
    void setupBandTabs();
    QWidget* makeCaptionColumn(const QString& title, QLabel* valueLabel);
    void configureWheel();
    void configureLuminanceSlider();

    void observeStore();
    void render();
    void bandTapped(ColorWheelBand band);
    void applyBandStyling(ColorWheelBand selected);
    void updateEditDots(const ColorWheelsAdjustments& wheels, ColorWheelBand selected);
    void refreshFromState();
    void updateValueLabels(double hue, double strength);
    void sendEditingChanged(bool editing);
    void layoutPanel();

    PanelStore store_;
    std::shared_ptr<MainScheduler> scheduler_;
    PlatformTraits traits_;
    ObservationSubscription subscription_;
    std::optional<ColorWheelBand> shownBand_;
    std::optional<ColorWheelsAdjustments> shownWheels_;
    // A control being dragged is not moved back by the store's slightly older answers.
    bool wheelEditing_ = false;
    bool luminanceEditing_ = false;
    bool usesCardLayout_ = false;

    QWidget* bandTabsStack_ = nullptr;
    QHBoxLayout* bandTabsLayout_ = nullptr;
    std::array<BandTab, 4> tabs_{};
    ColorWheelControlView* wheelView_ = nullptr;
    QLabel* hueValueLabel_ = nullptr;
    QLabel* strengthValueLabel_ = nullptr;
    BidirectionalSliderView* luminanceSlider_ = nullptr;
    VerticalSliderHost* luminanceHost_ = nullptr;
    QLabel* luminanceValueLabel_ = nullptr;
    QWidget* luminanceCaption_ = nullptr;
    QWidget* hueCaption_ = nullptr;
    QWidget* strengthCaption_ = nullptr;
};

} // namespace tw
