#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustLayoutHost.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustMenus.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelGeometry.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowItem.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

namespace tw {

class AdjustCapsuleButton;
class AdjustRowButton;
class BidirectionalSliderView;
class ColorCurvesView;
class ColorWheelsPanelUIView;
class CropPanelUIView;
class HSLPanelUIView;
class RowEndFadeView;
class StabilizePanelUIView;
class UnidirectionalSliderView;

// The adjust tab of the editing panel: the strip (or, in a narrow tall panel,
// the grid) of option and tool rows; above it the selected option's title,
// value and sliders with the mask bar; or, in their place, the curves editor or
// one of its own sub-panels (HSL, colour wheels, crop, stabilise), each made
// over the same store. Its mask menus open as a mask picker card. It shows the
// panel store and sends panel actions; it decides nothing the reducer decides.
//
// The host calls bindStore() each time its view will appear; until then the
// panel shows the state it was built with.
class AdjustPanelUIView : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;
    using RowItem = AdjustRowItem;

    // What the layout pass knows of the window; by default read from the window's size.
    using EnvironmentProvider = std::function<AdjustPanelEnvironment(const QWidget& panel)>;

    // One watched value of the store (internal).
    struct Watch;


    explicit AdjustPanelUIView(PanelStore store, QWidget* parent = nullptr,
                               PlatformTraits traits = PlatformTraits::desktop(),
                               std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~AdjustPanelUIView() override;

    // Starts mirroring the store (replacing an earlier binding) and renders once.
    void bindStore();

    void setEnvironmentProvider(EnvironmentProvider provider);

    // ---- rendering steps, each from the store's current state ----
    void rebuildOptionRows();
    void refreshRowButtons();
    void layoutOptionGrid();
    void updateOptionControls(EditOption option);
    void updateSliderValues();
    void updateCompHeaderSpacing();
    void configureSourceMenu();
    void rebuildMaskChips();
    void revealSelectedMaskChip(AdjustCapsuleButton* selected);
    void updateInvertButton();
    void scrollOptionRowToEnd();
    void showAddMaskMenu(QWidget* anchor);
    // The layout pass: arrangement, card row and the measured sizes.
    void layoutPass();

    // ---- parts, for the host and for tests ----
    const std::vector<std::pair<AdjustRowButton*, RowItem>>& rowButtons() const { return rowButtons_; }
    QScrollArea* editOptionsScrollView() const { return editOptionsScrollView_; }
    QWidget* editOptionsStackView() const { return editOptionsStackView_; }
    QWidget* gridColumn() const { return gridColumn_; }
    QWidget* gridSourceRow() const { return gridSourceRow_; }
    QWidget* gridContainer() const { return gridContainer_; }
    QVBoxLayout* gridStack() const { return gridStack_; }
    QWidget* centerContentView() const { return centerContentView_; }
    QWidget* optionContainer() const { return optionContainer_; }
    QWidget* compOptionContainer() const { return compOptionContainer_; }
    QWidget* sliderContainer() const { return sliderContainer_; }
    QLabel* optionTitleLabel() const { return optionTitleLabel_; }
    QLabel* compOptionTitleLabel() const { return compOptionTitleLabel_; }
    QLabel* valueLabel() const { return valueLabel_; }
    QLabel* compValueLabel() const { return compValueLabel_; }
    QToolButton* sourceMenuButton() const { return sourceMenuButton_; }
    QToolButton* gridSourceButton() const { return gridSourceButton_; }
    UnidirectionalSliderView* unidirectionalSlider() const { return unidirectionalSlider_; }
    BidirectionalSliderView* bidirectionalSlider() const { return bidirectionalSlider_; }
    BidirectionalSliderView* compBidirectionalSlider() const { return compBidirectionalSlider_; }
    UnidirectionalSliderView* compUnidirectionalSlider() const { return compUnidirectionalSlider_; }
    QWidget* maskChipsContainer() const { return maskChipsContainer_; }
    QScrollArea* maskChipsScrollView() const { return maskChipsScrollView_; }
    const std::vector<AdjustCapsuleButton*>& maskChips() const { return maskChips_; }
    AdjustCapsuleButton* addMaskButton() const { return addMaskButton_; }
    AdjustCapsuleButton* invertButton() const { return invertButton_; }
    QWidget* curvesContainer() const { return curvesContainer_; }
    ColorCurvesView* curvesView() const { return curvesView_; }
    QWidget* hslContainer() const { return hslContainer_; }
    QWidget* colorWheelsContainer() const { return colorWheelsContainer_; }
    QWidget* cropContainer() const { return cropContainer_; }
    QWidget* stabilizeContainer() const { return stabilizeContainer_; }
    HSLPanelUIView* hslPanelUIView() const { return hslPanelUIView_; }
    ColorWheelsPanelUIView* colorWheelsPanelUIView() const { return colorWheelsPanelUIView_; }
    CropPanelUIView* cropPanelUIView() const { return cropPanelUIView_; }
    StabilizePanelUIView* stabilizePanelUIView() const { return stabilizePanelUIView_; }
    RowEndFadeView* rowEndFade() const { return rowEndFade_; }
    const AdjustLayoutModes& layoutModes() const { return modes_; }
    double compHeaderTop() const { return compHeaderTop_; }
    double safeAreaRowBottomOffset() const { return rowBottomOffset_; }
    std::optional<double> curvesWidth() const { return curvesWidth_; }
    std::optional<double> curvesHeight() const { return curvesHeight_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using State = PanelReducer::State;
    using Action = PanelReducer::Action;

    // construction
    void setupHierarchy();
    QWidget* buildMaskBar();
    QWidget* buildOptionRow();
    QWidget* buildCompRow();
    void buildOptionStrip();
    void buildGridColumn();
    void buildSubPanelContainers();
    void setupCurvesHosting();
    void setupSliderCallbacks();
    void applyInitialState();
    void buildSubPanels();
    void setStabilizeVerticalLevels(bool vertical);

    // rows
    void appendRow(const RowItem& item);
    AdjustRowButton* makeRowButton(const RowItem& item);
    void styleRowButton(AdjustRowButton* button, const RowItem& item);
    void editOptionTapped(AdjustRowButton* sender);
    void maskToolTapped(AdjustRowButton* sender);

    // masks
    AdjustCapsuleButton* makeMaskChip(const QString& title, const std::string& symbolName, bool slashed,
                                      bool selected, int tag);
    void maskChipTapped(AdjustCapsuleButton* chip);
    void showMaskMenu(QWidget* anchor);
    void invertTapped();
    void addMaskTapped();
    void present(const std::vector<MaskMenuRow>& rows, int cardWidth, QWidget* anchor);

    // binding
    template <class T>
    void watch(std::function<T(const State&)> read, std::function<void(const T&)> handle,
               std::vector<std::shared_ptr<Watch>>& into, bool dedupe = true);
    void arm(const std::shared_ptr<Watch>& watch);
    void bindCurvesEditor();
    void rerender();
    void currentBaseLogChanged(CurrentBaseLog log);
    void isCroppingChanged(bool cropping);

    // layout
    AdjustPanelEnvironment environment() const;
    void applyFrames();
    void placeCurvesEditor(QSize container);

    void send(Action action) const { store_.send(std::move(action)); }
    template <class Key>
    void bind(Key key, typename Key::Value value) const {
        send(PanelActions::binding::set(key, std::move(value)));
    }
    void impact(ImpactFeedbackStyle style) const;
    const State& state() const { return store_.state(); }

    PanelStore store_;
    PlatformTraits traits_;
    std::shared_ptr<MainScheduler> scheduler_;
    HapticsClient hapticsClient_;
    EnvironmentProvider environmentProvider_;
    std::vector<std::shared_ptr<Watch>> cancellables_;
    std::vector<std::shared_ptr<Watch>> curvesWatches_;
    bool activeMaskDelivered_ = false;

    std::vector<std::pair<AdjustRowButton*, RowItem>> rowButtons_;
    AdjustLayoutModes modes_;
    double rowBottomOffset_ = 16;
    double cropGridHeight_ = 200;
    double compHeaderTop_ = 0;
    std::optional<double> curvesWidth_;
    std::optional<double> curvesHeight_;

    QWidget* centerContentView_ = nullptr;
    QVBoxLayout* centerLayout_ = nullptr;
    AdjustLayoutHost* maskChipsContainer_ = nullptr;
    QScrollArea* maskChipsScrollView_ = nullptr;
    QHBoxLayout* maskChipsStack_ = nullptr;
    QWidget* maskActionsStack_ = nullptr;
    AdjustCapsuleButton* addMaskButton_ = nullptr;
    AdjustCapsuleButton* invertButton_ = nullptr;
    std::vector<AdjustCapsuleButton*> maskChips_;
    AdjustLayoutHost* optionContainer_ = nullptr;
    QWidget* headerStack_ = nullptr;
    QLabel* optionTitleLabel_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QToolButton* sourceMenuButton_ = nullptr;
    AdjustLayoutHost* sliderContainer_ = nullptr;
    UnidirectionalSliderView* unidirectionalSlider_ = nullptr;
    BidirectionalSliderView* bidirectionalSlider_ = nullptr;
    QWidget* compOptionContainer_ = nullptr;
    QVBoxLayout* compLayout_ = nullptr;
    QLabel* compOptionTitleLabel_ = nullptr;
    QLabel* compValueLabel_ = nullptr;
    BidirectionalSliderView* compBidirectionalSlider_ = nullptr;
    UnidirectionalSliderView* compUnidirectionalSlider_ = nullptr;
    QScrollArea* editOptionsScrollView_ = nullptr;
    QWidget* editOptionsStackView_ = nullptr;
    QHBoxLayout* editOptionsStack_ = nullptr;
    RowEndFadeView* rowEndFade_ = nullptr;
    QWidget* gridColumn_ = nullptr;
    AdjustLayoutHost* gridSourceRow_ = nullptr;
    QLabel* gridSourceTitleLabel_ = nullptr;
    QToolButton* gridSourceButton_ = nullptr;
    QWidget* gridSourceDivider_ = nullptr;
    AdjustLayoutHost* gridContainer_ = nullptr;
    QVBoxLayout* gridStack_ = nullptr;
    AdjustLayoutHost* curvesContainer_ = nullptr;
    ColorCurvesView* curvesView_ = nullptr;
    AdjustLayoutHost* hslContainer_ = nullptr;
    AdjustLayoutHost* colorWheelsContainer_ = nullptr;
    AdjustLayoutHost* cropContainer_ = nullptr;
    AdjustLayoutHost* stabilizeContainer_ = nullptr;
    HSLPanelUIView* hslPanelUIView_ = nullptr;
    ColorWheelsPanelUIView* colorWheelsPanelUIView_ = nullptr;
    CropPanelUIView* cropPanelUIView_ = nullptr;
    StabilizePanelUIView* stabilizePanelUIView_ = nullptr;
};

} // namespace tw
