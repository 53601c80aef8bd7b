#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelRendering.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropStripLayout.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QGraphicsOpacityEffect;
class QMenu;
class QScrollArea;
class QToolButton;

namespace tw {

class AttributedLabel;
class CropFormatTile;
class CropRulerView;
class CropScrollHint;
class Tween;

// The panel shown while the user crops: a guides toggle, the tilt read-out and
// a reset button on top; a quarter-turn button, the tilt ruler and a flip
// button (hold it for both flips) in the middle; the twelve aspect tiles in a
// scrolling strip below, laid out in a row or a grid on a wide tablet window.
// It shows the store's `crop` and sends every touch as a panel action; the
// crop frame itself is dragged on the picture by the editors' overlay.
class CropPanelUIView : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;

    explicit CropPanelUIView(PanelStore store, QWidget* parent = nullptr,
                             PlatformTraits traits = PlatformTraits::desktop(),
                             std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~CropPanelUIView() override;

    // The parts, for the host's layout and for tests.
    AttributedLabel* tiltLabel() const { return tiltLabel_; }
    QToolButton* guidesButton() const { return guidesButton_; }
    QToolButton* resetButton() const { return resetButton_; }
    QToolButton* rotateButton() const { return rotateButton_; }
    QToolButton* flipButton() const { return flipButton_; }
    QMenu* flipMenu() const { return flipMenu_; }
    CropRulerView* ruler() const { return ruler_; }
    QScrollArea* formatsScrollView() const { return formatsScrollView_; }
    CropScrollHint* formatsIndicator() const { return formatsIndicator_; }
    const std::vector<CropFormatTile*>& tiles() const { return tiles_; }
    QWidget* divider() const { return divider_; }

    std::optional<CropAspect> lastScrolledAspect() const { return lastScrolledAspect_; }
    // The adjust panel calls it each time cropping starts: the next layout
    // pass, on the next turn of the loop, scrolls to the selected tile at once.
    void forgetScrolledAspect();
    std::optional<int> appliedColumns() const { return appliedColumns_; }
    const CropStripLayout::Fade& formatsFade() const { return fade_; }
    bool isContentPinnedToTop() const { return pinnedToTop_; }
    // "eye" while guides show, "eye.slash" when they are off.
    const std::string& guidesSymbol() const { return guidesSymbol_; }
    // The top of the content block (tilt read-out to scroll hint).
    double contentBlockTop() const;
    double contentBlockHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildFormatTiles();
    void observeStore();
    void renderIfChanged();
    void applyCropState();
    void sendWithHaptic(PanelReducer::Action action);
    void styleLabeledButton(QToolButton* button, const QString& title, const char* symbol, const QColor& color);

    void layoutPass();
    void layoutContent();
    void layoutFormats();
    void placeCompactTiles();
    void placeTabletTiles(int columns);
    void restoreCompactFormats();
    void scrollToSelectedTile(bool animated);
    void updateFormatsHint();
    double formatsHeight() const { return formatsHeight_; }

    PanelStore store_;
    PlatformTraits traits_;
    std::shared_ptr<MainScheduler> scheduler_;
    HapticsClient hapticsClient_;
    ObservationSubscription subscription_;
    std::optional<CropPanelKey> shownKey_;

    AttributedLabel* tiltLabel_ = nullptr;
    QToolButton* guidesButton_ = nullptr;
    QToolButton* resetButton_ = nullptr;
    QToolButton* rotateButton_ = nullptr;
    QToolButton* flipButton_ = nullptr;
    QMenu* flipMenu_ = nullptr;
    CropRulerView* ruler_ = nullptr;
    QScrollArea* formatsScrollView_ = nullptr;
    QWidget* formatsStack_ = nullptr;
    QGraphicsOpacityEffect* formatsFadeEffect_ = nullptr;
    CropScrollHint* formatsIndicator_ = nullptr;
    std::vector<CropFormatTile*> tiles_;
    QWidget* divider_ = nullptr;
    Tween* scrollTween_ = nullptr;

    std::optional<CropAspect> lastScrolledAspect_;
    std::optional<int> appliedColumns_;
    CropStripLayout::Fade fade_;
    double formatsHeight_ = CropStripLayout::rowHeight;
    bool pinnedToTop_ = false;
    std::string guidesSymbol_ = "eye";
};

} // namespace tw
