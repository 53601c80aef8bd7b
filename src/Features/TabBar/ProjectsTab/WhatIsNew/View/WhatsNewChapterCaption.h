#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewPlaybackClock.h"
#include "Platform/Architecture/ObservationTracking.h"

#include <QWidget>

#include <memory>

namespace tw {

// A dark capsule with a short white text, over a clip.
void paintCaptionCapsule(QPainter& painter, const QRect& area, const QString& text);
QSize captionCapsuleSize(const QString& text);

// The title of the chapter the feature's clip is in, following the clock;
// nothing before the first chapter or without chapters.
class WhatsNewChapterCaption : public QWidget {
public:
    WhatsNewChapterCaption(WhatsNewFeature feature, std::shared_ptr<WhatsNewPlaybackClock> clock,
                           QWidget* parent = nullptr);

    // Empty when no chapter shows.
    const QString& shownTitle() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    WhatsNewFeature feature_;
    std::shared_ptr<WhatsNewPlaybackClock> clock_;
    QString title_;
    ObservationSubscription subscription_;
};

} // namespace tw
