/*
 * Builds the photo editor's widgets, lays them out and turns their callbacks into store actions.
 * The constructor fills in missing options, creates the views, then wires the overlays and buttons
 * to them. A layout pass describes the window as an EditorWindow, gets an EditorLayout of edge
 * offsets from it, and placeViews() turns those into frames. Batch strip changes feed the same
 * path through stripHeight_, which has to be updated before the layout is computed again.
 */
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlaySync.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/OriginalImageView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/HistoryControlsView.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcher.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/BatchExportMenu.h"
#include "UI/KitColors.h"
#include "UI/SizeGuardedImageView.h"
#include "UI/SystemSymbols.h"

#include <QMenu>
#include <QMouseEvent>
#include <QRunnable>
#include <QThreadPool>
#include <QToolButton>

#include <algorithm>

namespace tw {

namespace ia = image_action;

namespace {

// Twice the 20 pixel corner radius in the button's style sheet, so the ends are half circles.
constexpr int kSavePresetHeight = 40;
constexpr double kHorizontalRegularWidth = 680;
constexpr double kVerticalRegularHeight = 600;

// Used when the options bring no runner. Jobs run on a pool thread, so anything that touches a
// widget must be posted back to the GUI thread.
ImageFilterViewController::Background liveBackground() {
    return [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
}

// Maps each strip request to its reducer action. The last branch takes whatever the others don't
// name, so a new request type needs its own branch or it would be sent as batchAddClipsTapped.
ImageReducer::Action batchAction(BatchEditorSwitcher::Request request) {
    namespace rq = batch_switcher_request;
    return std::visit(
        [](auto&& r) -> ImageReducer::Action {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, rq::switchClip>) return ia::batchClipTapped{r.value};
            else if constexpr (std::is_same_v<R, rq::exportSelected>) return ia::batchExportSelectedTapped{r.value};
            else if constexpr (std::is_same_v<R, rq::clipAction>) return ia::batchClipMenu{r.action, r.clipIDs};
            else if constexpr (std::is_same_v<R, rq::sync>) return ia::batchSyncTapped{};
            else return ia::batchAddClipsTapped{};
        },
        std::move(request));
}

} // namespace

ImageFilterViewController::ImageFilterViewController(ImageStore store, QWidget* parent)
    : ImageFilterViewController(std::move(store), parent, Options{}) {}

// panelStore_ is scoped from the member store_, not from the moved-from parameter, so store_ must
// stay declared before it.
ImageFilterViewController::ImageFilterViewController(ImageStore store, QWidget* parent, Options options)
    : QWidget(parent), store_(std::move(store)),
      panelStore_(store_.scope(ImageReducerState::panelStateKey, ChildPath(&ia::panel::action))),
      options_(std::move(options)), hapticsClient_(dependency<HapticsClientKey>()) {
    // Filled in before setupViews(), which hands the runner and the scheduler to the views it
    // creates.
    if (!options_.background) options_.background = liveBackground();
    if (!options_.scheduler) options_.scheduler = MainScheduler::shared();
    setupViews();
    setupOverlays();
    setupNavigationButtons();
    updateSavePresetButtonState();
}

ImageFilterViewController::~ImageFilterViewController() {
    // The observation handles go first, while the members their callbacks could reach still exist.
    // The child widgets are deleted later, by QWidget's destructor.
    cancellables_.clear();
    toolbarObservation_ = {};
    if (filteredImageView_) filteredImageView_->applyImage(std::nullopt);
}

QWidget* ImageFilterViewController::imageContainerView() const { return scrollView_->contentView(); }

// Wraps a panel action in the photo editor's own action, so it goes through the main store.
void ImageFilterViewController::sendPanel(PanelReducer::Action action) const {
    send(ia::panel{std::move(action)});
}

// --- Building the view -------------------------------------------------------

void ImageFilterViewController::setupViews() {
    // A child widget paints its palette's window colour only with this switched on; without it the
    // black would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    scrollView_ = new EditorScrollView(this);
    scrollView_->minimumZoomScale = minZoomScale;
    scrollView_->maximumZoomScale = maxZoomScale;
    scrollView_->onZoom = [this] {
        // Insets first: they can move the content, and the overlays are placed from where the
        // content ends up.
        centreContentInsets();
        updateOverlays();
    };
    scrollView_->onScroll = [this] { updateOverlays(); };
    scrollView_->onDoubleTap = [this](QPointF at) { handleDoubleTap(at); };
    filteredImageView_ = new SizeGuardedImageView(imageContainerView());
    filteredImageView_->setAccessibleName(QString::fromStdString(localized("edit.preview")));
    originalImageView_ = new OriginalImageView(imageContainerView(), options_.background);
    // The pictures take no presses: a hold shows the original and hides the
    // graded picture, and Qt would drop the release of a press whose widget
    // went away, leaving the original on screen after the button is let go.
    filteredImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    originalImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Presses pass through the pictures to the container, so this view watches the container and
    // the scroll view to see them.
    imageContainerView()->installEventFilter(this);
    scrollView_->installEventFilter(this);

    // Qt stacks later children above earlier ones. Made after the scroll view and before the
    // controls and the panel, the overlays cover the picture without taking the clicks meant for
    // those controls.
    maskOverlayView_ = new MaskOverlayView(this, options_.scheduler);
    blurCenterOverlayView_ = new BlurCenterOverlayView(this);
    cropOverlayView_ = new CropOverlayView(this);
    // Hidden until updateOverlays() finds them active.
    blurCenterOverlayView_->hide();
    cropOverlayView_->hide();

    historyControlsView_ = new HistoryControlsView(panelStore_, this, options_.traits);
    savePresetButtonBackground_ = new QWidget(this);
    savePresetButtonBackground_->setObjectName("savePresetButtonBackground");
    savePresetButtonBackground_->setStyleSheet(
        QString("#savePresetButtonBackground { background: %1; border-radius: 20px; }")
            .arg(assetColor(AssetColor::background).name()));
    savePresetButton_ = new QToolButton(savePresetButtonBackground_);
    savePresetButton_->setAutoRaise(true);
    savePresetButton_->setIcon(assetPixmap("BookmarkAdd", QSize(24, 24), Qt::white));
    savePresetButton_->setIconSize(QSize(24, 24));
    savePresetButton_->setAccessibleName(QString::fromStdString(localized("preset.save_title")));
    connect(savePresetButton_, &QToolButton::clicked, this, [this] { savePresetButtonTapped(); });

    setupBatchSwitcher();

    PanelViewController::Options panelOptions = options_.panel;
    // The screen's own traits and bar edge replace those in the panel options, so the two can't
    // disagree.
    panelOptions.traits = options_.traits;
    panelOptions.verticalBarEdge = options_.verticalBarEdge;
    panelViewController_ = new PanelViewController(panelStore_, this, std::move(panelOptions));
    panelViewController_->updateSavePresetButtonState = [self = QPointer(this)] {
        if (self) self->updateSavePresetButtonState();
    };
    // Needs originalImageView_, so it comes after the views are made.
    showOriginalPhoto();
}

// Connects overlay drags to panel actions. The overlays don't change the state directly; the new
// values come back to them through updateOverlays(). Must run after setupViews(), which creates
// them.
void ImageFilterViewController::setupOverlays() {
    const QPointer<ImageFilterViewController> self(this);
    cropOverlayView_->onRectChanged = [self](Rect2D rect) {
        if (self) self->sendPanel(PanelActions::cropRectChanged{rect});
    };
    cropOverlayView_->onEditingChanged = [self](bool editing) {
        if (self) self->sendPanel(PanelActions::cropRectEditingChanged{editing});
    };
    blurCenterOverlayView_->onCenterChanged = [self](Point2D centre) {
        if (self) self->sendPanel(PanelActions::setBlurCenter{centre.x, centre.y});
    };
    blurCenterOverlayView_->onEditingChanged = [self](bool editing) {
        // A drag of the blur centre reports itself as a slider edit. updateBlurOverlay() also
        // sends the closing false through here when the effect goes away in mid-drag.
        if (self) self->sendPanel(PanelActions::sliderFilterIntensityChanged{editing});
    };
    connectMaskOverlay(*maskOverlayView_, [self](PanelReducerAction action) {
        if (self) self->sendPanel(std::move(action));
    });
}

void ImageFilterViewController::setupNavigationButtons() {
    // With the newer controls the host's navigation bar carries back and export.
    if (options_.traits.glassControls) return;
    backButton_ = new QToolButton(this);
    backButton_->setAutoRaise(true);
    backButton_->setIcon(assetPixmap("Chevron left", QSize(24, 24), Qt::white));
    connect(backButton_, &QToolButton::clicked, this, [this] { backButtonTapped(); });
    saveButton_ = new QToolButton(this);
    saveButton_->setObjectName("saveButton");
    saveButton_->setIcon(systemSymbolPixmap("square.and.arrow.up", QSize(16, 16), Qt::white));
    saveButton_->setAccessibleName(QString::fromStdString(localized("export.options.button.export")));
    saveButton_->setStyleSheet(QString("#saveButton { background: %1; border-radius: 20px; border: none; }")
                                   .arg(assetColor(AssetColor::background).name()));
    connect(saveButton_, &QToolButton::clicked, this, [this] {
        // With a batch menu the button opens the menu instead.
        if (!saveMenu_) saveButtonTapped();
    });
}

// --- Layout rules ------------------------------------------------------------

EditorWindow ImageFilterViewController::editorWindow() const {
    EditorWindow w;
    w.viewSize = {double(width()), double(height())};
    w.safeArea = options_.safeArea;
    // The desktop has no size classes: a tablet-like window is regular along
    // a side that is long enough for the tablet's regular layouts.
    w.horizontalRegular = options_.traits.isTablet && width() >= kHorizontalRegularWidth;
    // Both limits are inclusive. A tablet window of 700 by 500 is regular across but not down.
    w.verticalRegular = options_.traits.isTablet && height() >= kVerticalRegularHeight;
    // 0 without tablet traits, 1 when both sides are regular, 2 for any other tablet window; 700
    // by 500 gives 2.
    w.windowClass = !options_.traits.isTablet ? 0 : (w.horizontalRegular && w.verticalRegular ? 1 : 2);
    w.verticalBarEdge = options_.verticalBarEdge;
    w.stripHeight = stripHeight();
    w.imageSize = {double(state().image().pixelWidth()), double(state().image().pixelHeight())};
    return w;
}

bool ImageFilterViewController::isRegularLayout() const { return editor_layout::isRegularLayout(editorWindow()); }
EdgeInsets ImageFilterViewController::sideInsets() const { return editor_layout::sideInsets(editorWindow()); }
EditorLayout ImageFilterViewController::makeEditorLayout() const {
    return editor_layout::makeEditorLayout(editorWindow());
}

// Also passed to the crop zoom as the room to leave at the top.
double ImageFilterViewController::topInset() const { return options_.safeArea.top + 30; }

double ImageFilterViewController::stripHeight() const {
    // The first value depends only on whether a strip exists. Active tools and window height count
    // from the first updateStripHeight() on.
    if (!stripHeight_) stripHeight_ = state().batchStrip() ? editor_layout::kStripHeight : 0.0;
    return *stripHeight_;
}

// Stores and counts a layout only when it differs from the last one. Callers that changed the
// window or strip size still call placeViews() themselves, since an equal layout can need new
// frames.
void ImageFilterViewController::applyEditorLayout() {
    const EditorLayout layout = makeEditorLayout();
    if (lastAppliedLayout_ && *lastAppliedLayout_ == layout) return;
    lastAppliedLayout_ = layout;
    ++appliedLayoutCount_;
    savePresetOnBand_ = layout.isSplit;
    placeViews();
}

void ImageFilterViewController::viewDidLayoutSubviews() {
    // A direct pass also settles a queued request, which finds the flag cleared and does nothing.
    layoutPosted_ = false;
    // Resets zoom, insets and offset once, in the first pass where the scroll view has a size.
    // Later passes must not undo the user's zoom.
    if (!didSetInitialZoom_ && scrollView_->width() > 0 && scrollView_->height() > 0) {
        didSetInitialZoom_ = true;
        scrollView_->setZoomScale(1);
        scrollView_->setContentInset({});
        scrollView_->setContentOffset({0, 0});
    }
    const EditorWindow window = editorWindow();
    const EdgeInsets bar = editor_layout::windowBarInsets(window);
    if (!lastAppliedSideInsets_ || *lastAppliedSideInsets_ != bar) {
        lastAppliedSideInsets_ = bar;
        const EdgeInsets side = editor_layout::sideInsets(window);
        // Trailing offsets count from the right edge, so they are negative. With a right bar inset
        // of 20 and side insets of 0 left and 20 right, save preset gets -56 and history -36.
        savePresetTrailingOffset_ = -16 - bar.right + side.left - side.right;
        historyTrailingOffset_ = -16 - bar.right;
    }
    const bool inToolbar = options_.verticalBarEdge;
    // The stored value starts empty, so the first pass always updates the buttons.
    if (!lastShowsSavePresetInToolbar_ || *lastShowsSavePresetInToolbar_ != inToolbar) {
        lastShowsSavePresetInToolbar_ = inToolbar;
        updateSavePresetButtonState();
    }
    applyEditorLayout();
    // The layout holds offsets from the edges, so a resize can move every frame while the layout
    // itself stays equal.
    placeViews();
    // The crop zoom is computed from the scroll view's size, so it is redone after placeViews()
    // has set the new one. Outside crop zoom the user's scale stays.
    if (scrollView_->size() != lastScrollViewSize_) {
        lastScrollViewSize_ = scrollView_->size();
        if (isCropZoomed_) applyCropZoom(false);
    }
    // These two come last because they read the layout and the frames set above.
    clipMaskOverlayToImageArea();
    updateOverlays();
}

// Requests made before the event loop returns share one pass, and the queued call does nothing if
// the view has gone.
void ImageFilterViewController::setNeedsLayout() {
    if (layoutPosted_) return;
    layoutPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [self = QPointer(this)] {
            if (self && self->layoutPosted_) self->viewDidLayoutSubviews();
        },
        Qt::QueuedConnection);
}

void ImageFilterViewController::resizeEvent(QResizeEvent*) { viewDidLayoutSubviews(); }

// Where every view goes for the applied layout; auto layout's part on the desktop.
// The pictures fill the zoomable content at every zoom, so the crop frame,
// drawn over the content's fitted rectangle, lies exactly on the picture.
void ImageFilterViewController::fitImageViewsToContainer() {
    filteredImageView_->setGeometry(imageContainerView()->rect());
    filteredImageView_->setBounds(QSizeF(imageContainerView()->size()));
    originalImageView_->setGeometry(imageContainerView()->rect());
}

void ImageFilterViewController::placeViews() {
    // Before the first layout pass there is nothing to place from; changes made until then are
    // picked up by that pass.
    if (!lastAppliedLayout_) return;
    const EditorLayout& l = *lastAppliedLayout_;
    const double w = width();
    const double h = height();
    const double strip = stripHeight();
    // Bottom and trailing values are added to the height and width. With a height of 800, a bottom
    // offset of 0 and a panel height of 300, the panel starts at 500.
    const QRectF panelFrame(l.panelLeading, h + l.panelBottom - l.panelHeight,
                            w + l.panelTrailing - l.panelLeading, l.panelHeight);
    panelViewController_->setGeometry(panelFrame.toRect());
    // The strip sits directly on the panel and shares its width: 80 high over a panel top of 500,
    // it starts at 420.
    const QRectF reel(panelFrame.left(), panelFrame.top() - strip, panelFrame.width(), strip);
    reelView_->setGeometry(reel.toRect());
    reelView_->setVisible(strip > 0.5);
    const QRectF scroll(l.imageLeading, l.imageTop, w + l.imageTrailing - l.imageLeading,
                        h + l.imageBottom - l.imageTop);
    scrollView_->setGeometry(scroll.toRect());
    fitImageViewsToContainer();
    // Overlays span the whole view, so their coordinates equal this view's and mediaRect() needs
    // no further mapping.
    for (QWidget* overlay : {static_cast<QWidget*>(maskOverlayView_), static_cast<QWidget*>(blurCenterOverlayView_),
                             static_cast<QWidget*>(cropOverlayView_)})
        overlay->setGeometry(rect());

    // At least 44 wide, even if the button asks for less.
    const double buttonWidth = std::max(savePresetButton_->sizeHint().width(), 20 + 24);
    const double bandCentre = h + l.bandBottom - editor_layout::kBandHeight / 2;
    // In the split layout the controls centre on the band, otherwise 36 above the strip's top: 420
    // gives a centre of 384 and a button from 364 to 404.
    const double centreY = savePresetOnBand_ ? bandCentre : reel.top() - 36;
    const QRectF savePreset(w + savePresetTrailingOffset_ - buttonWidth, centreY - kSavePresetHeight / 2.0,
                            buttonWidth, kSavePresetHeight);
    savePresetButtonBackground_->setGeometry(savePreset.toRect());
    savePresetButton_->setGeometry(savePresetButtonBackground_->rect());
    const QSize history = historyControlsView_->sizeHint();
    // Beside a visible save-preset button, history ends 8 pixels to its left; alone, it takes the
    // edge. With a width of 1000, both offsets at -16 and a 44 wide button, that is 932 or 984.
    const double historyRight = historyBesideSavePreset_ ? savePreset.left() - 8 : w + historyTrailingOffset_;
    historyControlsView_->setGeometry(
        QRectF(historyRight - history.width(), centreY - history.height() / 2.0, history.width(), history.height())
            .toRect());
    if (backButton_) {
        backButton_->setGeometry(QRectF(16, options_.safeArea.top + 8, 44, 44).toRect());
        // The extra 2 pixels centre this 40 pixel button on the 44 pixel back button. The two are
        // created together, so one check covers both.
        saveButton_->setGeometry(QRectF(w - 16 - 40, options_.safeArea.top + 8 + 2, 40, 40).toRect());
    }
}

// The pictures cover the zoomed container, so a zoom magnifies them.
// --- Save preset and history -------------------------------------------------

bool ImageFilterViewController::showsSavePreset() const {
    // Needs edits to save, and no side bar, which carries this control itself.
    return panel().hasEdits() && !options_.verticalBarEdge;
}

void ImageFilterViewController::updateSavePresetButtonState() {
    const bool shows = showsSavePreset();
    savePresetButtonBackground_->setVisible(shows);
    savePresetButton_->setVisible(shows);
    historyControlsView_->setShownInSideBar(options_.verticalBarEdge);
    updateHistoryControlsPlacement(shows);
}

void ImageFilterViewController::updateHistoryControlsPlacement(bool showsSavePreset) {
    if (historyBesideSavePreset_ == showsSavePreset) return;
    // Kept even when placeViews() can't act yet, so the first layout pass puts history in the
    // right place.
    historyBesideSavePreset_ = showsSavePreset;
    placeViews();
}

// --- Batch strip -------------------------------------------------------------

void ImageFilterViewController::setupBatchSwitcher() {
    const QPointer<ImageFilterViewController> self(this);
    BatchEditorSwitcher::Options options;
    options.scheduler = options_.scheduler;
    options.background = options_.background;
    // The switcher reads the strip and sends requests through these closures and holds no store of
    // its own here. Once the screen has gone they return nothing and send nothing.
    batchSwitcher_ = std::make_unique<BatchEditorSwitcher>(
        this, [self]() -> std::optional<BatchStripState> { return self ? self->state().batchStrip() : std::nullopt; },
        [self](BatchEditorSwitcher::Request request) {
            if (self) self->send(batchAction(std::move(request)));
        },
        std::move(options));
    batchSwitcher_->currentProject = [self]() -> std::optional<ProjectData> {
        if (!self) return std::nullopt;
        return self->panel().makeUpdatedProject(false);
    };
    // Borrowed from the switcher, so the pointer is good only as long as batchSwitcher_ lives.
    reelView_ = batchSwitcher_->reel();
    reelView_->setObjectName("batchReel");
}

void ImageFilterViewController::refreshBatchStrip(const std::optional<BatchStripState>& strip, bool isCropping,
                                                  bool hasActiveMask) {
    batchSwitcher_->reel()->update(strip, true);
    updateSaveButtonMenu(strip);
    const bool busy = isCropping || hasActiveMask;
    updateStripHeight(strip, busy);
    batchSwitcher_->reel()->setContentAlphaForTools(busy ? 0 : 1, true);
    // A strip faded to zero would still take clicks, so they are let through while a crop or mask
    // is active.
    reelView_->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
}

void ImageFilterViewController::updateStripHeight(const std::optional<BatchStripState>& strip, bool busy) {
    const double target = editor_layout::stripHeightTarget(strip.has_value(), busy, height());
    if (target == stripHeight()) return;
    // Set before the layout is computed, because editorWindow() reads it back through
    // stripHeight().
    stripHeight_ = target;
    applyEditorLayout();
    // placeViews() also uses the strip height directly, so the frames are refreshed even if the
    // layout came out equal.
    placeViews();
}

void ImageFilterViewController::updateSaveButtonMenu(const std::optional<BatchStripState>& strip) {
    if (!saveButton_) return;
    // With one clip or none there is nothing to choose between, so the button goes back to a plain
    // click. The null saveMenu_ is what lets its click handler act again.
    if (!strip || strip->clips.size() <= 1) {
        saveButton_->setMenu(nullptr);
        saveButton_->setPopupMode(QToolButton::DelayedPopup);
        delete saveMenu_;
        saveMenu_ = nullptr;
        return;
    }
    const QPointer<ImageFilterViewController> self(this);
    BatchExportMenu menu{.count = static_cast<std::int64_t>(strip->clips.size()),
                         .itemNoun = "photo",
                         .exportAll = [self] {
                             if (self) self->send(ia::saveButtonTapped{});
                         },
                         .exportThis = [self] {
                             if (self) self->send(ia::exportThisClip{});
                         }};
    // The menu is rebuilt on each refresh, so that it is made from the current clip count.
    delete saveMenu_;
    saveMenu_ = new QMenu(this);
    saveMenu_->addAction(QIcon(systemSymbolPixmap("square.stack", QSize(16, 16), Qt::white)),
                         QString::fromStdString(menu.exportAllTitle()), this, menu.exportAll);
    saveMenu_->addAction(QIcon(systemSymbolPixmap("square", QSize(16, 16), Qt::white)),
                         QString::fromStdString(menu.exportThisTitle()), this, menu.exportThis);
    saveButton_->setMenu(saveMenu_);
    // Opens the menu on press, without the delay of the default mode.
    saveButton_->setPopupMode(QToolButton::InstantPopup);
}

} // namespace tw
