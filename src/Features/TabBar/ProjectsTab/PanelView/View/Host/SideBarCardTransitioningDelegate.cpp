#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SideBarCardTransitioningDelegate.h"

#include "UI/SheetFocus.h"
#include "UI/Tween.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace tw {

namespace {

// The dim: black at 50 %, faded by its alpha.
class DimmingView : public QWidget {
public:
    explicit DimmingView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground); }
    void setAlpha(double alpha) {
        setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, %1);").arg(qRound(alpha * 0.5 * 255)));
    }
};

QRegion roundedRegion(QSize size, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

SideBarCardTransitioningDelegate::SideBarCardTransitioningDelegate(std::shared_ptr<MainScheduler> scheduler)
    : scheduler_(std::move(scheduler)) {}

SideBarCardPresentationController* SideBarCardTransitioningDelegate::present(QWidget* presenter, QWidget* card) {
    QWidget* window = presenter ? presenter->window() : nullptr;
    if (!window || !card) return nullptr;
    auto* presentation = new SideBarCardPresentationController(
        window, card, toolsCardFrame ? toolsCardFrame() : std::nullopt, scheduler_, toolsCardFrame);
    presentation->presentAnimated();
    return presentation;
}

SideBarCardPresentationController::SideBarCardPresentationController(QWidget* window, QWidget* card,
                                                                     std::optional<QRect> toolsCardFrame,
                                                                     std::shared_ptr<MainScheduler> scheduler,
                                                                     std::function<std::optional<QRect>()> frameSource)
    : QWidget(window), card_(card), dimming_(new DimmingView(this)), toolsCardFrame_(toolsCardFrame),
      frameSource_(std::move(frameSource)), tween_(new Tween(this, std::move(scheduler))) {
    setGeometry(window->rect());
    dimming_->setGeometry(rect());
    static_cast<DimmingView*>(dimming_)->setAlpha(0);
    dimming_->installEventFilter(this);
    window->installEventFilter(this);
    card->setParent(this);
    card->raise();
    raise();
    SheetFocus::hold(this);
    show();
}

SideCardPlacement SideBarCardPresentationController::placement() const {
    return SideCardPlacement{static_cast<double>(width()), static_cast<double>(height()), 0, 0, keyboardTop};
}

QRect SideBarCardPresentationController::cardFrame() const {
    std::optional<SideCardPlacement::Rect> given;
    if (toolsCardFrame_) {
        // Window coordinates into this container's (they coincide: it covers the window).
        const QRect r = *toolsCardFrame_;
        given = SideCardPlacement::Rect{double(r.x()), double(r.y()), double(r.width()), double(r.height())};
    }
    const auto f = placement().frame(given);
    return QRectF(f.x, f.y, f.width, f.height).toRect();
}

void SideBarCardPresentationController::placeCard(double progress) {
    if (!card_) return;
    const QRect frame = cardFrame();
    const double offset = placement().offscreenOffset({double(frame.x()), double(frame.y()), 0, 0});
    card_->setGeometry(frame.translated(0, static_cast<int>(std::lround(offset * (1 - progress)))));
    card_->setMask(roundedRegion(frame.size(), SideCardPlacement::cornerRadius));
    dimAlpha_ = progress;
    static_cast<DimmingView*>(dimming_)->setAlpha(progress);
}

void SideBarCardPresentationController::followWindow() {
    if (dismissing_ || !frameSource_) return;
    toolsCardFrame_ = frameSource_();
    placeCard(shownProgress());
}

double SideBarCardPresentationController::shownProgress() const {
    if (tween_->isRunning()) return tween_->value();
    return dismissing_ ? 0 : 1;
}

void SideBarCardPresentationController::presentAnimated() {
    if (card_) card_->show();
    placeCard(0);
    // A slight spring: it eases out into place.
    tween_->start(0, 1, presentDuration, AnimationCurve::easeOut, [this](double p) { placeCard(p); });
}

void SideBarCardPresentationController::dismiss(bool animated, std::function<void()> completion) {
    if (dismissing_) return;
    dismissing_ = true;
    auto finish = [this, completion = std::move(completion)] {
        hide();
        if (completion) completion();
        deleteLater();
    };
    if (!animated) {
        tween_->stop();
        finish();
        return;
    }
    tween_->start(dimAlpha_, 0, dismissDuration, AnimationCurve::easeInOut, [this](double p) { placeCard(p); },
                  std::move(finish));
}

void SideBarCardPresentationController::dimmingTapped() {
    if (card_)
        if (QWidget* focused = card_->focusWidget()) focused->clearFocus();
    dismiss(true, [this] {
        if (presentationControllerDidDismiss) presentationControllerDidDismiss();
    });
}

void SideBarCardPresentationController::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return QWidget::keyPressEvent(event);
    event->accept();
    dimmingTapped();
}

bool SideBarCardPresentationController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dimming_ && event->type() == QEvent::MouseButtonRelease) {
        dimmingTapped();
        return true;
    }
    // The dim covers the resized window at once; the frame is asked for once
    // the presenter has laid its views out for the new size.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        dimming_->setGeometry(rect());
        placeCard(shownProgress());
        QMetaObject::invokeMethod(this, [this] { followWindow(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tw
