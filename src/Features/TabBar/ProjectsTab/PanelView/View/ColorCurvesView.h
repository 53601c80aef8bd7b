#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/CurveCanvas.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace tw {

// The colour-curves tool: a header row with one button per channel (centred)
// and a reset button at its trailing end, and the curve canvas of the selected
// channel filling the rest.
//
// It holds what its owner last set (selected channel, all curves, histogram,
// dragged point) and reports every input as plain values: a channel tap, a
// reset, the whole curves map after an edit of the selected channel (the other
// channels sent back unchanged), the dragged point id and the drag's start and
// end. It never changes the selected channel itself.
class ColorCurvesView : public QWidget {
public:
    static constexpr double canvasHorizontalPadding = 16;

    explicit ColorCurvesView(double canvasBottomPadding = 8, QWidget* parent = nullptr,
                             std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    std::function<void(CurveChannel)> onChannelSelected;
    std::function<void()> onReset;
    std::function<void(const CurvePointsByChannel&)> onCurvesChanged;
    std::function<void(std::optional<UUID>)> onDraggedPointIdChanged;
    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;

    void setSelectedChannel(CurveChannel channel);
    CurveChannel selectedChannel() const { return selectedChannel_; }
    void setCurves(CurvePointsByChannel curves);
    const CurvePointsByChannel& curves() const { return curves_; }
    void setColorHistogram(std::optional<ColorHistogram> histogram);
    void setDraggedPointId(std::optional<UUID> id);

    CurveCanvas* canvas() const { return canvas_; }
    // Each channel button carries the property "selected" while it shows its ring.
    QAbstractButton* channelButton(CurveChannel channel) const;
    QAbstractButton* resetButton() const { return resetButton_; }

private:
    void showSelectedChannel();
    void pointsEdited(const std::vector<CurvePoint>& points);

    CurveChannel selectedChannel_ = CurveChannel::rgb;
    CurvePointsByChannel curves_;
    CurveCanvas* canvas_ = nullptr;
    std::vector<QAbstractButton*> channelButtons_;
    QAbstractButton* resetButton_ = nullptr;
};

} // namespace tw
