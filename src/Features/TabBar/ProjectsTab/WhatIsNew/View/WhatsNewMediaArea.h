#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"

#include <QWidget>

namespace tw {

// The card's clip area: a faint white fill in the clip's aspect ratio with a
// rounded frame, and the current slide's caption in a carousel.
class WhatsNewMediaArea : public QWidget {
public:
    WhatsNewMediaArea(WhatsNewFeature feature, QWidget* parent = nullptr);

    static constexpr int cornerRadius = 12;
    void setSlide(int slide);
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WhatsNewFeature feature_;
    int slide_ = 0;
};

} // namespace tw
