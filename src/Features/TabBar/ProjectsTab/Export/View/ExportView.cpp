#include "Features/TabBar/ProjectsTab/Export/View/ExportView.h"

#include "UI/ObserveOnEventLoop.h"

#include "Features/TabBar/ProjectsTab/Export/View/ExportPictureView.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportTexts.h"
#include "Features/TabBar/ProjectsTab/Export/View/ExportingLabel.h"
#include "Features/TabBar/ProjectsTab/Export/View/RateUsCard.h"
#include "Features/TabBar/ProjectsTab/Export/View/TagPill.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/BitmapImageConversion.h"
#include "UI/Core/ImageRedraw.h"
#include "UI/KitColors.h"
#include "UI/MainButton.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationCloseButton.h"
#include "UI/ScreenMetrics.h"
#include "UI/Typeface.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tw {

namespace {

namespace act = export_action;
using State = ExportState;

// A button that is only its text.
class TextButton : public QAbstractButton {
public:
    TextButton(const QString& text, QColor color, QWidget* parent) : QAbstractButton(parent), color_(color) {
        setText(text);
        setFont(fontNamed("ClashDisplay-SemiBold", 17));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 24, metrics.height() + 16};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(color_);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor color_;
};

QLabel* label(const QString& text, const char* face, double size, QColor color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(fontNamed(face, size));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

const std::optional<BitmapImage>& shownPicture(const State& state) {
    return state.filteredImage() ? state.filteredImage() : state.videoPreviewImage();
}

// The picture box is at most 380 points high and fills itself, cropping the
// longer side: twice that in pixels covers it for any photo's proportions. A
// photo exported at full size is shown from a copy of that size: drawn as it
// is, a 100-megapixel one cost 400 MB of 8-bit pixels for as long as the
// screen is up, beside the float render being saved.
constexpr double kShownPictureSide = 2880;

} // namespace

ExportView::ExportView(ExportStore store, ExportViewServices services, QWidget* parent,
                       std::shared_ptr<MainScheduler> scheduler, PlatformTraits traits)
    : QWidget(parent), store_(std::move(store)), services_(std::move(services)), scheduler_(std::move(scheduler)),
      traits_(traits) {
    build();
    observe();
}

ExportView::~ExportView() { sendStopSession(); }

void ExportView::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    bar_ = new NavigationBar(this);
    root->addWidget(bar_);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(traits_.isTablet ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget(scroll_);
    buildStatus(content_);
    picture_ = new ExportPictureView(content_);
    cancel_ = new TextButton(QString::fromStdString(localized("common.cancel")), QColor(255, 255, 255, 128), content_);
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        store_.send(act::cancelExport{});
        store_.send(act::navigateBack{});
        if (services_.dismiss) services_.dismiss();
    });
    buildActionBlock(content_);
    scroll_->setWidget(content_);
    root->addWidget(scroll_, 1);
    buildRateUs();
    arrange();
}

// The title area: the exporting status while the export runs, the success title after.
void ExportView::buildStatus(QWidget* parent) {
    status_ = new QWidget(parent);
    auto* stack = new QVBoxLayout(status_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    exportingStatus_ = new QWidget(status_);
    auto* status = new QVBoxLayout(exportingStatus_);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(5);
    exportingLabel_ = new ExportingLabel(exportingStatus_, scheduler_);
    status->addWidget(exportingLabel_, 0, Qt::AlignHCenter);
    status->addWidget(label(exportText("export.progress.wait"), "ClashDisplay-Regular", 14, QColor(255, 255, 255, 179),
                            exportingStatus_));
    stack->addWidget(exportingStatus_);
    successTitle_ = label({}, "ClashDisplay-SemiBold", 22, Qt::white, status_);
    stack->addWidget(successTitle_);
}

QWidget* ExportView::buildActionBlock(QWidget* parent) {
    actionBlock_ = new QWidget(parent);
    auto* stack = new QVBoxLayout(actionBlock_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    tagCaption_ = label(exportText("export.tag.caption"), "ClashDisplay-Regular", 16, QColor(255, 255, 255, 179),
                        actionBlock_);
    stack->addWidget(tagCaption_);
    stack->addSpacing(8);
    tagPill_ = new TagPill(actionBlock_);
    connect(tagPill_, &QAbstractButton::clicked, this, [this] { store_.send(act::copyTagTapped{}); });
    stack->addWidget(tagPill_, 0, Qt::AlignHCenter);
    stack->addSpacing(16 + 12);
    share_ = new MainButton(exportText("export.button.share"), false, actionBlock_);
    connect(share_, &QAbstractButton::clicked, this, [this] { bind(State::showActivitySheetKey, true); });
    stack->addWidget(share_, 0, Qt::AlignHCenter);
    shareGap_ = new QSpacerItem(0, 32, QSizePolicy::Minimum, QSizePolicy::Fixed);
    stack->addSpacerItem(shareGap_);
    newProject_ = new TextButton(exportText("export.button.new_project"), Qt::white, actionBlock_);
    connect(newProject_, &QAbstractButton::clicked, this, [this] { store_.send(act::createNewProjectTapped{}); });
    stack->addWidget(newProject_, 0, Qt::AlignHCenter);
    return actionBlock_;
}

void ExportView::buildRateUs() {
    rateUs_ = new RateUsCard(this);
    rateUs_->hide();
    rateUs_->onYes = [this] {
        if (services_.requestReview) services_.requestReview();
        if (services_.reportRateUs) services_.reportRateUs(true);
        bind(State::showRateUsKey, false);
    };
    rateUs_->onNo = [this] {
        bind(State::showRateUsKey, false);
        if (services_.reportRateUs) services_.reportRateUs(false);
    };
    rateUs_->onClose = [this] { bind(State::showRateUsKey, false); };
}

QAbstractButton* ExportView::closeButton() const { return close_ ? close_->button() : nullptr; }

QSizeF ExportView::pictureSize() const {
    QSizeF screen = size();
    if (!usesWideLayout(layout_) || screen.isEmpty()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        screen = QSizeF(primary ? primary->geometry().width() : 0, mainScreenHeight());
    }
    return exportPictureSize(screen, layout_ == ExportLayout::wideStacked ? pictureScale : 1.0);
}

void ExportView::setToolbarVerticalEdge(bool present) {
    if (toolbarVerticalEdge_ == present) return;
    toolbarVerticalEdge_ = present;
    arrange();
}

// ---- arrangements ----

// Each arrangement lays the same widgets into new layouts of the content;
// the old layouts go, the widgets stay.
void ExportView::arrange() {
    layout_ = exportLayout(ExportLayoutFacts::of(traits_, size(), toolbarVerticalEdge_));
    if (arranged_ != layout_) {
        arranged_ = layout_;
        delete content_->layout();
        // A wide tablet window has room for the title on fewer lines.
        const bool spaces = traits_.isTablet && layout_ != ExportLayout::compact;
        successTitle_->setText(exportText("export.success.title", spaces ? QStringLiteral(" ") : QStringLiteral("\n")));
        // The phone's action block keeps its place while hidden, so the header does not move when it shows.
        QSizePolicy policy = actionBlock_->sizePolicy();
        policy.setRetainSizeWhenHidden(layout_ == ExportLayout::compact);
        actionBlock_->setSizePolicy(policy);
        shareGap_->changeSize(0, layout_ == ExportLayout::sideBySide ? 24 : 32, QSizePolicy::Minimum, QSizePolicy::Fixed);
        actionBlock_->layout()->invalidate();
        switch (layout_) {
        case ExportLayout::sideBySide: arrangeSideBySide(); break;
        case ExportLayout::regular: arrangeRegular(); break;
        case ExportLayout::wideStacked: arrangeStacked(); break;
        case ExportLayout::compact: arrangeCompact(); break;
        }
        update();
    }
    layoutPicture();
}

// The header of the stacked layouts: the title area over the picture and the Cancel button.
QVBoxLayout* ExportView::stackHeader(int bottomMargin) {
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 0, 16, bottomMargin);
    column->setSpacing(0);
    column->addWidget(status_);
    column->addSpacing(16 + 10);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(cancel_, 0, Qt::AlignHCenter);
    return column;
}

void ExportView::arrangeStacked() {
    QVBoxLayout* column = stackHeader(16);
    column->addSpacing(16);
    column->addWidget(actionBlock_);
    column->addStretch(1);
}

void ExportView::arrangeCompact() {
    QVBoxLayout* column = stackHeader(40);
    column->addStretch(1);
    column->addWidget(actionBlock_);
}

void ExportView::arrangeRegular() {
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(status_);
    column->addSpacing(16);
    column->addWidget(picture_, 0, Qt::AlignHCenter);
    column->addSpacing(32);
    column->addWidget(actionBlock_);
    column->addWidget(cancel_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void ExportView::arrangeSideBySide() {
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* pictureColumn = new QVBoxLayout();
    pictureColumn->setContentsMargins(sideBySidePictureInset, 0, sideBySidePictureInset, 0);
    pictureColumn->addWidget(picture_, 0, Qt::AlignCenter);
    row->addLayout(pictureColumn, 1);
    auto* textColumn = new QVBoxLayout();
    textColumn->setContentsMargins(72, 0, 24, 0);
    textColumn->setSpacing(0);
    textColumn->addStretch(1);
    textColumn->addWidget(status_);
    textColumn->addSpacing(20);
    textColumn->addWidget(actionBlock_);
    // While exporting the Cancel button sits 32 below the status.
    auto* cancelRow = new QVBoxLayout();
    cancelRow->setContentsMargins(0, 12, 0, 0);
    cancelRow->addWidget(cancel_, 0, Qt::AlignHCenter);
    textColumn->addLayout(cancelRow);
    textColumn->addStretch(1);
    row->addLayout(textColumn, 1);
}
// ---- observation ----

void ExportView::observe() {
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { observe(); });
}

void ExportView::render() {
    const State& state = store_.state();
    const bool exported = state.isExported();
    exportingStatus_->setVisible(!exported);
    successTitle_->setVisible(exported);
    renderPicture(state);
    layoutPicture();
    cancel_->setVisible(!exported);
    actionBlock_->setVisible(exported);
    tagPill_->setCopied(state.didCopyTag());
    rateUs_->setVisible(state.showRateUs());
    if (state.showRateUs()) rateUs_->raise();
    renderCloseButton(exported);
    renderPresentations(state);
}

void ExportView::renderPicture(const State& state) {
    const auto& picture = shownPicture(state);
    const bool same = picture.has_value() == shownPicture_.has_value() && (!picture || picture->isSameImage(*shownPicture_));
    if (!same) {
        shownPicture_ = picture;
        picture_->setPicture(picture ? qImage(downscaled(*picture, kShownPictureSide)) : QImage());
    }
    picture_->setPhase(state.isExported(), QString::fromStdString(state.progressText()));
    picture_->setStroke(state.showLoading(), state.exportProgress());
}

void ExportView::renderCloseButton(bool shown) {
    if (closeShown_ == shown) return;
    closeShown_ = shown;
    close_ = new NavigationCloseButton(
        shown,
        [this] {
            store_.send(act::navigateBack{});
            if (services_.dismiss) services_.dismiss();
        },
        traits_, nullptr, scheduler_);
    bar_->setTrailing(close_);
}

void ExportView::renderPresentations(const State& state) {
    // Each sheet and alert is presented once, after the render that found it.
    if (!state.showActivitySheet()) {
        sharing_ = false;
    } else if (!sharing_) {
        sharing_ = true;
        QMetaObject::invokeMethod(this, [this] { presentShare(); }, Qt::QueuedConnection);
    }
    const auto& alert = state.alert();
    if (alert.isPresented() && alert.presentationId() != shownAlert_) {
        shownAlert_ = alert.presentationId();
        QMetaObject::invokeMethod(this, [this] { presentAlert(); }, Qt::QueuedConnection);
    }
}

void ExportView::presentShare() {
    const State& state = store_.state();
    const ExportViewServices::ShareRequest request{state.exporterVideoURL(), state.filteredImage(), state.sourceImageURL()};
    QPointer<ExportView> self(this);
    const auto failed = [self](const FilterError& error) {
        if (!self) return;
        self->bind(State::showAlertKey, true);
        // The flow has no alert for this; the sheet's own failure is shown here so it is never silent.
        if (self->services_.presentAlert)
            self->services_.presentAlert(
                {error.title(), error.text(), {{localized("export.button.ok"), ExportAlert::Role::cancel, ExportAlertAction::cancel}}});
    };
    if (services_.share) services_.share(request, failed);
    if (self) store_.send(act::hideActivitySheet{});
}

void ExportView::presentAlert() {
    const auto& alert = store_.state().alert();
    if (!alert.isPresented() || alert.presentationId() != shownAlert_) return;
    const ExportAlert shown = *alert;
    const std::optional<ExportAlertAction> chosen = services_.presentAlert ? services_.presentAlert(shown) : std::nullopt;
    if (chosen) store_.send(act::alert{Presented<ExportAlertAction>{*chosen}});
    else store_.send(act::alert{Dismiss{}});
}

// ---- appearance and layout ----

void ExportView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layoutPicture();
    if (appeared_) return;
    appeared_ = true;
    startedFlow_ = store_.state().id();
    store_.send(act::startSaveSession{});
    exportingLabel_->start();
}

void ExportView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is still on screen as far as the flow is concerned.
    if (!event->spontaneous()) sendStopSession();
}

void ExportView::sendStopSession() {
    if (!appeared_ || stopped_) return;
    stopped_ = true;
    // A flow that replaced this screen's own is not this screen's to stop.
    if (store_.state().id() != startedFlow_) return;
    store_.send(act::stopSession{});
}

void ExportView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
    rateUs_->setGeometry(rect());
}

void ExportView::layoutPicture() {
    const int natural = share_->sizeHint().width();
    const int pill = tagPill_->sizeHint().width();
    const int tallest = maximumFittedPictureHeight;
    QSize box;
    int shareWidth = natural;
    switch (layout_) {
    case ExportLayout::wideStacked:
        box = pictureSize().toSize();
        shareWidth = std::max(box.width(), natural);
        break;
    case ExportLayout::compact: box = pictureSize().toSize(); break;
    case ExportLayout::regular:
        box = fittedPictureSize(picture_->imageSize(), width() - 2 * (16 + 48), tallest);
        shareWidth = regularShareButtonWidth(box.width(), pill, traits_.isTablet).value_or(natural);
        break;
    case ExportLayout::sideBySide:
        box = fittedPictureSize(picture_->imageSize(), width() / 2 - 2 * sideBySidePictureInset,
                                std::min(tallest, height() - bar_->geometry().height()));
        if (pill > 0) shareWidth = pill;
        break;
    }
    picture_->setFixedSize(box);
    share_->setFixedWidth(shareWidth);
}

void ExportView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), usesWideLayout(layout_) ? QColor(Qt::black) : assetColor(AssetColor::background));
}

} // namespace tw
