#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelTile.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemAccessibility.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemMenu.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemTexts.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/BitmapImageConversion.h"
#include "UI/KitColors.h"
#include "UI/MenuPlacement.h"
#include "UI/SystemSymbols.h"
#include "UI/Tween.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace tw {

namespace {

constexpr double kButtonSide = 40;
constexpr double kButtonInset = 16;
constexpr double kReelHeight = 52;
constexpr double kFadeWidth = 18;
constexpr std::size_t kFullBatch = 20;
constexpr auto kLinkAnimation = std::chrono::milliseconds(300);

QString text(const char* key) { return QString::fromStdString(localized(key)); }

// One end of the reel fading into the background over content that lies beyond it.
class EdgeFade : public QWidget {
public:
    EdgeFade(QWidget* parent, bool leading) : QWidget(parent), leading_(leading) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor solid = assetColor(AssetColor::background);
        QColor clear = solid;
        clear.setAlpha(0);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        gradient.setColorAt(0, leading_ ? solid : clear);
        gradient.setColorAt(1, leading_ ? clear : solid);
        painter.fillRect(rect(), gradient);
    }

private:
    bool leading_;
};

QToolButton* makeBarButton(QWidget* parent, const char* symbol, const QString& fallback) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    const QPixmap icon = systemSymbolPixmap(symbol, QSize(17, 17), Qt::white);
    if (icon.isNull()) button->setText(fallback);
    else button->setIcon(QIcon(icon));
    button->setStyleSheet("QToolButton { color: white; border: none; font-size: 17px; }");
    return button;
}

QRectF lerp(const QRectF& a, const QRectF& b, double t) {
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
            a.height() + (b.height() - a.height()) * t};
}

} // namespace

BatchReelView::BatchReelView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(scheduler ? std::move(scheduler) : MainScheduler::shared()),
      haptics_(dependency<HapticsClientKey>()) {
    build();
}

BatchReelView::~BatchReelView() {
    if (presentedMenu_) delete presentedMenu_.data();
}

void BatchReelView::build() {
    setAutoFillBackground(false);
    gridButton_ = makeBarButton(this, "square.grid.2x2", QStringLiteral("\u25A6"));
    gridButton_->setAccessibleName(text("batch.strip.show_all"));
    addButton_ = makeBarButton(this, "plus", QStringLiteral("+"));
    addButton_->setAccessibleName(text("projects.batch_menu.add_clips"));
    connect(gridButton_, &QToolButton::clicked, this, [this] { gridTapped(); });
    connect(addButton_, &QToolButton::clicked, this, [this] { addTapped(); });

    scrollView_ = new QScrollArea(this);
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setWidgetResizable(false);
    scrollView_->setStyleSheet("background: transparent;");
    contentView_ = new QWidget;
    scrollView_->setWidget(contentView_);
    trackView_ = new QWidget(contentView_);
    liftedTile_ = new BatchReelTile(contentView_, scheduler_);
    liftedTile_->setLifted(true);
    liftedTile_->setCornerRadius(2.5);
    liftedTile_->hide();
    scrollView_->viewport()->installEventFilter(this);
    connect(scrollView_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateEdgeMask(); });

    leadingFade_ = new EdgeFade(this, true);
    trailingFade_ = new EdgeFade(this, false);
    layoutTween_ = new Tween(this, scheduler_);
    toolsFade_ = new Tween(this, scheduler_);
}

void BatchReelView::setContentAlphaForTools(double alpha, bool animated) {
    contentAlphaForTools = alpha;
    if (!animated) {
        toolsFade_->stop();
        return showContentAlpha(alpha);
    }
    if (shownContentAlpha_ == alpha && !toolsFade_->isRunning()) return;
    toolsFade_->start(shownContentAlpha_, alpha, std::chrono::milliseconds(200), AnimationCurve::easeInOut,
                      [this](double v) { showContentAlpha(v); });
}

// An opacity effect only while faded, so the opaque reel draws as it would without one.
void BatchReelView::showContentAlpha(double alpha) {
    shownContentAlpha_ = alpha;
    for (QWidget* part : {static_cast<QWidget*>(gridButton_), static_cast<QWidget*>(addButton_),
                          static_cast<QWidget*>(scrollView_)}) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(part->graphicsEffect());
        if (!effect) {
            if (alpha >= 1) continue;
            effect = new QGraphicsOpacityEffect(part);
            part->setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha);
        effect->setEnabled(alpha < 1);
    }
}

BatchReelTile* BatchReelView::tile(const UUID& id) const {
    const auto it = tiles_.find(id);
    return it == tiles_.end() ? nullptr : it->second;
}

bool BatchReelView::isAnimatingLayout() const { return layoutTween_->isRunning(); }

QMenu* BatchReelView::presentedMenu() const { return presentedMenu_; }

void BatchReelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), assetColor(AssetColor::background));
}

// --- Buttons -----------------------------------------------------------------

void BatchReelView::gridTapped() {
    if (haptics_.generateFeedback) haptics_.generateFeedback(ImpactFeedbackStyle::light);
    if (onGridTapped) onGridTapped();
}

void BatchReelView::addTapped() {
    if (haptics_.generateFeedback) haptics_.generateFeedback(ImpactFeedbackStyle::light);
    if (onAddTapped) onAddTapped();
}

// A click just outside a button still reaches it: the buttons are small.
void BatchReelView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (event->button() == Qt::LeftButton) {
        if (QRectF(gridButton_->geometry()).adjusted(-2, -2, 2, 2).contains(at)) return gridTapped();
        if (QRectF(addButton_->geometry()).adjusted(-2, -2, 2, 2).contains(at)) return addTapped();
    }
    QWidget::mouseReleaseEvent(event);
}

// --- Gestures on the reel ----------------------------------------------------

bool BatchReelView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != scrollView_->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) pressAt_ = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !pressAt_) break;
        const QPoint from = *pressAt_;
        pressAt_.reset();
        const QPoint at = mouse->position().toPoint();
        if ((at - from).manhattanLength() < QApplication::startDragDistance()) reelTapped(at);
        break;
    }
    case QEvent::ContextMenu:
        presentMenu(static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

std::map<UUID, QRectF> BatchReelView::tileFrames() const {
    std::map<UUID, QRectF> frames;
    for (const auto& [id, view] : tiles_) frames.emplace(id, QRectF(view->geometry()));
    return frames;
}

std::optional<UUID> BatchReelView::nearestClip(double x) const {
    if (!strip_) return std::nullopt;
    return BatchReelLayout::nearestClip(*strip_, tileFrames(), x);
}

void BatchReelView::reelTapped(QPoint inViewport) {
    if (!strip_) return;
    const QPoint inTrack = trackView_->mapFrom(scrollView_->viewport(), inViewport);
    const std::optional<UUID> id = nearestClip(inTrack.x());
    if (!id || *id == strip_->currentID) return;
    // The desktop's haptics know no selection kind; a light tap stands in.
    if (haptics_.generateFeedback) haptics_.generateFeedback(ImpactFeedbackStyle::light);
    if (onClipTapped) onClipTapped(*id);
}

// A right click (the desktop's long press) opens the item's menu at its tile.
void BatchReelView::presentMenu(QPoint inViewport) {
    if (isSwitching || !strip_) return;
    const QPoint inTrack = trackView_->mapFrom(scrollView_->viewport(), inViewport);
    const std::optional<UUID> id = nearestClip(inTrack.x());
    if (!id) return;
    QWidget* anchor = *id == strip_->currentID ? static_cast<QWidget*>(liftedTile_) : tile(*id);
    if (!anchor) return;
    if (haptics_.generateFeedback) haptics_.generateFeedback(ImpactFeedbackStyle::light);
    QMenu* menu = clipMenu(*id, true, this);
    if (!menu) return;
    if (presentedMenu_) presentedMenu_->deleteLater();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    presentedMenu_ = menu;
    keepMenuInsideWindow(menu, anchor);
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

QMenu* BatchReelView::clipMenu(const UUID& id, bool includesMoves, QWidget* parent) {
    if (!strip_) return nullptr;
    const QPointer<BatchReelView> self(this);
    BatchItemMenuHandlers handlers{.onClipAction =
                                       [self](const UUID& clipID, const BatchClipAction& action) {
                                           if (self && self->onClipAction) self->onClipAction(clipID, action);
                                       },
                                   .onSyncTapped =
                                       [self] {
                                           if (self && self->onSyncTapped) self->onSyncTapped();
                                       }};
    return tw::clipMenu(*strip_, id, includesMoves, std::move(handlers), this, parent);
}

// --- Update ------------------------------------------------------------------

void BatchReelView::update(const std::optional<BatchStripState>& strip, bool animated) {
    const bool animates = animated && strip_ && (!strip || strip_->syncLook != strip->syncLook);
    strip_ = strip;
    if (didUpdate) didUpdate(strip);
    setVisible(strip.has_value());
    if (!strip_) return;
    // didUpdate may have handed the reel a newer strip; draw that one.
    const BatchStripState shown = *strip_;
    pruneTiles(shown);
    refreshTiles(shown, animated);
    updateButtons(shown);
    layoutReel(animates);
}

void BatchReelView::markCurrent(const UUID& id) {
    if (!strip_ || strip_->currentID == id) return;
    BatchStripState copy = *strip_;
    copy.currentID = id;
    update(copy, false);
}

void BatchReelView::pruneTiles(const BatchStripState& strip) {
    std::set<UUID> ids;
    for (const auto& clip : strip.clips) ids.insert(clip.id);
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (ids.contains(it->first)) {
            ++it;
            continue;
        }
        delete it->second;
        it = tiles_.erase(it);
    }
    std::erase_if(tileImages_, [&](const auto& entry) { return !ids.contains(entry.first); });
    std::erase_if(shownThumbnails_, [&](const auto& entry) { return !ids.contains(entry.first); });
}

// Returns whether a thumbnail changed. While thumbnails are being rendered a
// tile keeps its picture, so the batch does not flicker through half a render.
bool BatchReelView::refreshTiles(const BatchStripState& strip, bool animated) {
    bool changed = false;
    std::vector<std::pair<BatchReelTile*, QImage>> assignments;
    QImage currentImage;
    const bool photo = isPhotoNoun(strip.itemNoun);
    const QString hint = text(photo ? "batch.strip.opens_hint_photo" : "batch.strip.opens_hint_clip");
    for (std::size_t i = 0; i < strip.clips.size(); ++i) {
        BatchStripClip clip = strip.clips[i];
        BatchReelTile*& view = tiles_[clip.id];
        if (!view) {
            view = new BatchReelTile(trackView_, scheduler_);
            view->show();
        }
        const auto shown = shownThumbnails_.find(clip.id);
        if (shown != shownThumbnails_.end() && shown->second && shown->second != clip.thumbnail) {
            if (strip.isRenderingThumbnails) clip.thumbnail = shown->second;
            else changed = true;
        }
        shownThumbnails_[clip.id] = clip.thumbnail;
        const QImage image = tileImage(clip);
        assignments.emplace_back(view, image);
        const QString label = QString::fromStdString(clipAccessibilityLabel(clip, i, strip));
        view->setAccessibleName(label);
        view->setAccessibleDescription(hint);
        if (clip.id == strip.currentID) {
            currentImage = image;
            liftedTile_->setAccessibleName(label);
            liftedTile_->setAccessibleDescription({});
        }
    }
    const bool dissolve = animated && changed;
    for (auto& [view, image] : assignments) view->setImage(image, dissolve);
    liftedTile_->setImage(currentImage, dissolve);
    return changed;
}

void BatchReelView::updateButtons(const BatchStripState& strip) {
    const bool photo = isPhotoNoun(strip.itemNoun);
    const bool full = strip.clips.size() >= kFullBatch;
    // Dimmed, not disabled: a tap on a full batch still reaches the host, which explains.
    addButton_->setStyleSheet(full ? "QToolButton { color: rgba(255,255,255,89); border: none; font-size: 17px; }"
                                   : "QToolButton { color: white; border: none; font-size: 17px; }");
    addButton_->setProperty("dimmed", full);
    addButton_->setAccessibleName(text(photo ? "projects.batch_menu.add_photos" : "projects.batch_menu.add_clips"));
    addButton_->setAccessibleDescription(full ? text("batch.strip.full_hint") : QString());
    gridButton_->setAccessibleDescription(text(photo ? "batch.strip.grid_hint_photos" : "batch.strip.grid_hint_clips"));
}

// Tiles are made once per source picture: the cache entry lives while the
// item's thumbnail is the same object. Small stills are only converted for
// display (the records hold float pixels), large ones also scaled down.
QImage BatchReelView::tileImage(const BatchStripClip& clip) {
    if (!clip.thumbnail) return {};
    const auto cached = tileImages_.find(clip.id);
    if (cached != tileImages_.end() && cached->second.first == clip.thumbnail) return cached->second.second;
    QImage image = qImage(BitmapImage{clip.thumbnail});
    if (image.isNull()) return {};
    const double s = std::max(devicePixelRatioF(), 2.0) * BatchReelLayout::kMaxTileWidth;
    const QSizeF points = image.deviceIndependentSize();
    const double a = points.height() > 1 ? points.width() / points.height() : points.width();
    const QSizeF target = a >= 1 ? QSizeF(s * a, s) : QSizeF(s, s / a);
    if (image.width() > 1.5 * target.width()) {
        QImage scaled = image.scaled(target.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!scaled.isNull()) image = std::move(scaled);
    }
    tileImages_[clip.id] = {clip.thumbnail, image};
    return image;
}

// --- Layout ------------------------------------------------------------------

void BatchReelView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutBar();
}

void BatchReelView::layoutBar() {
    const double h = height();
    const double w = width();
    const double y = std::min(std::max(h - kButtonSide, 0.0), 16.0);
    gridButton_->setGeometry(QRectF(kButtonInset, y, kButtonSide, kButtonSide).toRect());
    addButton_->setGeometry(QRectF(w - kButtonInset - kButtonSide, y, kButtonSide, kButtonSide).toRect());
    const double x = kButtonInset + kButtonSide + 10;
    const double reelWidth = std::max(w - kButtonInset - kButtonSide - 10 - x, 0.0);
    const QRectF reel(x, y - 6, reelWidth, kReelHeight);
    scrollView_->setGeometry(reel.toRect());
    leadingFade_->setGeometry(QRectF(reel.left(), reel.top(), kFadeWidth, reel.height()).toRect());
    trailingFade_->setGeometry(QRectF(reel.right() - kFadeWidth, reel.top(), kFadeWidth, reel.height()).toRect());
    layoutReel(false);
}

void BatchReelView::layoutReel(bool animated) {
    if (!strip_) return;
    const QSize viewport = scrollView_->viewport()->size();
    const auto layout =
        BatchReelLayout::make(*strip_, QSizeF(viewport), [this](const UUID& id) { return tiles_.contains(id); });
    if (!layout) return;
    if (!animated) {
        layoutTween_->stop();
        applyLayout(*layout);
        return;
    }
    std::map<UUID, QRectF> from = tileFrames();
    const QRectF trackFrom = trackView_->geometry();
    const QRectF liftedFrom = liftedTile_->geometry();
    const QPointer<BatchReelView> self(this);
    layoutTween_->start(0, 1, kLinkAnimation, AnimationCurve::easeInOut, [self, from, trackFrom, liftedFrom,
                                                                          target = *layout](double t) {
        if (!self) return;
        if (t >= 1) return self->applyLayout(target);
        BatchReelLayout step = target;
        for (auto& tile : step.tiles)
            if (const auto it = from.find(tile.id); it != from.end()) tile.frame = lerp(it->second, tile.frame, t);
        step.trackFrame = lerp(trackFrom, target.trackFrame, t);
        step.liftedFrame = lerp(liftedFrom, target.liftedFrame, t);
        self->applyLayout(step);
    });
}

void BatchReelView::applyLayout(const BatchReelLayout& layout) {
    for (const auto& slot : layout.tiles) {
        BatchReelTile* view = tile(slot.id);
        view->setGeometry(slot.frame.toRect());
        view->setCornerRadius(slot.cornerRadius);
        view->setShowsLeadingHairline(slot.showsLeadingHairline);
        view->setDimmed(!slot.isCurrent);
        view->setVisible(!slot.isCurrent);
    }
    contentView_->resize(layout.contentSize.toSize());
    trackView_->setGeometry(layout.trackFrame.toRect());
    if (layout.trackClips && !trackView_->size().isEmpty()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(trackView_->size())), layout.trackCornerRadius,
                            layout.trackCornerRadius);
        trackView_->setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        trackView_->clearMask();
    }
    liftedTile_->setGeometry(layout.liftedFrame.toRect());
    liftedTile_->setVisible(!layout.liftedFrame.isEmpty());
    liftedTile_->raise();
    scrollToCurrent(layout);
    updateEdgeMask();
}

// The reel follows a new open item once and leaves the user's scrolling alone otherwise.
void BatchReelView::scrollToCurrent(const BatchReelLayout& layout) {
    if (!strip_ || scrolledToID_ == strip_->currentID) return;
    scrolledToID_ = strip_->currentID;
    if (layout.liftedFrame.isEmpty()) return;
    const QRectF wanted = layout.liftedFrame.adjusted(-layout.tileWidth, 0, layout.tileWidth, 0);
    QScrollBar* bar = scrollView_->horizontalScrollBar();
    const int width = scrollView_->viewport()->width();
    int value = bar->value();
    if (wanted.left() < value) value = int(wanted.left());
    else if (wanted.right() > value + width) value = int(std::ceil(wanted.right() - width));
    bar->setValue(value);
}

void BatchReelView::updateEdgeMask() {
    const int width = scrollView_->viewport()->width();
    if (width <= 0) return;
    const int offset = scrollView_->horizontalScrollBar()->value();
    fades_ = {offset > 1, width + offset < contentView_->width() - 1};
    leadingFade_->setVisible(fades_.first);
    trailingFade_->setVisible(fades_.second);
    leadingFade_->raise();
    trailingFade_->raise();
}

} // namespace tw
