#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <optional>

namespace tw {

// A bar button drawn as one icon, optionally over a filled circle, in a box
// of its own size; the icon keeps its natural size inside the box.
class IconButton : public QAbstractButton {
public:
    IconButton(QPixmap icon, QSize box, std::optional<QColor> circle = std::nullopt, QPointF iconOffset = {},
               QWidget* parent = nullptr);

    bool drawsCircle() const { return circle_.has_value(); }
    QSize sizeHint() const override { return box_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap icon_;
    QSize box_;
    std::optional<QColor> circle_;
    QPointF iconOffset_;
};

} // namespace tw
