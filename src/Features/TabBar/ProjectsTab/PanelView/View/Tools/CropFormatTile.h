#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropTileAppearance.h"
#include "Rendering/Crop/CropAspect.h"
#include "UI/MainScheduler.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <memory>

namespace tw {

class Tween;

// One aspect choice of the crop panel's strip: the drawn shape (corner
// brackets for the free crop, a picture for the original, a rectangle of the
// ratio otherwise), a short title under it and, on the chosen tile of a
// ratio that can be turned, a swap badge. A click is the strip's to handle;
// the tile only shows what the panel tells it.
class CropFormatTile : public QAbstractButton {
public:
    static constexpr double crossDissolveSeconds = 0.18;

    struct Shape {
        CropTileAppearance::Kind kind = CropTileAppearance::Kind::free;
        double ratio = 1;
        QColor color = Qt::white;
        bool isFilled = false;
    };

    CropFormatTile(CropAspect aspect, QWidget* parent = nullptr,
                   std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    CropAspect aspect() const { return aspect_; }
    bool isTileSelected() const { return isTileSelected_; }
    bool isSwapped() const { return isSwapped_; }
    // Cross-dissolves the shape when either value changes.
    void apply(bool selected, bool swapped);

    const QString& title() const { return title_; }
    bool isBadgeVisible() const { return badgeVisible_; }
    const Shape& shape() const { return shape_; }
    // The shape's drawn rectangle inside the shape box (28 x 28 at the tile's top).
    Rect2D shapeFrame() const;
    bool isDissolving() const;
    // 0.6 while pressed.
    double displayedOpacity() const { return isDown() ? 0.6 : 1.0; }

    QSize sizeHint() const override { return {56, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawShape(QPainter& painter, const Shape& shape) const;
    QPixmap shapePixmap(const Shape& shape) const;

    CropAspect aspect_;
    bool isTileSelected_ = false;
    bool isSwapped_ = false;
    QString title_;
    bool badgeVisible_ = false;
    Shape shape_;
    QPixmap previousShape_;
    Tween* dissolve_ = nullptr;
};

} // namespace tw
