#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewButtons.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewPageDots.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewVideoPlayerView.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatIsNewReducer.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewPlaybackClock.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainScheduler.h"
#include "UI/Tween.h"

#include <QWidget>

#include <functional>
#include <memory>

class QGraphicsOpacityEffect;

namespace tw {

class WhatsNewMediaArea;

// The what's-new sheet over the projects screen: a dimmed backdrop and a
// rounded card with the feature (its media area, texts and main button) or a
// language announcement. It comes in when shown and leaves before it sends the
// one action that closes it; after a leave has started it takes no input.
// Shown, it holds the keyboard: Escape closes it and Return presses the
// focused button, the main one when it comes in.
class WhatsNewCardView : public QWidget {
public:
    using Store = tw::Store<WhatIsNewReducer::State, WhatIsNewReducer::Action>;

    // The clips run on `video`; its scheduler, when null, is `scheduler`.
    WhatsNewCardView(Store store, QWidget* parent = nullptr, bool reduceMotion = false,
                     std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(),
                     WhatsNewVideoServices video = {.clock = nullptr, .scheduler = nullptr});

    static constexpr int maximumCardWidth = 400;
    static constexpr int cardMargin = 14;
    static constexpr int cornerRadius = 28;
    static constexpr int riseDistance = 36;
    static constexpr auto leaveDuration = std::chrono::milliseconds(200);

    bool isShown() const { return isShown_; }
    bool isLeaving() const { return isLeaving_; }
    int slide() const { return slide_; }
    double presentedShowing() const { return showing_; }
    QWidget* card() const { return card_; }
    WhatsNewCloseButton* closeButton() const { return close_; }
    WhatsNewPrimaryButton* primaryButton() const { return primary_; }
    WhatsNewPlainButton* secondaryButton() const { return secondary_; }
    WhatsNewPageDots* pageDots() const { return dots_; }
    WhatsNewMediaArea* mediaArea() const { return media_; }
    const std::shared_ptr<WhatsNewPlaybackClock>& clock() const { return clock_; }

    // Animates the card out, then sends `action`; a second call does nothing.
    void leave(WhatIsNewReducer::Action action);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildFeature(QWidget* card, const WhatsNewFeature& feature);
    void buildAnnouncement(QWidget* card, const WhatsNewLanguageAnnouncement& announcement);
    void present(double showing);
    void scheduleAdvance();
    // `direction`: +1 from the next page's side, −1 from the previous one's.
    void setSlide(int slide, int direction);
    QRect cardRest() const;

    Store store_;
    bool reduceMotion_;
    std::shared_ptr<MainScheduler> scheduler_;
    WhatsNewVideoServices video_;
    std::shared_ptr<WhatsNewPlaybackClock> clock_ = std::make_shared<WhatsNewPlaybackClock>();
    bool isShown_ = false;
    bool isLeaving_ = false;
    bool appeared_ = false;
    int slide_ = 0;
    double showing_ = 0;
    Tween* tween_;
    QWidget* card_;
    QGraphicsOpacityEffect* cardOpacity_;
    WhatsNewCloseButton* close_ = nullptr;
    WhatsNewPrimaryButton* primary_ = nullptr;
    WhatsNewPlainButton* secondary_ = nullptr;
    WhatsNewPageDots* dots_ = nullptr;
    WhatsNewMediaArea* media_ = nullptr;
    std::function<void()> placeOverlays_;
    unsigned advanceGeneration_ = 0;
};

} // namespace tw
