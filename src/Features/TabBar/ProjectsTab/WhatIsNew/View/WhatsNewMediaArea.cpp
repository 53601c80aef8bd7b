#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewMediaArea.h"

#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewChapterCaption.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Tween.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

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

// The frame's edge, over the clips.
class MediaFrame : public QWidget {
public:
    explicit MediaFrame(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
        painter.drawPath(framePath(rect()));
    }
};

// One slide: its clip, and its caption 10 points in from the bottom and leading edges.
class SlidePage : public QWidget {
public:
    SlidePage(QString caption, QWidget* parent) : QWidget(parent), caption_(std::move(caption)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAccessibleName(caption_);
    }
    QWidget* video = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (video) video->setGeometry(rect());
    }
    void paintEvent(QPaintEvent*) override {
        if (caption_.isEmpty()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCaptionCapsule(painter, rect().adjusted(10, 10, -10, -10), caption_);
    }

private:
    QString caption_;
};

QToolButton* pagingButton(const char* key, const QString& glyph, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(glyph);
    button->setAccessibleName(QString::fromStdString(localized(key)));
    button->setToolTip(button->accessibleName());
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(28, 28);
    button->setStyleSheet("QToolButton { color: white; background: rgba(0, 0, 0, 64); border: none; border-radius: 14px; "
                          "font-size: 16px; } QToolButton:hover { background: rgba(0, 0, 0, 110); }");
    return button;
}

} // namespace

WhatsNewMediaArea::WhatsNewMediaArea(WhatsNewFeature feature, QWidget* parent,
                                     std::shared_ptr<WhatsNewPlaybackClock> clock, WhatsNewVideoServices services,
                                     std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), feature_(std::move(feature)), slideTween_(new Tween(this, std::move(scheduler))) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (!feature_.slides.empty()) {
        // Each page has a clock of its own; the card's clock follows the single clip only.
        for (std::size_t i = 0; i < feature_.slides.size(); ++i) {
            auto* page = new SlidePage(QString::fromStdString(feature_.slides[i].caption), this);
            pages_.push_back(page);
            addVideo(page, feature_.slides[i].videoURL(), std::make_shared<WhatsNewPlaybackClock>(),
                     int(i) == slide_, services);
            page->video = videos_.back();
            if (page->video) page->video->lower();
        }
    } else if (const auto url = feature_.videoURL()) {
        addVideo(this, url, clock ? std::move(clock) : std::make_shared<WhatsNewPlaybackClock>(), true, services);
    }
    // Made after the clips, so it lies over them.
    decoration_ = new MediaFrame(this);
    if (pages_.size() >= 2) {
        previous_ = pagingButton("whats_new.carousel.previous", QStringLiteral("‹"), this);
        next_ = pagingButton("whats_new.carousel.next", QStringLiteral("›"), this);
        connect(previous_, &QToolButton::clicked, this, [this] { request(-1); });
        connect(next_, &QToolButton::clicked, this, [this] { request(1); });
    }
    placePages();
}

void WhatsNewMediaArea::addVideo(QWidget* host, const std::optional<std::filesystem::path>& url,
                                 std::shared_ptr<WhatsNewPlaybackClock> clock, bool active,
                                 const WhatsNewVideoServices& services) {
    if (!url) {
        adapters_.push_back({{}, std::move(clock), active});
        videos_.push_back(nullptr);
        return;
    }
    adapters_.push_back({*url, std::move(clock), active});
    auto* view = adapters_.back().make(host, services);
    view->setCornerRadius(cornerRadius);
    view->setVisible(active || host != this);
    videos_.push_back(view);
}

int WhatsNewMediaArea::neighbour(int direction) const {
    const int count = int(pages_.size());
    return count == 0 ? 0 : ((slide_ + direction) % count + count) % count;
}

void WhatsNewMediaArea::request(int direction) {
    if (pages_.size() < 2) return;
    if (onPageRequested) onPageRequested(neighbour(direction), direction);
}

bool WhatsNewMediaArea::isSliding() const { return slideTween_->isRunning(); }

void WhatsNewMediaArea::setSlide(int slide, int direction, bool animated) {
    const int from = slide_;
    slide_ = slide;
    for (std::size_t i = 0; i < adapters_.size() && !pages_.empty(); ++i) {
        adapters_[i].isActive = int(i) == slide_;
        if (videos_[i]) adapters_[i].update(*videos_[i]);
    }
    const double w = width();
    // A drag already moved the page part of the way.
    const double start = std::clamp(-dragOffset_ * direction / (w > 0 ? w : 1), 0.0, 1.0);
    dragOffset_ = 0;
    if (!animated || from == slide || pages_.size() < 2 || w <= 0) {
        slideTween_->stop();
        return placePages();
    }
    // The leaving page goes out the side the new one does not come from.
    const auto place = [this, from, direction](double p) {
        const double width = this->width();
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            QWidget* page = pages_[i];
            if (int(i) == slide_) {
                page->setGeometry(QRect(int(std::lround(direction * width * (1 - p))), 0, this->width(), height()));
                page->show();
            } else if (int(i) == from) {
                page->setGeometry(QRect(int(std::lround(-direction * width * p)), 0, this->width(), height()));
                page->show();
            } else {
                page->hide();
            }
        }
    };
    slideTween_->start(start, 1, slideDuration, AnimationCurve::easeInOut, place, [this] { placePages(); });
}

void WhatsNewMediaArea::placePages(double offset) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        QWidget* page = pages_[i];
        const int index = int(i);
        const bool beside = offset != 0 && index == neighbour(offset < 0 ? 1 : -1) && index != slide_;
        if (index == slide_ || beside) {
            const double x = index == slide_ ? offset : offset + (offset < 0 ? width() : -width());
            page->setGeometry(QRect(int(std::lround(x)), 0, width(), height()));
            page->show();
        } else {
            page->hide();
        }
    }
    decoration_->raise();
    if (previous_ && next_) {
        previous_->move(8, (height() - previous_->height()) / 2);
        next_->move(width() - next_->width() - 8, (height() - next_->height()) / 2);
        previous_->raise();
        next_->raise();
    }
}

void WhatsNewMediaArea::mousePressEvent(QMouseEvent* event) {
    if (pages_.size() < 2 || event->button() != Qt::LeftButton || isSliding()) return QWidget::mousePressEvent(event);
    dragFrom_ = event->position();
    dragOffset_ = 0;
    event->accept();
}

void WhatsNewMediaArea::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_) return QWidget::mouseMoveEvent(event);
    dragOffset_ = std::clamp(event->position().x() - dragFrom_->x(), -double(width()), double(width()));
    placePages(dragOffset_);
}

void WhatsNewMediaArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragFrom_) return QWidget::mouseReleaseEvent(event);
    dragFrom_.reset();
    if (std::abs(dragOffset_) >= pagingShare * width()) return request(dragOffset_ < 0 ? 1 : -1);
    dragOffset_ = 0;
    placePages();
}

int WhatsNewMediaArea::heightForWidth(int width) const {
    const double ratio = feature_.videoAspectRatio > 0 ? feature_.videoAspectRatio : 1;
    return int(std::lround(width / ratio));
}

void WhatsNewMediaArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (pages_.empty())
        for (auto* video : videos_)
            if (video) video->setGeometry(rect());
    decoration_->setGeometry(rect());
    if (!isSliding()) placePages();
}

void WhatsNewMediaArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(framePath(rect()), QColor(255, 255, 255, 10));
}

} // namespace tw
