/*
 * Builds the sheet's widgets once and afterwards only refreshes them from the store: a render
 * fills the header, shows either the options or the progress section, and then places the card.
 * User input travels the other way, as actions sent to the store by the sections, the alert and
 * the closing path. The card's vertical position has one source, presentedOffset_, which both the
 * slide animation and the header drag write and placeCard() reads. Closing first animates the card
 * out and only then tells the store.
 */
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportView.h"

#include "UI/ObserveOnEventLoop.h"

#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportFooter.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportItemList.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportOptionsSection.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportProgressSection.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportScreenTexts.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/IconButton.h"
#include "UI/KitColors.h"
#include "UI/SheetCardParts.h"
#include "UI/Tween.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tw {

namespace {

namespace act = batch_export_action;
namespace texts = batch_export_screen;
using namespace batch_export_widgets;
using Phase = BatchExportState::Phase;

// Margins and spacing are set explicitly because a Qt layout otherwise takes them from the style,
// which would add height and width that the fixed paddings here do not expect.
QVBoxLayout* column(QWidget* owner, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

// Fills each service on its own, so a caller can replace just one, such as the alert, and keep the
// desktop's version of the other.
void fillMissing(BatchExportViewServices& services, QWidget* owner) {
    BatchExportViewServices desktop = BatchExportViewServices::desktop(owner);
    if (!services.presentAlert) services.presentAlert = std::move(desktop.presentAlert);
    if (!services.openSettings) services.openSettings = std::move(desktop.openSettings);
}

} // namespace

BatchExportView::BatchExportView(BatchExportStore store, QWidget* parent, BatchExportViewServices services,
                                 std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), store_(std::move(store)), services_(std::move(services)), scheduler_(std::move(scheduler)) {
    // The order matters: the services and the tween are ready before anything can use them, and
    // observation starts last because render() touches widgets that build() creates.
    fillMissing(services_, this);
    slide_ = new Tween(this, scheduler_);
    build();
    observeForeground();
    observe();
}

void BatchExportView::build() {
    card_ = new SheetCardSurface(this);
    QVBoxLayout* stack = column(card_, QMargins(20, 0, 20, 0));
    stack->addWidget(buildHeader());
    stack->addWidget(buildOptions());
    progress_ = new BatchExportProgressSection([this](BatchExportAction a) { send(std::move(a)); },
                                               [this] { dismiss(); }, card_);
    stack->addWidget(progress_);
    stack->addStretch(1);
    // Installed after the header, options and progress exist, since the filter leads to
    // placeCard(), which measures all three.
    card_->installEventFilter(this);
}

QWidget* BatchExportView::buildHeader() {
    header_ = new QWidget(card_);
    QVBoxLayout* stack = column(header_, QMargins(0, 0, 0, 18));
    stack->addWidget(new SheetGrabHandle(header_));
    auto* titleRow = new QGridLayout();
    titleRow->setContentsMargins(0, 0, 0, 0);
    title_ = shrinkingLabel({}, "ClashDisplay-SemiBold", 22, Qt::white, header_);
    title_->setAlignment(Qt::AlignCenter);
    // The title shares its grid cell with the close button. Equal margins of 44, the button's
    // width, keep the text centred and clear of the button, whether or not the button is visible.
    title_->setContentsMargins(44, 0, 44, 0);
    title_->setFixedHeight(40);
    titleRow->addWidget(title_, 0, 0);
    closeButton_ = new IconButton(assetPixmap("Close", QSize(16, 16), QColor(Qt::white)), QSize(44, 44), std::nullopt,
                                  {}, header_);
    closeButton_->setAccessibleName(qText(localized("batch.export.close")));
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { dismiss(); });
    titleRow->addWidget(closeButton_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    stack->addLayout(titleRow);
    stack->addSpacing(3);
    subtitle_ = shrinkingLabel({}, "ClashDisplay-Regular", 12, white(0.45), header_);
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setContentsMargins(44, 0, 44, 0);
    stack->addWidget(subtitle_);
    header_->installEventFilter(this);
    return header_;
}

QWidget* BatchExportView::buildOptions() {
    optionsScroll_ = new QScrollArea(card_);
    optionsContent_ = new QWidget(optionsScroll_);
    QVBoxLayout* stack = column(optionsContent_);
    const BatchExportSend sender = [this](BatchExportAction a) { send(std::move(a)); };
    itemList_ = new BatchExportItemList(sender, optionsContent_);
    stack->addWidget(itemList_);
    stack->addSpacing(20);
    options_ = new BatchExportOptionsSection(sender, optionsContent_);
    stack->addWidget(options_);
    footer_ = new BatchExportFooter(sender, optionsContent_);
    stack->addWidget(footer_);
    setScrolledContent(optionsScroll_, optionsContent_);
    return optionsScroll_;
}

void BatchExportView::observeForeground() {
    // The desktop's counterpart of coming back to the app: one of its windows
    // becomes active again, and the free space may have changed meanwhile.
    QPointer<BatchExportView> self(this);
    foreground_ = NotificationCenter::defaultCenter().addObserver(
        std::string(applicationDidBecomeActiveNotification), [self] {
            // Queued, so the action is sent from the view's event loop and not from inside the
            // delivery of the notification.
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self) self->send(BatchExportAction{act::refreshDiskSpace{}});
                },
                Qt::QueuedConnection);
        });
}

// ---- observation ----

void BatchExportView::observe() {
    // The first callback redraws; the second calls observe() again, which replaces the
    // subscription with a new one.
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { observe(); });
}

void BatchExportView::render() {
    const BatchExportState& state = store_.state();
    const Phase phase = state.phase();
    title_->setText(qText(texts::title(state)));
    subtitle_->setText(qText(state.batchName));
    // The close button is hidden in the phases not named here, which is what keeps it from closing
    // the sheet then, as dismiss() does not check the phase.
    closeButton_->setVisible(phase == Phase::options || phase == Phase::stopped || phase == Phase::finished);
    const bool options = phase == Phase::options;
    // Visibility is settled before placeCard() runs, because that method picks the body to measure
    // by it. Only the visible side is rendered; the other keeps its old content until its phase
    // comes.
    optionsScroll_->setVisible(options);
    progress_->setVisible(!options);
    if (options) {
        itemList_->render(state);
        options_->render(state);
        footer_->render(state);
    } else {
        progress_->render(state);
    }
    renderAlert(state);
    placeCard();
}

// alertShown_ makes one request yield one dialog: several renders with the flag set queue a single
// presentAlert(), and a render with the flag cleared arms it again.
void BatchExportView::renderAlert(const BatchExportState& state) {
    if (!state.showsLibraryAccessAlert()) {
        alertShown_ = false;
        return;
    }
    if (alertShown_) return;
    alertShown_ = true;
    // Presented after the render that found it: the dialog runs its own loop.
    QMetaObject::invokeMethod(this, [this] { presentAlert(); }, Qt::QueuedConnection);
}

void BatchExportView::presentAlert() {
    // The call was queued, so the state may have withdrawn the request before it runs.
    if (!store_.state().showsLibraryAccessAlert()) return;
    const BatchExportViewServices::Alert alert{localized("batch.export.library_alert_title"),
                                               localized("batch.export.library_alert_message"),
                                               localized("batch.export.open_settings"),
                                               localized("paywall.button.cancel")};
    QPointer<BatchExportView> self(this);
    // A copy: the sheet may be closed while the alert runs its own loop.
    const auto present = services_.presentAlert;
    const auto choice = present(alert);
    // The view may have been destroyed during the alert's loop, so no member may be touched before
    // this check.
    if (!self) return;
    using Choice = BatchExportViewServices::AlertChoice;
    // A button answers first; closing the alert, by any means, answers again.
    if (choice != Choice::closed) send(BatchExportAction{act::libraryAccessAlertDismissed{}});
    // Choosing the settings sends the dismissal, opens the settings and sends the dismissal again;
    // a plain close reaches only the last send.
    if (choice == Choice::openSettings && services_.openSettings) services_.openSettings();
    send(BatchExportAction{act::libraryAccessAlertDismissed{}});
}

// ---- placement, appearance and dismissal ----

bool BatchExportView::isOptionsPhase() const { return store_.state().phase() == Phase::options; }

// Asks the layout, not the widget's current size, because wrapped text makes the height depend on
// the width and the content may not have been laid out at that width yet.
int BatchExportView::optionsHeight(int width) const {
    QLayout* layout = optionsContent_->layout();
    return layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
}

bool BatchExportView::isOptionsScrolling() const {
    return optionsScroll_->isVisible() && optionsHeight(optionsScroll_->width()) > optionsScroll_->height();
}

// Anchors the card to the bottom edge and limits its height. In a window 700 high, 660 is
// available; with a header of 90 and options of 800 the body is cut to 570 and scrolls, and the
// card starts at y 40. With options of 300 the card is 390 high and starts at 310. The offset is
// added to y, so a larger one moves the card down.
void BatchExportView::placeCard() {
    const int cardWidth = std::min(width(), maximumCardWidth);
    const int available = std::max(0, height() - topMargin);
    const int headerHeight = header_->sizeHint().height();
    int bodyHeight = 0;
    // isVisibleTo() ignores whether the window itself is on screen, so the right body is measured
    // even before the first show. The 40 taken off the width is the card's two side margins of 20.
    if (optionsScroll_->isVisibleTo(card_)) {
        bodyHeight = std::max(0, std::min(optionsHeight(std::max(0, cardWidth - 40)), available - headerHeight));
        optionsScroll_->setFixedHeight(bodyHeight);
    } else {
        bodyHeight = progress_->sizeHint().height();
    }
    const int cardHeight = std::min(available, headerHeight + bodyHeight);
    card_->setGeometry((width() - cardWidth) / 2, height() - cardHeight + static_cast<int>(presentedOffset_), cardWidth,
                       cardHeight);
    update();
}

// Starts from the current offset, so a slide that interrupts another, or follows a drag, continues
// without a jump.
void BatchExportView::slideTo(double offset, int milliseconds) {
    slide_->start(presentedOffset_, offset, std::chrono::milliseconds(milliseconds), AnimationCurve::easeOut,
                  [this](double value) {
                      presentedOffset_ = value;
                      placeCard();
                  });
}

// Follows isShown_, not the card's position, so the shade disappears as soon as dismissal begins,
// while the card is still sliding.
double BatchExportView::backdropOpacity() const {
    if (!isShown_) return 0;
    return store_.state().phase() == Phase::options ? 0.35 : 0.6;
}

void BatchExportView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hiding and showing the widget again neither replays the entrance nor sends onAppear a second
    // time.
    if (appeared_) return;
    appeared_ = true;
    isShown_ = true;
    slideTo(0, entranceMilliseconds);
    send(BatchExportAction{act::onAppear{}});
}

void BatchExportView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

void BatchExportView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor shade = Qt::black;
    shade.setAlphaF(static_cast<float>(backdropOpacity()));
    painter.fillRect(rect(), shade);
}

void BatchExportView::mousePressEvent(QMouseEvent* event) {
    // Presses that the card's children ignore propagate up to this widget, so the position is
    // tested to keep them from closing the sheet.
    if (event->button() != Qt::LeftButton || card_->geometry().contains(event->position().toPoint())) return;
    if (isOptionsPhase()) dismiss();
}

void BatchExportView::dismiss() {
    // One close per sheet: a second one would reach a feature that has already let the sheet go.
    if (dismissing_) return;
    dismissing_ = true;
    isShown_ = false;
    // Keeps the card's controls from sending further actions while it leaves.
    card_->setEnabled(false);
    slideTo(hiddenOffset, dismissDelayMilliseconds);
    update();
    // The wait equals the slide's duration, so the store hears of the close as the card arrives.
    // The lambda carries its own copy of the store and reads nothing from the view.
    scheduler_->schedule(std::chrono::milliseconds(dismissDelayMilliseconds), this,
                         [store = store_] { store.send(BatchExportAction{act::closeTapped{}}); });
}

bool BatchExportView::eventFilter(QObject* watched, QEvent* event) {
    // Once dismissal has begun the drag no longer sees header events; otherwise dragMoved() could
    // stop the slide out halfway.
    if (watched == header_ && !dismissing_ && headerDrag_.filter(event)) return true;
    // No layout manages the card's geometry, so a change in its content's size has to trigger the
    // placement here. The event is passed on, as the card's own layout needs it too.
    if (watched == card_ && event->type() == QEvent::LayoutRequest) placeCard();
    return QWidget::eventFilter(watched, event);
}


void BatchExportView::dragMoved(double offset) {
    // Only the options may be dragged away.
    if (!isOptionsPhase()) return;
    dragOffset_ = offset;
    // A running slide would keep overwriting presentedOffset_ and pull the card away from the
    // pointer.
    slide_->stop();
    presentedOffset_ = dragOffset_;
    placeCard();
}

// Travel of exactly dismissDistance still springs back; only more than that dismisses. The spring
// back runs in every phase, because a phase change in mid-drag makes dragMoved() ignore further
// moves and would leave the card standing at its last offset.
void BatchExportView::dragReleased(double travelled) {
    if (isOptionsPhase() && travelled > dismissDistance) {
        dismiss();
        return;
    }
    dragOffset_ = 0;
    if (presentedOffset_ != 0) slideTo(0, springBackMilliseconds);
}

} // namespace tw
