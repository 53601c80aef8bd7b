#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewChapterCaption.h"

#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewCaptionTiming.h"
#include "UI/Typeface.h"

#include <QPainter>

namespace tw {

namespace {

QFont captionFont() { return fontNamed("ClashDisplay-Medium", 12); }

} // namespace

QSize captionCapsuleSize(const QString& text) {
    const QFontMetrics metrics(captionFont());
    return {metrics.horizontalAdvance(text) + 20, metrics.height() + 12};
}

void paintCaptionCapsule(QPainter& painter, const QRect& area, const QString& text) {
    if (text.isEmpty()) return;
    const QSize size = captionCapsuleSize(text);
    const QRect capsule(area.left(), area.bottom() - size.height() + 1, size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 64));
    painter.drawRoundedRect(capsule, size.height() / 2.0, size.height() / 2.0);
    painter.setPen(Qt::white);
    painter.setFont(captionFont());
    painter.drawText(capsule, Qt::AlignCenter, text);
    painter.restore();
}

WhatsNewChapterCaption::WhatsNewChapterCaption(WhatsNewFeature feature, std::shared_ptr<WhatsNewPlaybackClock> clock,
                                               QWidget* parent)
    : QWidget(parent), feature_(std::move(feature)), clock_(std::move(clock)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    render();
}

void WhatsNewChapterCaption::render() {
    subscription_ = ObservationTracking::track(
        [this] {
            const auto* chapter = currentChapter(feature_.chapters, clock_->progress(), clock_->duration());
            const QString title = chapter ? QString::fromStdString(chapter->title) : QString();
            if (title != title_) {
                title_ = title;
                update();
            }
        },
        [this] { QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection); });
}

void WhatsNewChapterCaption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCaptionCapsule(painter, rect(), title_);
}

} // namespace tw
