#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewMediaArea.h"

#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewChapterCaption.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tw {

namespace {

QPainterPath framePath(const QRect& area) {
    QPainterPath frame;
    frame.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), WhatsNewMediaArea::cornerRadius,
                         WhatsNewMediaArea::cornerRadius);
    return frame;
}

// What lies over the clips: the frame's edge and the current slide's caption.
class MediaDecoration : public QWidget {
public:
    MediaDecoration(std::function<QString()> caption, QWidget* parent) : QWidget(parent), caption_(std::move(caption)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
        painter.drawPath(framePath(rect()));
        if (const QString text = caption_(); !text.isEmpty())
            paintCaptionCapsule(painter, rect().adjusted(10, 10, -10, -10), text);
    }

private:
    std::function<QString()> caption_;
};

} // namespace

WhatsNewMediaArea::WhatsNewMediaArea(WhatsNewFeature feature, QWidget* parent,
                                     std::shared_ptr<WhatsNewPlaybackClock> clock, WhatsNewVideoServices services)
    : QWidget(parent), feature_(std::move(feature)) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (!feature_.slides.empty()) {
        // Each page has a clock of its own; the card's clock follows the single clip only.
        for (std::size_t i = 0; i < feature_.slides.size(); ++i)
            addVideo(feature_.slides[i].videoURL(), std::make_shared<WhatsNewPlaybackClock>(), int(i) == slide_,
                     services);
    } else if (const auto url = feature_.videoURL()) {
        addVideo(url, clock ? std::move(clock) : std::make_shared<WhatsNewPlaybackClock>(), true, services);
    }
    // Made after the clips, so it lies over them.
    decoration_ = new MediaDecoration(
        [this] {
            if (slide_ < 0 || slide_ >= int(feature_.slides.size())) return QString();
            return QString::fromStdString(feature_.slides[std::size_t(slide_)].caption);
        },
        this);
}

void WhatsNewMediaArea::addVideo(const std::optional<std::filesystem::path>& url,
                                 std::shared_ptr<WhatsNewPlaybackClock> clock, bool active,
                                 const WhatsNewVideoServices& services) {
    if (!url) {
        adapters_.push_back({{}, std::move(clock), active});
        videos_.push_back(nullptr);
        return;
    }
    adapters_.push_back({*url, std::move(clock), active});
    auto* view = adapters_.back().make(this, services);
    view->setCornerRadius(cornerRadius);
    view->setVisible(active);
    videos_.push_back(view);
}

void WhatsNewMediaArea::setSlide(int slide) {
    slide_ = slide;
    if (!feature_.slides.empty()) {
        for (std::size_t i = 0; i < adapters_.size(); ++i) {
            adapters_[i].isActive = int(i) == slide_;
            if (!videos_[i]) continue;
            adapters_[i].update(*videos_[i]);
            videos_[i]->setVisible(adapters_[i].isActive);
        }
    }
    decoration_->update();
}

int WhatsNewMediaArea::heightForWidth(int width) const {
    const double ratio = feature_.videoAspectRatio > 0 ? feature_.videoAspectRatio : 1;
    return int(std::lround(width / ratio));
}

void WhatsNewMediaArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (auto* video : videos_)
        if (video) video->setGeometry(rect());
    decoration_->setGeometry(rect());
}

void WhatsNewMediaArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(framePath(rect()), QColor(255, 255, 255, 10));
}

} // namespace tw
