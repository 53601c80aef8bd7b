#pragma once

#include "UI/MainScheduler.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace tw {

class Tween;

// One item of the batch reel: its thumbnail filling a rounded tile, a dimming
// veil for items that are not open, a one-pixel hairline where two followers
// of a linked look meet, and a white border on the lifted tile. It draws what
// the reel sets and decides nothing.
class BatchReelTile : public QWidget {
public:
    BatchReelTile(QWidget* parent, std::shared_ptr<MainScheduler> scheduler);

    // With `dissolve` the old picture cross-fades into the new one.
    void setImage(const QImage& image, bool dissolve);
    const QImage& image() const { return image_; }

    void setDimmed(bool dimmed);
    bool isDimmed() const { return isDimmed_; }
    void setShowsLeadingHairline(bool shows);
    bool showsLeadingHairline() const { return showsLeadingHairline_; }
    void setCornerRadius(double radius);
    double cornerRadius() const { return cornerRadius_; }
    void setLifted(bool lifted);
    bool isLifted() const { return isLifted_; }
    bool isDissolving() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawImage(QPainter& painter, const QImage& image, const QRectF& bounds) const;

    QImage image_;
    QImage previous_;
    Tween* dissolve_ = nullptr;
    double dissolveProgress_ = 1;
    bool isDimmed_ = false;
    bool showsLeadingHairline_ = false;
    double cornerRadius_ = 0;
    bool isLifted_ = false;
};

} // namespace tw
