/*
 * Holds the batch grid together: it turns a strip state into one tile per clip, keeps a cell
 * widget for each, and places them in a scroll area between a header and a sliding action bar.
 * apply() is the centre: every change of strip, selection or mode goes through it, and it
 * configures again just the cells whose tile differs. Layout is manual, with layoutSubviews()
 * placing the large parts and layoutCells() the items. present() puts the grid over a host widget
 * and dismiss() takes it away, with or without a transition, after which a presented grid deletes
 * itself.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridViewController.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridActionBar.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridCell.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridGeometry.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridShade.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridTransition.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemAccessibility.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemTexts.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/SheetFocus.h"
#include "UI/Tween.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace tw {

namespace {

// Shared by the geometry of the header, the collection and the bar, which is laid out by hand.
constexpr int kHeaderHeight = 56;
constexpr int kBarHeight = 58;

QFont systemFont(int size, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

QPushButton* textButton(QFont::Weight weight, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFont(systemFont(15, weight));
    button->setFlat(true);
    button->setStyleSheet("QPushButton { color: white; background: transparent; border: none; padding: 0 4px; }"
                          "QPushButton:pressed { color: rgba(255, 255, 255, 102); }");
    return button;
}

} // namespace

BatchGridViewController::BatchGridViewController(BatchStripState strip, std::shared_ptr<MainScheduler> scheduler)
    : scheduler_(std::move(scheduler)), strip_(std::move(strip)) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Created before the header and the bar, so both stack above it and cover cells that scroll or
    // slide under them.
    collectionView_ = new QScrollArea(this);
    collectionView_->setFrameShape(QFrame::NoFrame);
    collectionView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView_->setStyleSheet(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 90); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
    // setWidget() takes ownership of the canvas. The scroll area does not resize it, so
    // layoutCells() has to set its size for scrolling to work.
    canvas_ = new QWidget;
    collectionView_->setWidget(canvas_);
    // The viewport can change size without the grid doing so; eventFilter() then places the cells
    // again.
    collectionView_->viewport()->installEventFilter(this);
    connect(collectionView_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
    buildHeader();
    buildActionBar();
    barSlide_ = new Tween(this, scheduler_);
    ruleFade_ = new Tween(this, scheduler_);
    setFocusPolicy(Qt::StrongFocus);
    // Comes last, because it fills in the header and the action bar and creates the first cells.
    // There is nothing to animate from yet.
    apply(strip_, false);
}

BatchGridViewController::~BatchGridViewController() {
    if (presenting_) presenting_->removeEventFilter(this);
}

void BatchGridViewController::buildHeader() {
    headerView_ = new QWidget(this);
    headerView_->setAutoFillBackground(true);
    // Only the Window role is changed, which is what the automatic background fill paints with;
    // this makes the header opaque black.
    QPalette palette = headerView_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    headerView_->setPalette(palette);
    closeButton_ = new QToolButton(headerView_);
    closeButton_->setAutoRaise(true);
    closeButton_->setIcon(QIcon(assetPixmap("Close", QSize(17, 17), QColor(Qt::white), devicePixelRatioF())));
    closeButton_->setIconSize(QSize(17, 17));
    closeButton_->setStyleSheet("QToolButton { background: transparent; border: none; }");
    closeButton_->setAccessibleName(QString::fromStdString(localized("batch.export.close")));
    selectAllButton_ = textButton(QFont::Normal, headerView_);
    titleLabel_ = new QLabel(headerView_);
    titleLabel_->setFont(systemFont(16, QFont::Bold));
    titleLabel_->setStyleSheet("color: white;");
    titleLabel_->setAlignment(Qt::AlignCenter);
    selectButton_ = textButton(QFont::DemiBold, headerView_);
    headerRule_ = new BatchGridShade(QColor(255, 255, 255, 20), headerView_);
    // The hairline stays invisible until scrolled() fades it in.
    headerRule_->setAlpha(0);
    connect(closeButton_, &QToolButton::clicked, this, [this] { closeTapped(); });
    connect(selectButton_, &QPushButton::clicked, this, [this] { selectTapped(); });
    connect(selectAllButton_, &QPushButton::clicked, this, [this] { selectAllTapped(); });
}

void BatchGridViewController::buildActionBar() {
    actionBar_ = new BatchGridActionBar(this);
    // The selection is read at the moment of the press, not when the bar is built. The callbacks
    // keep a plain this, which holds because the bar is a child of the grid.
    actionBar_->onPaste = [this] { send(pickedIDs(), batch_clip_action::pasteGrade{}); };
    actionBar_->onOwnLook = [this] { ownLookCommand(); };
    actionBar_->onExport = [this] { exportCommand(); };
    actionBar_->onRemove = [this] { send(pickedIDs(), batch_clip_action::removeFromBatch{}); };
}

// MARK: Strips and tiles

void BatchGridViewController::apply(const BatchStripState& strip, bool animated) {
    // Callers in select mode pass strip_ itself to rebuild everything from a changed selection, so
    // the assignment may be from the object to itself.
    strip_ = strip;
    // Keeps the selection a subset of the strip. The header and selectAllTapped() compare the two
    // sizes and would count clips that are gone.
    std::erase_if(selectedIDs_, [&](const UUID& id) {
        return std::ranges::find(strip_.clips, id, &BatchStripClip::id) == strip_.clips.end();
    });
    updateHeader();
    auto newTiles = makeTiles(strip_); // reads the old tiles for pictures kept while rendering
    // The old tiles are kept past the swap, since both the dissolve test and applySnapshot()
    // compare against them.
    const auto oldTiles = std::exchange(tiles_, std::move(newTiles));
    const bool animating = animated && isVisible();
    // Counts clips that already had a picture and now have another or none. A first picture or a
    // newly added clip does not start a dissolve.
    const bool imageChanged = std::ranges::any_of(oldTiles, [&](const auto& entry) {
        const auto now = tiles_.find(entry.first);
        return entry.second.image && now != tiles_.end() && now->second.image != entry.second.image;
    });
    // Must run before applySnapshot(), because it photographs the cells while they still show the
    // old pictures.
    if (animating && imageChanged) crossDissolve();
    applySnapshot(oldTiles);
}

void BatchGridViewController::setLiveThumbnail(SharedImage image, const UUID& clipID) {
    // One live picture is held at a time, so a call for another clip replaces it. makeTiles() uses
    // it while that clip is the strip's current one.
    liveThumbnail_.emplace(clipID, std::move(image));
    apply(strip_, true);
}

std::unordered_map<UUID, BatchGridTile> BatchGridViewController::makeTiles(const BatchStripState& strip) const {
    std::unordered_map<UUID, BatchGridTile> made;
    for (std::size_t i = 0; i < strip.clips.size(); ++i) {
        const BatchStripClip& clip = strip.clips[i];
        BatchGridTile tile;
        const auto previous = tiles_.find(clip.id);
        // The picture is chosen in order: the live one for the current clip, the one already on
        // screen while thumbnails render, then the clip's own thumbnail.
        if (clip.id == strip.currentID && liveThumbnail_ && liveThumbnail_->first == clip.id)
            tile.image = liveThumbnail_->second;
        else if (strip.isRenderingThumbnails && previous != tiles_.end() && previous->second.image)
            tile.image = previous->second.image; // no flicker to stale pictures while new ones render
        else
            tile.image = clip.thumbnail;
        tile.length = clip.length;
        // When the batch does not share a look, no item gets the badge, even if it does not
        // follow.
        tile.hasOwnLook = strip.syncLook && !clip.followsLook;
        tile.isSelecting = isSelecting_;
        tile.isPicked = isSelecting_ && selectedIDs_.contains(clip.id);
        tile.label = clipAccessibilityLabel(clip, i, strip);
        made.emplace(clip.id, std::move(tile));
    }
    return made;
}

void BatchGridViewController::applySnapshot(const std::unordered_map<UUID, BatchGridTile>& oldTiles) {
    // A cell that is no longer needed may be the one whose callback led here, so it is hidden at
    // once but deleted later, when control is back in the event loop.
    std::erase_if(cells_, [&](const auto& entry) {
        if (tiles_.contains(entry.first)) return false;
        entry.second->deleteLater();
        entry.second->hide();
        return true;
    });
    // The map's order does not matter here: layoutCells() afterwards positions cells by their
    // place in the strip.
    for (const auto& [id, tile] : tiles_) {
        const auto cell = cells_.find(id);
        if (cell == cells_.end()) {
            makeCell(id)->configure(tile);
        } else {
            // Only a changed tile is configured again; the cell itself stays.
            const auto old = oldTiles.find(id);
            if (old == oldTiles.end() || !(old->second == tile)) cell->second->configure(tile);
        }
    }
    layoutCells();
}

BatchGridCell* BatchGridViewController::makeCell(const UUID& clipID) {
    auto* cell = new BatchGridCell(scheduler_, canvas_);
    // The callbacks copy the ID and not the index, so they stay right when the strip is reordered.
    cell->onTapped = [this, clipID] { cellTapped(clipID); };
    cell->onMenuRequested = [this, clipID](QPoint position) { showMenu(clipID, position); };
    // A child added to a parent that is already visible stays hidden until it is shown.
    cell->show();
    cells_.emplace(clipID, cell);
    return cell;
}

std::vector<BatchGridCell*> BatchGridViewController::cells() const {
    // Follows the strip's order, which the map of cells does not keep, and skips clips without a
    // cell.
    std::vector<BatchGridCell*> ordered;
    for (const auto& clip : strip_.clips)
        if (auto* found = cell(clip.id)) ordered.push_back(found);
    return ordered;
}

BatchGridCell* BatchGridViewController::cell(const UUID& clipID) const {
    const auto found = cells_.find(clipID);
    return found == cells_.end() ? nullptr : found->second;
}

void BatchGridViewController::crossDissolve() {
    // A dissolve still running is dropped in favour of the new one; its tween is a child of the
    // snapshot and goes with it.
    if (dissolve_) dissolve_->deleteLater();
    auto* snapshot = new QLabel(this);
    // Grabs the collection alone. An earlier snapshot lies beside it, not inside it, and so does
    // not end up in the picture.
    snapshot->setPixmap(collectionView_->grab());
    snapshot->setGeometry(collectionView_->geometry());
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* opacity = new QGraphicsOpacityEffect(snapshot);
    snapshot->setGraphicsEffect(opacity);
    // Placed above the collection, yet below the header and the action bar, which stay sharp
    // during the fade.
    snapshot->stackUnder(headerView_);
    snapshot->show();
    dissolve_ = snapshot;
    auto* fade = new Tween(snapshot, scheduler_);
    using namespace std::chrono_literals;
    fade->start(1, 0, 350ms, AnimationCurve::easeInOut, [opacity](double v) { opacity->setOpacity(v); },
                [this, snapshot] {
                    // A newer dissolve may have taken over the pointer by now, and that one must
                    // not be cleared.
                    if (dissolve_ == snapshot) dissolve_ = nullptr;
                    snapshot->deleteLater();
                });
}

// MARK: Header

void BatchGridViewController::updateHeader() {
    const bool photos = isPhotoNoun(strip_.itemNoun);
    const auto picked = static_cast<long long>(selectedIDs_.size());
    const auto count = static_cast<long long>(strip_.clips.size());
    auto numbered = [](const std::string& format, long long n) {
        return QString::fromStdString(formatWithNumber(format, n));
    };
    // Outside select mode the title gives the number of items; inside, it gives the number picked,
    // with separate texts for none and one.
    if (!isSelecting_) {
        titleLabel_->setText(
            numbered(photos ? localized("batch.grid.title_photos") : localized("batch.grid.title_clips"), count));
        selectButton_->setText(QString::fromStdString(localized("projects.menu.select")));
    } else {
        if (picked == 0)
            titleLabel_->setText(QString::fromStdString(photos ? localized("batch.grid.select_photos")
                                                               : localized("batch.grid.select_clips")));
        else if (picked == 1)
            titleLabel_->setText(QString::fromStdString(photos ? localized("batch.grid.selected_photo")
                                                               : localized("batch.grid.selected_clip")));
        else
            titleLabel_->setText(numbered(
                photos ? localized("batch.grid.selected_photos") : localized("batch.grid.selected_clips"), picked));
        selectButton_->setText(QString::fromStdString(localized("batch.export.done")));
        // With every item picked the button offers to clear the selection, matching what
        // selectAllTapped() does then.
        const bool all = picked == count;
        selectAllButton_->setText(QString::fromStdString(
            all ? (photos ? localized("batch.grid.none_photos") : localized("batch.grid.none_clips"))
                : (photos ? localized("batch.grid.all_photos") : localized("batch.grid.all_clips"))));
    }
    // These two share the left end of the header, so exactly one of them is shown.
    closeButton_->setHidden(isSelecting_);
    selectAllButton_->setHidden(!isSelecting_);
    const auto pickedClips = pickedIDs();
    const bool someFollow = std::ranges::any_of(strip_.clips, [&](const BatchStripClip& clip) {
        return selectedIDs_.contains(clip.id) && clip.followsLook;
    });
    // Has to agree with ownLookCommand(): as long as one picked clip follows the look, a press
    // gives followers their own. Two picked clips that both keep their own switch the title to
    // following.
    const std::string ownLookTitle = pickedClips.empty() || someFollow ? localized("batch.grid.own_look")
                                                                       : localized("batch.grid.follow_look");
    actionBar_->update(!pickedClips.empty(), strip_.canPasteGrade, strip_.syncLook, ownLookTitle);
    // The new texts have other widths, so the buttons and the title's margins are worked out
    // again.
    layoutHeader();
}

// MARK: Layout

void BatchGridViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void BatchGridViewController::layoutSubviews() {
    const int w = width();
    const int h = height();
    headerView_->setGeometry(0, 0, w, kHeaderHeight);
    layoutHeader();
    // Progress 0 puts the bar just below the bottom edge, 1 puts it 58 higher, fully in view, and
    // 0.5 shows its upper 29.
    const int barY = h - int(std::lround(kBarHeight * barProgress_));
    actionBar_->setGeometry(0, barY, w, kBarHeight);
    const int offset = int(std::lround(collectionOffset_));
    // The collection keeps its full height behind the bar; the larger bottom inset in
    // layoutCells() lets the last row scroll clear of it.
    collectionView_->setGeometry(0, kHeaderHeight + offset, w, std::max(0, h - kHeaderHeight));
    // A running dissolve moves along with the collection, so old and new pictures stay aligned.
    if (dissolve_) dissolve_->setGeometry(collectionView_->geometry());
    layoutCells();
}

void BatchGridViewController::layoutHeader() {
    const int w = headerView_->width();
    constexpr int y = 8;
    closeButton_->setGeometry(8, y, 40, 40);
    selectAllButton_->setGeometry(16, y, selectAllButton_->sizeHint().width(), 40);
    const int selectWidth = std::max(selectButton_->sizeHint().width(), 44);
    selectButton_->setGeometry(w - 16 - selectWidth, y, selectWidth, 40);
    // The title keeps the same margin on both sides, so it stays centred.
    const int side = std::max(w - selectButton_->x(), 56) + 4;
    // At a width of 400 with a 60 wide select button, the button starts at 324, each side gets 76
    // + 4 = 80, and the title has 240.
    titleLabel_->setGeometry(side, y, std::max(w - 2 * side, 0), 40);
    headerRule_->setGeometry(0, headerView_->height() - 1, w, 1);
}

void BatchGridViewController::layoutCells() {
    // In select mode the inset grows by 58, the height of the bar.
    const int bottomInset = isSelecting_ ? 82 : 24;
    const std::size_t count = strip_.clips.size();
    const int full = collectionView_->width();
    // Leave room for the scroll bar only when the content needs one, so the
    // width never depends on itself.
    BatchGridGeometry geometry{double(full)};
    const int viewport = collectionView_->height();
    // Measured at full width first. Giving up the scroll bar's width can cost a column: 720 fits
    // four, 714 fits three.
    if (geometry.contentHeight(count) + bottomInset > viewport)
        geometry.width = std::max(0, full - collectionView_->verticalScrollBar()->sizeHint().width());
    canvas_->resize(int(geometry.width), int(std::ceil(geometry.contentHeight(count))) + bottomInset);
    for (std::size_t i = 0; i < count; ++i) {
        BatchGridCell* found = cell(strip_.clips[i].id);
        if (!found) continue;
        const auto frame = geometry.frame(i);
        // Both edges are rounded and the width is their difference, so rounding errors do not add
        // up along a row. At 400 wide the cells span 0 to 133, 134 to 266 and 267 to 400, keeping
        // gaps of 1.
        const int left = int(std::lround(frame.x));
        const int right = int(std::lround(frame.x + frame.width));
        // Row positions and heights are whole numbers already, so these casts lose nothing.
        found->setGeometry(left, int(frame.y), right - left, int(frame.height));
    }
}

void BatchGridViewController::animateLayout() {
    using namespace std::chrono_literals;
    // Starts from the current progress, so switching modes in the middle of a slide turns the bar
    // round where it is.
    barSlide_->start(barProgress_, isSelecting_ ? 1.0 : 0.0, 300ms, AnimationCurve::easeOut, [this](double v) {
        barProgress_ = v;
        layoutSubviews();
    });
}

void BatchGridViewController::scrolled() {
    // Small offsets up to 2 still count as the top.
    const bool isScrolled = collectionView_->verticalScrollBar()->value() > 2;
    // The value changes with each scroll step; without this check the fade would restart every
    // time and lag behind.
    if (isScrolled == ruleShowing_) return;
    ruleShowing_ = isScrolled;
    using namespace std::chrono_literals;
    ruleFade_->start(headerRule_->alpha(), isScrolled ? 1.0 : 0.0, 200ms, AnimationCurve::easeInOut,
                     [rule = headerRule_](double v) { rule->setAlpha(v); });
}

bool BatchGridViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // The grid is not in a layout of its host, so it copies the host's new size here.
        if (watched == presenting_.data()) setGeometry(presenting_->rect());
        else if (watched == collectionView_->viewport()) layoutCells();
    }
    // The event is only observed: passing it to the base class lets the watched widget handle it
    // as usual.
    return QWidget::eventFilter(watched, event);
}

void BatchGridViewController::keyPressEvent(QKeyEvent* event) {
    // The desktop's way back: Escape leaves select mode, then closes the grid.
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    // selectTapped() is a toggle, so calling it while selecting leaves the mode and drops the
    // selection.
    if (isSelecting_) selectTapped();
    else closeTapped();
}

// MARK: Appearance

void BatchGridViewController::paintEvent(QPaintEvent*) {
    // At alpha 0 nothing is covered and the host shows through, which is why the widget is not
    // marked as painting opaquely.
    QColor backdrop(Qt::black);
    backdrop.setAlphaF(float(backdropAlpha_));
    QPainter(this).fillRect(rect(), backdrop);
}

void BatchGridViewController::setBackdropAlpha(double alpha) {
    backdropAlpha_ = std::clamp(alpha, 0.0, 1.0);
    update();
}

void BatchGridViewController::setContentAlpha(double alpha) {
    contentAlpha_ = std::clamp(alpha, 0.0, 1.0);
    // The backdrop is left out, as it fades separately. An opacity effect covers a whole widget
    // with its children, so one per part is enough.
    for (QWidget* view : {headerView_, static_cast<QWidget*>(collectionView_), static_cast<QWidget*>(actionBar_)}) {
        if (contentAlpha_ >= 1) {
            view->setGraphicsEffect(nullptr); // no offscreen pass once fully shown
            continue;
        }
        // The effect from the previous step is reused; a new one is made at the start of a fade or
        // after full opacity removed it.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(view);
            view->setGraphicsEffect(effect);
        }
        effect->setOpacity(contentAlpha_);
    }
}

void BatchGridViewController::setCollectionOffset(double offset) {
    collectionOffset_ = offset;
    // Moves the collection down by the offset through the normal layout pass, so the header and
    // the bar stay where they are.
    layoutSubviews();
}

// MARK: Presentation

void BatchGridViewController::present(QWidget* host, bool animated) {
    if (!host) return;
    presenting_ = host;
    // Lets a grid that was dismissed before be presented again; otherwise taps and dismiss() would
    // still be refused.
    isBeingDismissed_ = false;
    // setParent() hides the widget, so it needs an explicit show() afterwards, here or in the
    // transition.
    setParent(host);
    host->installEventFilter(this);
    setGeometry(host->rect());
    // Keys go to the grid, not to the editor it covers.
    SheetFocus::hold(this);
    setFocus();
    if (animated) {
        (new BatchGridTransition(true, scheduler_))->animateTransition(this, host, {});
        return;
    }
    show();
    raise();
}

void BatchGridViewController::dismiss(bool animated, std::function<void()> completion) {
    // The first dismissal wins. A later call returns at once and its completion is not run.
    if (isBeingDismissed_) return;
    isBeingDismissed_ = true;
    // A hidden grid has nothing to fade, so it goes straight to the end, where the completion
    // still runs.
    if (!animated || !isVisible()) return finishDismissal(completion);
    (new BatchGridTransition(false, scheduler_))
        ->animateTransition(this, presenting_, [this, completion = std::move(completion)] {
            finishDismissal(completion);
        });
}

void BatchGridViewController::finishDismissal(const std::function<void()>& completion) {
    hide();
    // Remembered before the pointer is cleared, since it decides at the end who disposes of the
    // grid.
    const bool wasPresented = presenting_ != nullptr;
    if (presenting_) presenting_->removeEventFilter(this);
    presenting_ = nullptr;
    // Runs before the deletion is scheduled, so the completion can still use the grid's members,
    // as the select and export callbacks do.
    if (completion) completion();
    // A presented grid belongs to its host until it goes; one never presented
    // stays its creator's.
    if (wasPresented) deleteLater();
}

} // namespace tw
