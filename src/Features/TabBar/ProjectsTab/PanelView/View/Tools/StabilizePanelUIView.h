#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/AttributedLabel.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/StabilizePanelRendering.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "Stabilization/StabilizationPlan.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QToolButton;

namespace tw {

class Tween;

// The video editor's stabilise tool: start the clip's motion analysis, follow
// or cancel it, retry a failed one, and once an analysis is stored pick one of
// four strengths (tap a tier or slide along them), lock the camera and read
// how much of the frame the result crops away. Everything shown comes from the
// panel state's stabilisation fields; every touch is a panel action. The crop
// figure comes from the cached stabilisation plan, built off the GUI thread
// when missing.
class StabilizePanelUIView : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;
    using Mode = StabilizePanelRendering::Mode;

    // One strength, titled in its own font and colour; dimmed when it cannot be chosen.
    class TierButton : public QAbstractButton {
    public:
        TierButton(StabilizationStrength strength, QWidget* parent);
        StabilizationStrength strength() const { return strength_; }
        void setTitle(const QString& title, const QFont& font, const QColor& color);
        const QFont& titleFont() const { return font_; }
        const QColor& titleColor() const { return color_; }
        double alpha() const { return isEnabled() ? 1.0 : 0.35; }
        double naturalWidth() const;

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        StabilizationStrength strength_;
        QFont font_;
        QColor color_;
    };

    explicit StabilizePanelUIView(PanelStore store, QWidget* parent = nullptr,
                                  std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    // The host switches between the tiers in one row (false) and a 2 x 2 grid
    // (true, its narrow column layout), then calls applyLevelsLayout() when the
    // value changed.
    bool usesVerticalLevels = false;
    void applyLevelsLayout();

    Mode displayedMode() const { return mode_; }
    AttributedLabel* statusLabel() const { return statusLabel_; }
    QWidget* progressTrack() const { return progressTrack_; }
    QWidget* progressFill() const { return progressFill_; }
    QToolButton* actionButton() const { return actionButton_; }
    QToolButton* analyzeButton() const { return analyzeButton_; }
    QWidget* tiersStack() const { return tiersStack_; }
    const std::vector<TierButton*>& tierButtons() const { return tierButtons_; }
    QWidget* selectionPill() const { return selectionPill_; }
    AttributedLabel* readoutLabel() const { return readoutLabel_; }
    QToolButton* lockButton() const { return lockButton_; }
    // "lock.fill" while the camera is locked, "lock.open" otherwise.
    const char* lockSymbol() const { return lockSymbol_; }

    std::optional<int> previewIndex() const { return previewIndex_; }
    std::optional<int> pillIndex() const { return pillIndex_; }
    std::optional<double> appliedColumnTierHeight() const { return appliedColumnTierHeight_; }
    double tierHeight() const { return tierHeight_; }
    double lineGap() const { return lineGap_; }
    double lockHeight() const { return lockHeight_; }
    double barFraction() const { return barFraction_; }
    bool isPlanning() const { return isPlanning_; }

    // The tier drag, fed by the tiers' pointer events (positions in tiersStack).
    void dragBegan(QPointF location);
    void dragMoved(QPointF location);
    void dragEnded(QPointF location);
    void dragCancelled();
    void tierTapped(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeTierButtons();
    void bind();
    void renderIfChanged();
    void applyState();
    void applyStatus(Mode mode);
    void applyTiers();
    void applyLock();
    void applyReadout();
    std::optional<std::vector<TextRun>> readoutText();
    std::shared_ptr<const StabilizationPlan> plan(StabilizationStrength strength,
                                                 const SharedStabilizationAnalysis& analysis, bool lock);
    void setActionTitle(const QString& title);
    void setAnalyzeTitle(const QString& title);
    void updateProgressBar(std::optional<double> progress);
    void setFillNow();
    void sendWithHaptic(PanelReducer::Action action);
    void actionButtonTapped();

    void layoutPass();
    void fitColumnTierHeights();
    void layoutContent();
    double readoutHeight() const;
    QRectF tierFrame(int index) const;
    void placePill(int index);
    void movePill(int index);
    int nearestTier(QPointF location) const;
    int strengthIndex() const;

    PanelStore store_;
    std::shared_ptr<MainScheduler> scheduler_;
    HapticsClient hapticsClient_;
    ObservationSubscription subscription_;
    std::optional<StabilizePanelKey> shownKey_;

    AttributedLabel* statusLabel_ = nullptr;
    QWidget* progressTrack_ = nullptr;
    QWidget* progressFill_ = nullptr;
    QToolButton* actionButton_ = nullptr;
    QToolButton* analyzeButton_ = nullptr;
    QWidget* selectionPill_ = nullptr;
    QWidget* tiersStack_ = nullptr;
    std::vector<TierButton*> tierButtons_;
    AttributedLabel* readoutLabel_ = nullptr;
    QToolButton* lockButton_ = nullptr;
    Tween* barTween_ = nullptr;
    Tween* pillTween_ = nullptr;

    Mode mode_ = Mode::needsAnalysis;
    std::optional<int> previewIndex_;
    std::optional<int> pillIndex_;
    std::optional<double> appliedColumnTierHeight_;
    std::optional<bool> shownLock_;
    double tierHeight_ = 44;
    double lineGap_ = 22;
    double lockHeight_ = 32;
    bool isPlanning_ = false;
    double barFraction_ = 0;
    std::optional<Clock::Instant> barMoved_;
    const char* lockSymbol_ = "lock.open";
    bool laying_ = false;
};

} // namespace tw
