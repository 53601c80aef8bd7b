/*
 * Builds a banner from a frame holding an icon and a label, and drives it with two tweens, one for
 * opacity and one for vertical offset. show() parents it to the host, starts both tweens and
 * schedules the dismissal; dismiss() starts them again towards the hidden state. Both draw through
 * setPresented(), and placeInHost() turns the offset and the host's width into a geometry.
 */
#include "UI/ToastView.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <chrono>

namespace tw {

namespace {

using namespace std::chrono_literals;

constexpr int kMargin = 16;
constexpr int kHeight = 44;
constexpr int kTopGap = 8;
constexpr int kIconLeading = 12;
constexpr int kIconSide = 20;
constexpr int kLabelGap = 8;
constexpr int kLabelTrailing = 16;
constexpr auto kFade = 300ms;

} // namespace

// The labels take containerView_ as parent and the tweens copy scheduler_, so those two members
// must stay declared ahead of them.
ToastView::ToastView(const QString& message, std::optional<QPixmap> icon, std::shared_ptr<MainScheduler> scheduler)
    : scheduler_(std::move(scheduler)),
      containerView_(new QFrame(this)),
      iconImageView_(new QLabel(containerView_)),
      messageLabel_(new QLabel(containerView_)),
      opacity_(new QGraphicsOpacityEffect(this)),
      alpha_(new Tween(this, scheduler_)),
      transform_(new Tween(this, scheduler_)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    opacity_->setOpacity(0);
    setGraphicsEffect(opacity_);

    // The style rule selects by this name, so the background and rounding stay off the labels
    // inside the frame.
    containerView_->setObjectName("toastContainer");
    containerView_->setStyleSheet(QStringLiteral("#toastContainer { background-color: %1; border-radius: 12px; }")
                                      .arg(colorFromHexText("#0B5527").name()));
    iconImageView_->setAlignment(Qt::AlignCenter);
    messageLabel_->setFont(fontNamed("ClashDisplay-Regular", 14));
    QPalette palette = messageLabel_->palette();
    palette.setColor(QPalette::WindowText, colorFromHexText("#18BE55"));
    messageLabel_->setPalette(palette);
    messageLabel_->setWordWrap(true);
    messageLabel_->setText(message);
    if (icon) iconImageView_->setPixmap(*icon);
    iconImageView_->setVisible(icon.has_value());
    QWidget::hide();
}

ToastView::~ToastView() = default;

ToastView* ToastView::presetSaved(std::shared_ptr<MainScheduler> scheduler) {
    // The new toast has no parent, so the caller owns it until show() hands it to a host.
    return new ToastView(QString::fromStdString(localized("preset.saved_toast")),
                         assetPixmap("CheckCircle", QSize(kIconSide, kIconSide), QColor(Qt::white)),
                         std::move(scheduler));
}

void ToastView::show(QWidget* host, double durationSeconds) {
    // Reparenting hides a widget, so a repeated show in the same host skips it and the toast stays
    // on screen.
    if (parentWidget() != host) {
        setParent(host);
        host->installEventFilter(this);
    }
    placeInHost();
    // Qualified because show(host, seconds) hides the inherited show().
    QWidget::show();
    raise();
    // Starts from what is on screen now, so a toast shown again in mid-fade turns back without a
    // jump. Restarting alpha_ also drops a running fade-out together with its deletion.
    alpha_->start(presentedOpacity(), 1, kFade, AnimationCurve::easeOut,
                  [this](double v) { setPresented(v, offset_); });
    transform_->start(offset_, 0, kFade, AnimationCurve::easeOut, [this](double v) { setPresented(opacity_->opacity(), v); });

    // A second show replaces the stored item without cancelling the first: the
    // first still dismisses at its time and then cancels this one.
    auto item = std::make_shared<WorkItem>();
    dismissWorkItem_ = item;
    const auto delay = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(durationSeconds));
    // The callback holds its own reference to the item, so the flag can still be read after
    // dismissWorkItem_ has been reset.
    scheduler_->schedule(delay, this, [this, item] {
        if (!item->cancelled) dismiss();
    });
}

void ToastView::dismiss() {
    if (dismissWorkItem_) {
        dismissWorkItem_->cancelled = true;
        dismissWorkItem_.reset();
    }
    // The deletion is deferred because this callback runs inside alpha_, a child of the toast:
    // deleting at once would destroy the tween while its finish() is still executing.
    alpha_->start(presentedOpacity(), 0, kFade, AnimationCurve::easeIn, [this](double v) { setPresented(v, offset_); },
                  [this] { deleteLater(); });
    transform_->start(offset_, -20, kFade, AnimationCurve::easeIn, [this](double v) { setPresented(opacity_->opacity(), v); });
}

double ToastView::presentedOpacity() const { return alpha_->isRunning() ? alpha_->value() : opacity_->opacity(); }

double ToastView::presentedOffset() const { return transform_->isRunning() ? transform_->value() : offset_; }

// Each tween passes its own new value and the other's current one. An opacity step leaves the
// offset equal, so it causes no move.
void ToastView::setPresented(double opacity, double offset) {
    opacity_->setOpacity(opacity);
    if (offset != offset_) {
        offset_ = offset;
        placeInHost();
    }
}

void ToastView::placeInHost() {
    QWidget* host = parentWidget();
    if (host == nullptr) return;
    // At rest the toast sits 8 below the top of the host's contents; at offset -20 it sits 12
    // above it.
    const int top = host->contentsRect().top() + kTopGap + static_cast<int>(std::lround(offset_));
    // A host 400 wide gives a toast 368 wide; one narrower than both margins gives width 0, not a
    // negative one.
    setGeometry(kMargin, top, std::max(0, host->width() - 2 * kMargin), kHeight);
}

bool ToastView::eventFilter(QObject* watched, QEvent* event) {
    // A child does not follow its parent's size by itself, so the width is worked out again here.
    if (watched == parentWidget() && event->type() == QEvent::Resize) placeInHost();
    return QWidget::eventFilter(watched, event);
}

void ToastView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs when the size changes, not on a plain move, so sliding the toast does not lay out the
    // label again.
    containerView_->setGeometry(rect());
    const int centerY = height() / 2;
    iconImageView_->setGeometry(kIconLeading, centerY - kIconSide / 2, kIconSide, kIconSide);
    // The label keeps its place after the icon's slot even when the icon is hidden.
    const int labelX = kIconLeading + kIconSide + kLabelGap;
    const int labelWidth = std::max(0, width() - labelX - kLabelTrailing);
    // Wrapping makes the height depend on the width, so the width comes first. In a toast 368 wide
    // the label starts at 40 and gets 312; a text 34 high then starts at 22 - 17 = 5.
    const int labelHeight = messageLabel_->heightForWidth(labelWidth);
    messageLabel_->setGeometry(labelX, centerY - labelHeight / 2, labelWidth, labelHeight);
}

} // namespace tw
