#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/Core/HapticsClient.h"
#include "UI/PlatformTraits.h"

#include <QWidget>

#include <optional>
#include <utility>

class QToolButton;

namespace tw {

// The round undo and redo buttons the editors float over the picture. Each is
// enabled only when there is a step to take; the pair hides while there is no
// history at all, and while the editor shows these controls in its side bar.
class HistoryControlsView : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;

    static constexpr int backgroundSide = 40;
    static constexpr int buttonSide = 32;
    static constexpr int spacing = 8;

    explicit HistoryControlsView(PanelStore store, QWidget* parent = nullptr,
                                 PlatformTraits traits = PlatformTraits::desktop());

    QToolButton* undoButton() const { return undoButton_; }
    QToolButton* redoButton() const { return redoButton_; }
    QWidget* undoButtonBackground() const { return undoBackground_; }
    QWidget* redoButtonBackground() const { return redoBackground_; }

    bool isShownInSideBar() const { return isShownInSideBar_; }
    // The editor sets it when its side bar carries undo and redo instead.
    void setShownInSideBar(bool shown);
    bool hasHistory() const { return hasHistory_; }
    // How many times the history flags were applied (each change of either flag once).
    int appliedCount() const { return appliedCount_; }

    QSize sizeHint() const override { return {2 * backgroundSide + spacing, backgroundSide}; }

private:
    QWidget* makeButtonBackground();
    QToolButton* makeHistoryButton(const char* symbol, const char* accessibilityKey, QWidget* background);
    void observe();
    void renderIfChanged();
    void apply(bool canUndo, bool canRedo);
    void applyVisibility();
    void tapped(PanelReducer::Action action);

    PanelStore store_;
    PlatformTraits traits_;
    HapticsClient hapticsClient_;
    ObservationSubscription subscription_;
    std::optional<std::pair<bool, bool>> shownFlags_;
    QWidget* undoBackground_ = nullptr;
    QWidget* redoBackground_ = nullptr;
    QToolButton* undoButton_ = nullptr;
    QToolButton* redoButton_ = nullptr;
    bool isShownInSideBar_ = false;
    bool hasHistory_ = false;
    int appliedCount_ = 0;
};

} // namespace tw
