#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/MaskGestureController.h"
#include "Platform/Image/ImageTypes.h"
#include "Platform/Foundation/UUID.h"
#include "Rendering/Masks/Mask.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// Lies over the picture while a local-adjustment mask is edited: draws the
// active mask (a shape's outline, feather ring, handles and optional tinted
// region, or a brush mask's painted coverage) and turns touches into edits.
// Shape touches go through the gesture controller; brush touches paint one
// stroke that is handed over when the finger lifts. Holding still on the mask
// for a quarter of a second is a peek: the host shows the mask's effect
// meanwhile. The host sets the properties after each store change and calls
// update(); the view keeps only the stroke in progress and a cached raster.
class MaskOverlayView : public QWidget {
public:
    // One finger (or the mouse) in media-rectangle points, y down.
    struct Touch {
        int id = 0;
        QPointF position; // in the view
    };

    static constexpr int peekMilliseconds = 250;
    static constexpr double peekAllowableMovement = 10;

    explicit MaskOverlayView(QWidget* parent = nullptr,
                             std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    HapticsClient hapticsClient;
    std::function<void(UUID, MaskGeometry, float)> onGeometryChanged;
    std::function<void(std::vector<Float2>, float)> onStrokeDrawn;
    std::function<void(bool)> onEditingChanged;
    std::function<void(bool)> onPeekChanged;

    std::optional<Mask> activeMask;
    std::optional<MaskGestureController> controller;
    QRectF mediaRect;
    bool isPainting = false;
    float brushWidth = 0.05f;
    bool brushSubtracts = false;
    bool showRegion = false;
    std::vector<QPointF> stroke;
    QColor accent = Qt::white;
    bool overlayVisible = true;
    std::vector<QRectF> occludedRects;

    // Ends a peek in progress (the host hears onPeekChanged(false)) or stops
    // one from starting; the hosts call it when the mask shown changes.
    void cancelPeek();
    bool isPeeking() const { return peek_ == Peek::began; }

    // The touch sequence, as mouse and touch events drive it.
    void touchesBegan(const std::vector<Touch>& touches);
    void touchesMoved(const std::vector<Touch>& touches);
    void touchesEnded(const std::vector<Touch>& touches);
    void touchesCancelled(const std::vector<Touch>& touches);

    // The cached coverage of the committed brush strokes and how often it was built.
    const std::optional<QImage>& committedRaster() const { return committedRaster_; }
    int committedRasterBuilds() const { return committedRasterBuilds_; }
    // The coverage the last paint tinted (grey, 255 covered); none when it tinted nothing.
    const std::optional<QImage>& lastTint() const { return lastTint_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Peek { idle, pending, began };
    struct Down {
        int id = 0;
        QPointF position;
    };

    bool isBrush() const;
    bool maskEditable() const;
    std::vector<Point2D> activePoints() const;
    Point2D local(QPointF viewPoint) const;
    void finish();
    void armPeek(const std::vector<Touch>& touches);
    bool peekMayStart(QPointF viewPoint) const;
    void beginPeek();
    void endPeek();

    void drawShape(QPainter& painter, double width, double height);
    void drawBrush(QPainter& painter, double width, double height);
    void tint(QPainter& painter, const QImage& coverage, double width, double height);
    std::optional<QImage> strokeRaster(const std::optional<QImage>& base, const BrushStrokes& strokes, int rw, int rh,
                                       float aspect, float blur, int passes) const;

    std::shared_ptr<MainScheduler> scheduler_;
    std::vector<Down> touchOrder_;
    Peek peek_ = Peek::idle;
    int peekGeneration_ = 0;
    QPointF peekStart_;
    bool mouseDown_ = false;
    std::optional<QImage> committedRaster_;
    std::string committedRasterKey_;
    int committedRasterBuilds_ = 0;
    std::optional<QImage> lastTint_;
};

} // namespace tw
