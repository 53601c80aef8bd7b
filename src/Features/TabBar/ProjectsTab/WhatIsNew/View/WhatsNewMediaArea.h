#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewVideoView.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"
#include "UI/MainScheduler.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QToolButton;

namespace tw {

class Tween;

// The card's clip area: a faint white fill in the clip's aspect ratio with a
// rounded frame, and over it either one clip for the whole feature (always
// playing, reporting into the card's clock) or a carousel of slides: one page
// per slide with its own clip and clock under the slide's caption, of which
// only the current one plays. Pages slide sideways when the slide changes. A
// drag across the area, or its previous and next buttons, ask the card for
// the neighbouring slide. A clip missing from the program leaves only the fill.
class WhatsNewMediaArea : public QWidget {
public:
    WhatsNewMediaArea(WhatsNewFeature feature, QWidget* parent = nullptr,
                      std::shared_ptr<WhatsNewPlaybackClock> clock = nullptr, WhatsNewVideoServices services = {},
                      std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    static constexpr int cornerRadius = 12;
    static constexpr auto slideDuration = std::chrono::milliseconds(450);
    // How far a drag must go, as a share of the width, to turn the page.
    static constexpr double pagingShare = 0.2;

    // The slide `direction` (+1: the next one, from the right; −1: the
    // previous one, from the left) asks for; the card answers with setSlide.
    std::function<void(int slide, int direction)> onPageRequested;

    // Shows `slide`; `animated` slides it in from the side `direction` names over 0.45 s.
    void setSlide(int slide, int direction = 1, bool animated = false);
    int slide() const { return slide_; }
    bool isSliding() const;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // The carousel's clips by slide, or the one clip of the feature; null where a clip is missing.
    const std::vector<WhatsNewVideoPlayerView*>& videos() const { return videos_; }
    const std::vector<WhatsNewVideoView>& adapters() const { return adapters_; }
    // The carousel's pages by slide; empty for a feature with one clip.
    const std::vector<QWidget*>& pages() const { return pages_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void addVideo(QWidget* host, const std::optional<std::filesystem::path>& url,
                  std::shared_ptr<WhatsNewPlaybackClock> clock, bool active, const WhatsNewVideoServices& services);
    int neighbour(int direction) const;
    // Pages at rest, or the current page moved by `offset` with its neighbour beside it.
    void placePages(double offset = 0);
    void request(int direction);

    WhatsNewFeature feature_;
    int slide_ = 0;
    std::vector<WhatsNewVideoView> adapters_;
    std::vector<WhatsNewVideoPlayerView*> videos_;
    std::vector<QWidget*> pages_;
    QWidget* decoration_;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    Tween* slideTween_;
    std::optional<QPointF> dragFrom_;
    double dragOffset_ = 0;
};

} // namespace tw
