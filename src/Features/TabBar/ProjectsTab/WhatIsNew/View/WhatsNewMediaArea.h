#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewVideoView.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace tw {

// The card's clip area: a faint white fill in the clip's aspect ratio with a
// rounded frame, and over it either one clip for the whole feature (always
// playing, reporting into the card's clock) or a carousel of slides, each with
// its own clip and clock, of which only the current one shows and plays, under
// the slide's caption. A clip missing from the program leaves only the fill.
class WhatsNewMediaArea : public QWidget {
public:
    WhatsNewMediaArea(WhatsNewFeature feature, QWidget* parent = nullptr,
                      std::shared_ptr<WhatsNewPlaybackClock> clock = nullptr, WhatsNewVideoServices services = {});

    static constexpr int cornerRadius = 12;
    void setSlide(int slide);
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // The carousel's clips by slide, or the one clip of the feature; null where a clip is missing.
    const std::vector<WhatsNewVideoPlayerView*>& videos() const { return videos_; }
    const std::vector<WhatsNewVideoView>& adapters() const { return adapters_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addVideo(const std::optional<std::filesystem::path>& url, std::shared_ptr<WhatsNewPlaybackClock> clock,
                  bool active, const WhatsNewVideoServices& services);

    WhatsNewFeature feature_;
    int slide_ = 0;
    std::vector<WhatsNewVideoView> adapters_;
    std::vector<WhatsNewVideoPlayerView*> videos_;
    QWidget* decoration_;
};

} // namespace tw
