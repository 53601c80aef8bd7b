#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Color/EffectSelection.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace tw {

class BlurModeTabs;
class EffectSliderRow;
class EffectTileView;
class RowEndFadeView;
class UnidirectionalSliderView;

// The effects mode of the editing panel: seven tiles (no effect, bloom,
// grain, halation, motion blur, glitch, scratch) in a scrolling row, or in a
// grid of three columns when the panel is narrow in a large window; under
// them the selected effect's controls: blur-mode tabs for motion blur, the
// intensity slider and up to two parameter sliders. The panel owns no editing
// state: it shows the store's and sends every gesture as one panel action.
class EffectsPanelUIView : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;
    static constexpr int gridColumns = 3;
    static constexpr Clock::Duration tabsDissolve = std::chrono::milliseconds(200);

    explicit EffectsPanelUIView(PanelStore store, QWidget* parent = nullptr,
                                std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                                PlatformTraits traits = PlatformTraits::desktop());
    ~EffectsPanelUIView() override;

    // Follows the store again and redraws everything from it; the host may
    // call it each time the panel is about to appear (the panel also follows
    // the store from its creation).
    void observeStore();

    std::optional<bool> appliedGridLayout() const { return appliedGridLayout_; }
    const std::vector<EffectTileView*>& effectViews() const { return effectViews_; }
    QScrollArea* effectsScrollView() const { return effectsScrollView_; }
    QWidget* gridStack() const { return gridStack_; }
    RowEndFadeView* rowEndFade() const { return rowEndFade_; }
    UnidirectionalSliderView* intensitySlider() const { return intensitySlider_; }
    UnidirectionalSliderView* secondarySlider() const { return secondarySlider_; }
    UnidirectionalSliderView* tertiarySlider() const { return tertiarySlider_; }
    EffectSliderRow* intensityRow() const { return intensityRow_; }
    EffectSliderRow* secondaryRow() const { return secondaryRow_; }
    EffectSliderRow* tertiaryRow() const { return tertiaryRow_; }
    BlurModeTabs* blurModeControl() const { return blurModeControl_; }
    QWidget* blurModeRow() const { return blurModeRow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupViews();
    void buildEffectTiles();
    void layoutEffectViews();
    void applyLayoutMode();
    UnidirectionalSliderView* makeSlider(double minValue, double maxValue, std::function<void(double)> onValueChanged);

    void follow();
    void render();
    EffectSelection selection() const;
    EffectParameters parameters() const;
    void updateSelectionRings();
    void updateAppliedDots();
    void updateSliderRows();
    void updateBlurTabs(BlurMode mode);
    void configureRow(EffectSliderRow* row, UnidirectionalSliderView* slider, EffectSliderTarget& target,
                      const EffectSliderSetup& setup);
    void setSliderValue(UnidirectionalSliderView* slider, double value);

    void effectTapped(std::size_t index);
    void selectBlurMode(BlurMode mode);
    void sendParameter(EffectSliderTarget target, double value);
    void sendSliderEditing(UnidirectionalSliderView* slider, bool editing);

    PanelStore store_;
    std::shared_ptr<MainScheduler> scheduler_;
    PlatformTraits traits_;
    HapticsClient hapticsClient_;
    ObservationSubscription subscription_;

    // What was last drawn of each followed field; none until the first render.
    struct Shown {
        std::optional<EditOption> selectedEditOption;
        std::optional<std::vector<EditCollection>> editCollection;
        std::optional<bool> isNoneSelected;
        std::optional<double> intensity, direction, size, glow, threshold;
        std::optional<SliderRange> range;
    } shown_;
    double lastIntensity_ = 0;
    UnidirectionalSliderView* editingSlider_ = nullptr;
    EffectSliderTarget secondaryTarget_ = EffectSliderTarget::glow;
    EffectSliderTarget tertiaryTarget_ = EffectSliderTarget::size;
    std::optional<bool> appliedGridLayout_;

    QVBoxLayout* panelLayout_ = nullptr;
    QScrollArea* effectsScrollView_ = nullptr;
    QWidget* effectsRow_ = nullptr;
    QHBoxLayout* effectsStackView_ = nullptr;
    std::vector<EffectTileView*> effectViews_;
    RowEndFadeView* rowEndFade_ = nullptr;
    QWidget* gridStack_ = nullptr;
    QVBoxLayout* gridLayout_ = nullptr;
    QWidget* slidersContainer_ = nullptr;
    UnidirectionalSliderView* intensitySlider_ = nullptr;
    UnidirectionalSliderView* secondarySlider_ = nullptr;
    UnidirectionalSliderView* tertiarySlider_ = nullptr;
    EffectSliderRow* intensityRow_ = nullptr;
    EffectSliderRow* secondaryRow_ = nullptr;
    EffectSliderRow* tertiaryRow_ = nullptr;
    BlurModeTabs* blurModeControl_ = nullptr;
    QWidget* blurModeRow_ = nullptr;
};

} // namespace tw
