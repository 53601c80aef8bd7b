#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/ColorHistogram.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Values/CurveChannel.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/CurveCanvasInteraction.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/PointerVelocity.h"
#include "UI/AccessibleControl.h"
#include "UI/MainScheduler.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

// The editable tone curve of one channel: the curve and its points over faint
// copies of the other channels' curves, a dashed grid and, when there is one,
// the picture's histogram. Drag a point to move it, drag from an empty place
// to add a point on the curve, double-click an inner point to remove it.
//
// The canvas knows nothing of the store. Its owner sets the edited points and
// the dragged point id; every edit writes a whole new list back through
// `onPointsChanged` (and keeps it, so a drag goes on from it), and the dragged
// id through `onDraggedPointIdChanged`.
class CurveCanvas : public QWidget, public AccessibleControl {
public:
    static constexpr double cornerRadius = 8;
    // How far ahead the pointer's velocity predicts where a drag would stop.
    static constexpr double predictionSeconds = 0.25;

    explicit CurveCanvas(CurveCanvasInteraction::Configuration configuration = {}, QWidget* parent = nullptr,
                         std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    std::function<void(const std::vector<CurvePoint>&)> onPointsChanged;
    std::function<void(std::optional<UUID>)> onDraggedPointIdChanged;
    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;

    void setPoints(std::vector<CurvePoint> points);
    const std::vector<CurvePoint>& points() const { return points_; }
    void setChannel(CurveChannel channel);
    CurveChannel channel() const { return channel_; }
    void setAllCurves(CurvePointsByChannel curves);
    void setColorHistogram(std::optional<ColorHistogram> histogram);
    void setDraggedPointId(std::optional<UUID> id);
    const std::optional<UUID>& draggedPointId() const { return draggedPointId_; }

    const CurveCanvasInteraction& interaction() const { return interaction_; }
    // The view position of a curve point (x, y up) in this canvas.
    QPointF viewPosition(double x, double y) const;

    QSize sizeHint() const override { return {320, 240}; }
    // A chart of the curve to assistive technology, with its points as drawn
    // elements named by their input and output in per cent; the pointer edits them.
    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    std::vector<AccessiblePart> accessibleParts() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A drag cut short by hiding the canvas still ends (and reports its end).
    void hideEvent(QHideEvent* event) override;

private:
    CurveCanvasInteraction::DragValue dragValue(QPointF location);
    void paintHistogram(QPainter& painter) const;
    void paintCurves(QPainter& painter) const;
    CanvasSize canvasSize() const { return {double(width()), double(height())}; }

    std::shared_ptr<MainScheduler> scheduler_;
    std::vector<CurvePoint> points_;
    CurveChannel channel_ = CurveChannel::rgb;
    CurvePointsByChannel allCurves_;
    std::optional<ColorHistogram> histogram_;
    std::optional<UUID> draggedPointId_;
    CurveCanvasInteraction interaction_;
    PointerVelocity velocity_;
    std::optional<QPointF> dragStart_;
    QPointF lastLocation_;
};

// The canvas colour of a channel: white for the master curve.
QColor curveChannelColor(CurveChannel channel);
// The outline of a curve: from the first segment's start, a line or a cubic per segment.
QPainterPath curveOutline(const CurvePath& path);

} // namespace tw
