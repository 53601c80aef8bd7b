#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanView.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerAction.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/Tween.h"

#include <QObject>

#include <memory>
#include <optional>

namespace tw {

// Shows the scan overlay while the panel's stabilisation analysis reports
// progress: fades it in over 0.35 s when the first progress arrives, and when
// the analysis stops lets it flash, fades it out over 0.45 s and hides it,
// unless a new scan began meanwhile. Lives as a child of the overlay.
class StabilizationScanPresenter : public QObject {
public:
    using PanelStore = Store<PanelReducerState, PanelReducerAction>;
    static constexpr auto fadeIn = std::chrono::milliseconds(350);
    static constexpr auto fadeOut = std::chrono::milliseconds(450);

    StabilizationScanPresenter(PanelStore store, StabilizationScanView& view,
                               std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    // Ends the store observation for good.
    void cancel();

private:
    void observe();
    void apply(bool scanning);

    PanelStore store_;
    StabilizationScanView& view_;
    Tween* fade_;
    ObservationSubscription subscription_;
    bool observing_ = true;
    std::optional<bool> shown_;
};

} // namespace tw
