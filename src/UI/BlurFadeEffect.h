#pragma once

#include <QGraphicsEffect>

namespace tw {

// Draws a widget blurred by a radius in points and faded to an opacity, in
// one pass (Qt gives a widget one effect, and the transition needs both).
class BlurFadeEffect : public QGraphicsEffect {
public:
    explicit BlurFadeEffect(QObject* parent = nullptr);

    void setBlurRadius(double radius);
    void setOpacity(double opacity);
    double blurRadius() const { return blurRadius_; }
    double opacity() const { return opacity_; }

protected:
    void draw(QPainter* painter) override;
    QRectF boundingRectFor(const QRectF& rect) const override;

private:
    double blurRadius_ = 0;
    double opacity_ = 1;
};

} // namespace tw
