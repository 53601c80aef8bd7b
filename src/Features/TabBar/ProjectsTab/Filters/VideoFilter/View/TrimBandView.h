#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripCache.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FilmstripProvider.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBandState.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBarView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimTimeBubble.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerAction.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tw {

// The strip under the player in trim mode: the trim bar bound to the panel
// store, the time bubble while something is dragged, and the filmstrip kept
// filled from the cache and the provider. Plain tiles are fetched ahead of
// trim mode, so the strip is ready when the user starts trimming.
class TrimBandView : public QWidget {
public:
    using PanelStore = Store<PanelReducerState, PanelReducerAction>;
    // Makes the frame source of an asset; the live one decodes through the media layer.
    using SourceFactory = std::function<std::shared_ptr<const FilmstripFrameSource>(std::shared_ptr<const Asset>)>;

    TrimBandView(PanelStore store, QWidget* parent = nullptr,
                 std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                 SourceFactory makeSource = &FilmstripFrameSource::live,
                 FilmstripCache& cache = FilmstripCache::shared());
    ~TrimBandView() override;

    // Ends the store observation for good and stops loading; the screen calls
    // it when it is about to disappear.
    void cancelTiles();
    // Held while the export options are up: no prefetch runs meanwhile.
    void setSuspended(bool suspended);
    // The widget the bubble and its leader are drawn in. They stand above the
    // band, and a widget never draws outside its parent, so the host is an
    // ancestor with room above the band (the screen); the band itself until set.
    void setBubbleHost(QWidget* host);

    TrimBarView& bar() { return *bar_; }
    // Their geometry is in the bubble host's coordinates.
    const TrimTimeBubble& bubble() const { return *bubble_; }
    const QWidget& leader() const { return *leader_; }
    const std::optional<TilesKey>& tilesKey() const { return tilesKey_; }
    bool isPrefetching() const { return isPrefetching_; }
    bool wantsTiles() const { return wantsTiles_; }
    // The running generation, for tests to wait on.
    FilmstripProvider* filmstrip() { return filmstrip_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBar();
    void bindBar();
    void observe();
    void apply(const TrimBandViewState& view);
    void placeBubble(const TrimBandViewState& view);
    void stopPrefetch();
    void loadTiles(bool force);
    void tileDelivered(const std::shared_ptr<FilmstripCache::Strip>& strip, const TilesKey& key, int index,
                       const SharedImage& image, bool store);

    PanelStore store_;
    ObservationSubscription subscription_;
    bool observing_ = true;
    TrimBarView* bar_;
    QWidget* leader_;
    TrimTimeBubble* bubble_;
    // The bubble and leader, watched once lent to a host that may delete them first.
    std::array<QPointer<QWidget>, 2> lentParts_;
    SourceFactory makeSource_;
    FilmstripCache& cache_;
    std::unique_ptr<FilmstripProvider> filmstrip_;
    std::optional<TilesKey> tilesKey_;
    std::optional<TrimBandViewState> shown_;
    bool wantsTiles_ = false;
    bool isPrefetching_ = false;
    bool isSuspended_ = false;
};

} // namespace tw
