#include "Features/Onboarding/View/OnboardingView.h"

#include "UI/Typeface.h"

#include <QPainter>

#include <algorithm>

namespace tw {

namespace {

QFont titleFont() { return fontNamed("ClashDisplay-SemiBold", 32); }
QFont subtitleFont() { return fontNamed("ClashDisplay-Regular", 16); }

constexpr int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

OnboardingView::OnboardingView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), tween_(new Tween(this, std::move(scheduler))) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumHeight(minimumBlockHeight);
}

void OnboardingView::showStep(OnboardingStep step) {
    const QString title = QString::fromStdString(tw::title(step));
    const QString subtitle = QString::fromStdString(tw::subtitle(step));
    if (title == title_ && subtitle == subtitle_) return;
    const bool replacing = !title_.isEmpty() || !subtitle_.isEmpty();
    title_ = title;
    subtitle_ = subtitle;
    updateGeometry();
    // Before the first appearance the block waits, hidden, for its entrance.
    if (replacing && hasAppeared_) enter();
    update();
}

void OnboardingView::appear() {
    if (hasAppeared_) return;
    hasAppeared_ = true;
    enter();
}

void OnboardingView::enter() {
    tween_->start(0, 1, fadeDuration, AnimationCurve::easeInOut, [this](double v) {
        entrance_ = v;
        update();
    });
}

QRect OnboardingView::textRect(const QString& text, const QFont& font, int width) const {
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 10000), textFlags, text);
}

int OnboardingView::heightForWidth(int width) const {
    const int h = textRect(title_, titleFont(), width).height() + spacing + textRect(subtitle_, subtitleFont(), width).height();
    return std::max(h, minimumBlockHeight);
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(entrance_);
    painter.translate(0, riseDistance * (1 - entrance_));
    painter.setPen(Qt::white);
    const QRect title = textRect(title_, titleFont(), width());
    const QRect subtitle = textRect(subtitle_, subtitleFont(), width());
    // The block stands at the bottom of its slot, above the button.
    int top = std::max(0, height() - (title.height() + spacing + subtitle.height()));
    painter.setFont(titleFont());
    painter.drawText(QRect(0, top, width(), title.height()), textFlags, title_);
    top += title.height() + spacing;
    painter.setFont(subtitleFont());
    painter.drawText(QRect(0, top, width(), subtitle.height()), textFlags, subtitle_);
}

} // namespace tw
