#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBandView.h"

#include "UI/BitmapImageConversion.h"
#include "UI/ObserveOnEventLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace tw {

namespace {

namespace pa = PanelActions;

// Times go to the panel at the editor's seek precision.
constexpr std::int32_t kTrimTimescale = 600000;
constexpr double kHandleCentre = TrimBarGeometry::handleWidth / 2;

MediaTime trimTime(double seconds) { return MediaTime::makeWithSeconds(seconds, kTrimTimescale); }

std::string mediaName(const Asset& asset) {
    if (!asset.url().empty()) return asset.url().filename().string();
    return "asset@" + std::to_string(reinterpret_cast<std::uintptr_t>(&asset));
}

QImage tileImage(const SharedImage& image) { return qImage(BitmapImage{image}); }

} // namespace

TrimBandView::TrimBandView(PanelStore store, QWidget* parent, std::shared_ptr<MainScheduler> scheduler,
                           SourceFactory makeSource, FilmstripCache& cache)
    : QWidget(parent), store_(std::move(store)), bar_(new TrimBarView(this, std::move(scheduler))),
      leader_(new QWidget(this)), bubble_(new TrimTimeBubble(this)), makeSource_(std::move(makeSource)),
      cache_(cache) {
    bar_->setAccessibleName(QStringLiteral("Trim bar"));
    leader_->setAutoFillBackground(true);
    QPalette palette = leader_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    leader_->setPalette(palette);
    leader_->setAttribute(Qt::WA_TransparentForMouseEvents);
    leader_->hide();
    bubble_->hide();
    if (parent) parent->installEventFilter(this);
    bar_->installEventFilter(this);
    bindBar();
    observe();
}

// The handles' slack reaches beyond the band's sides, where a press lands on
// the band's parent, never on the band: one there is handed to the bar, which
// keeps the mouse until the release, as a press on the bar itself would.
bool TrimBandView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_ && event->type() == QEvent::MouseButtonRelease && QWidget::mouseGrabber() == bar_)
        bar_->releaseMouse();
    if (watched != parentWidget() || event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton || !isVisible() || testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    const QPointF inBand = press->position() - QPointF(pos());
    const QRectF slack = QRectF(rect()).adjusted(-TrimBarView::touchSlack, 0, TrimBarView::touchSlack, 0);
    if (QRectF(rect()).contains(inBand) || !slack.contains(inBand)) return false;
    QMouseEvent forwarded(QEvent::MouseButtonPress, inBand - QPointF(bar_->pos()), press->scenePosition(),
                          press->globalPosition(), press->button(), press->buttons(), press->modifiers());
    QCoreApplication::sendEvent(bar_, &forwarded);
    bar_->grabMouse();
    return true;
}

TrimBandView::~TrimBandView() {
    // Parts lent to a bubble host go with the band, unless the host took them down first.
    for (const QPointer<QWidget>& part : lentParts_)
        if (part && part->parentWidget() != this) delete part.data();
}

void TrimBandView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBar();
    if (wantsTiles_) loadTiles(false);
}

// The bar reaches its touch margin beyond the band's sides. A hidden band gets
// no resize events, yet its host lays it out, so the prefetch ahead of trim
// mode places the bar from the band's geometry itself.
void TrimBandView::placeBar() {
    const QRect wanted(-TrimBarView::touchSlack, 0, width() + 2 * TrimBarView::touchSlack, height());
    if (bar_->QWidget::geometry() == wanted) return;
    bar_->setGeometry(wanted);
    bar_->refresh();
}

void TrimBandView::setBubbleHost(QWidget* host) {
    // Only an ancestor shares the band's coordinates up the chain.
    QWidget* parent = host && host->isAncestorOf(this) ? host : this;
    lentParts_ = {leader_, bubble_};
    for (QWidget* part : {static_cast<QWidget*>(leader_), static_cast<QWidget*>(bubble_)}) {
        const bool shown = part->isVisibleTo(part->parentWidget());
        part->setParent(parent);
        part->setVisible(shown);
    }
    if (shown_) placeBubble(*shown_);
}

void TrimBandView::bindBar() {
    QPointer<TrimBandView> self(this);
    bar_->onDragChanged = [self](std::optional<TrimDragTarget> target) {
        if (self) self->store_.send(pa::trimDragChanged{target});
    };
    bar_->onHandleMoved = [self](TrimDragTarget target, double seconds) {
        if (self) self->store_.send(pa::trimHandleChanged{target, trimTime(seconds)});
    };
    bar_->onPlayheadMoved = [self](double seconds) {
        if (self) self->store_.send(pa::trimPlayheadScrubbed{trimTime(seconds)});
    };
    bar_->onHandleNudged = [self](TrimDragTarget target, bool forward) {
        if (self) self->store_.send(pa::trimHandleNudged{target, forward});
    };
    bar_->onWindowChanged = [self](TrimWindow) {
        if (self) self->loadTiles(true);
    };
}

void TrimBandView::observe() {
    if (!observing_) return;
    subscription_ = observeOnEventLoop(
        this,
        [this] {
            const TrimBandViewState view = TrimBandViewState::make(store_.state());
            if (shown_ == view) return;
            shown_ = view;
            apply(view);
        },
        [this] { observe(); });
}

void TrimBandView::cancelTiles() {
    observing_ = false;
    subscription_.cancel();
    if (filmstrip_) filmstrip_->cancel();
    filmstrip_.reset();
    wantsTiles_ = false;
    isPrefetching_ = false;
}

void TrimBandView::setSuspended(bool suspended) {
    if (suspended == isSuspended_) return;
    isSuspended_ = suspended;
    if (!suspended) {
        if (wantsTiles_) loadTiles(false);
    } else if (isPrefetching_) {
        stopPrefetch();
    }
}

void TrimBandView::stopPrefetch() {
    if (filmstrip_) filmstrip_->cancel();
    filmstrip_.reset();
    isPrefetching_ = false;
    tilesKey_.reset();
}

void TrimBandView::apply(const TrimBandViewState& view) {
    placeBar();
    if (view.isTrimming) wantsTiles_ = true;
    else wantsTiles_ = view.canPrefetch && !isSuspended_;
    if (!view.isTrimming && !wantsTiles_ && isPrefetching_) stopPrefetch();

    bar_->tileAspect = view.tileAspect;
    bar_->model = {view.duration, view.keptStart, view.keptEnd, view.playhead, true};
    bar_->refresh();
    placeBubble(view);

    if (view.isTrimming && isPrefetching_) loadTiles(true);
    else if (wantsTiles_) loadTiles(false);
}

void TrimBandView::placeBubble(const TrimBandViewState& view) {
    const bool dragging = view.dragging.has_value();
    // Fades are instant here: the bubble only follows the finger.
    bubble_->setVisible(dragging);
    leader_->setVisible(dragging);
    if (!dragging) return;
    const TrimBarGeometry g = bar_->geometry();
    double anchor = 0;
    double time = 0;
    switch (*view.dragging) {
    case TrimDragTarget::start:
        anchor = g.x(view.keptStart) - kHandleCentre;
        time = view.keptStart;
        break;
    case TrimDragTarget::end:
        anchor = g.x(view.keptEnd) + kHandleCentre;
        time = view.keptEnd;
        break;
    case TrimDragTarget::playhead:
        time = std::min(std::max(view.playhead, view.keptStart), view.keptEnd);
        anchor = g.x(time);
        break;
    }
    bubble_->setText(formatTrimTime(time));
    const QSize size = bubble_->bubbleSize();
    const double left = trimBubbleLeft(anchor, size.width(), width());
    // Above the band, in the bubble host's coordinates.
    const QWidget* host = bubble_->parentWidget();
    const QPoint bubbleAt = mapTo(host, QPoint(static_cast<int>(std::round(left)), -44));
    const QPoint leaderAt = mapTo(host, QPoint(static_cast<int>(std::round(anchor - 0.5)), -18));
    bubble_->setGeometry(QRect(bubbleAt, QSize(size.width(), size.height())));
    leader_->setGeometry(QRect(leaderAt, QSize(1, 15)));
    leader_->raise();
    bubble_->raise();
}

void TrimBandView::loadTiles(bool force) {
    const PanelReducerState& panel = store_.state();
    const auto asset = panel.asset();
    if (!asset || bar_->barWidth() <= 0 || bar_->model.duration <= 0) return;
    const std::string media = mediaName(*asset);
    const bool trimming = panel.isTrimming();
    std::string look(kPlainLook);
    if (trimming) look = composedLookKey(panel);
    if (look != kPlainLook && cache_.hasFailed(media + look)) look = kPlainLook;
    if (look != kPlainLook && !panel.originalComposition()) look = kPlainLook;
    const auto composition = look != kPlainLook ? panel.originalComposition() : nullptr;

    const TrimWindow window = bar_->timeWindow();
    TilesKey key{media, look, bar_->barWidth(), window.lower, window.upper, bar_->tileAspect};
    if (!force && tilesKey_ == key) return;
    tilesKey_ = key;

    bar_->prepareTileViews();
    const int count = bar_->tileCount();
    const auto strip = cache_.stripOrNew(key.cacheKey());
    std::vector<bool> filled(static_cast<std::size_t>(count), false);
    for (const auto& [index, image] : strip->tiles)
        if (index < count) filled[static_cast<std::size_t>(index)] = true;
    if (look != kPlainLook) {
        TilesKey plainKey = key;
        plainKey.look = kPlainLook;
        const auto plain = cache_.stripOrNew(plainKey.cacheKey());
        for (const auto& [index, image] : plain->tiles) {
            if (index >= count || strip->tiles.contains(index)) continue;
            bar_->setTile(tileImage(image), index);
            filled[static_cast<std::size_t>(index)] = true;
        }
    }
    for (const auto& [index, image] : strip->tiles)
        if (index < count) bar_->setTile(tileImage(image), index);

    std::vector<int> missing;
    bool lacksPlaceholder = false;
    for (int i = 0; i < count; ++i) {
        if (strip->tiles.contains(i)) continue;
        missing.push_back(i);
        if (!filled[static_cast<std::size_t>(i)]) lacksPlaceholder = true;
    }
    isPrefetching_ = false;
    if (missing.empty()) {
        if (filmstrip_) filmstrip_->cancel();
        filmstrip_.reset();
        return;
    }
    isPrefetching_ = !trimming;
    if (!filmstrip_) {
        QPointer<TrimBandView> self(this);
        filmstrip_ = std::make_unique<FilmstripProvider>(makeSource_(asset), [self](std::function<void()> task) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, task = std::move(task)] {
                    if (self) task();
                },
                Qt::QueuedConnection);
        });
    }
    const bool wholeClip = window.lower <= 0 && window.upper >= bar_->model.duration;
    QPointer<TrimBandView> self(this);
    FilmstripCache* cache = &cache_;
    filmstrip_->generate({.count = count,
                          .indices = std::move(missing),
                          .composition = composition,
                          .quickFirst = wholeClip && trimming && lacksPlaceholder,
                          .priority = trimming ? FilmstripPriority::userInitiated : FilmstripPriority::utility,
                          .onCompositionFailed = [cache, failed = media + look] { cache->markFailed(failed); },
                          .onTile =
                              [self, strip, key](int index, SharedImage image, bool store) {
                                  if (self) self->tileDelivered(strip, key, index, image, store);
                              },
                          .lower = window.lower,
                          .upper = window.upper,
                          .maxPixelSize = bar_->tilePixelSize()});
}

void TrimBandView::tileDelivered(const std::shared_ptr<FilmstripCache::Strip>& strip, const TilesKey& key,
                                 int index, const SharedImage& image, bool store) {
    if (store) cache_.store(strip, index, image);
    if (tilesKey_ == key) bar_->setTile(tileImage(image), index);
}

} // namespace tw
