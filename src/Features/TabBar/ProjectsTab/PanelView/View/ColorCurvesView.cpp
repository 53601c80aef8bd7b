#include "Features/TabBar/ProjectsTab/PanelView/View/ColorCurvesView.h"

#include "Platform/Foundation/Localizer.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace tw {

namespace {

constexpr int buttonSide = 44;

// A channel's swatch: its colour at 70 % in a 20-point disc, ringed in the
// full colour while it is the selected channel.
class ChannelButton : public QAbstractButton {
public:
    ChannelButton(CurveChannel channel, QWidget* parent) : QAbstractButton(parent), channel_(channel) {
        setFixedSize(buttonSide, buttonSide);
        setCursor(Qt::PointingHandCursor);
    }
    void setRinged(bool ringed) {
        ringed_ = ringed;
        setProperty("selected", ringed);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = curveChannelColor(channel_);
        QColor fill = color;
        fill.setAlphaF(0.7f);
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(centre, 10, 10);
        if (!ringed_) return;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, 2));
        painter.drawEllipse(centre, 10, 10);
    }

private:
    CurveChannel channel_;
    bool ringed_ = false;
};

// The counter-clockwise arrow of the reset button, drawn in grey.
class ResetButton : public QAbstractButton {
public:
    explicit ResetButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(buttonSide, buttonSide);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor grey(142, 142, 147);
        painter.setPen(QPen(grey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF centre = QRectF(rect()).center();
        const double radius = 8;
        const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        painter.drawArc(circle, 110 * 16, 300 * 16);
        // Arrow head at the arc's open end (110 degrees), pointing along the counter-clockwise sweep.
        const double a = 110 * std::numbers::pi / 180;
        const QPointF tip(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
        painter.drawLine(tip, tip + QPointF(4.5, -1.5));
        painter.drawLine(tip, tip + QPointF(1.5, 4.5));
    }
};

} // namespace

ColorCurvesView::ColorCurvesView(double canvasBottomPadding, QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(int(canvasHorizontalPadding), 0, int(canvasHorizontalPadding), 0);
    row->setSpacing(0);
    // The reset button's column is mirrored on the leading side, so the
    // channel buttons stay centred on the row.
    row->addSpacing(buttonSide);
    row->addStretch();
    for (CurveChannel channel : allCurveChannels()) {
        auto* button = new ChannelButton(channel, header);
        QObject::connect(button, &QAbstractButton::clicked, this, [this, channel] {
            if (onChannelSelected) onChannelSelected(channel);
        });
        channelButtons_.push_back(button);
        row->addWidget(button);
    }
    row->addStretch();
    resetButton_ = new ResetButton(header);
    QObject::connect(resetButton_, &QAbstractButton::clicked, this, [this] {
        if (onReset) onReset();
    });
    row->addWidget(resetButton_);
    column->addWidget(header);

    canvas_ = new CurveCanvas({}, this, std::move(scheduler));
    canvas_->setAccessibleName(QString::fromStdString(localized("edit.option.curves")));
    auto* canvasArea = new QWidget(this);
    auto* canvasLayout = new QVBoxLayout(canvasArea);
    canvasLayout->setContentsMargins(int(canvasHorizontalPadding), 0, int(canvasHorizontalPadding),
                                     int(canvasBottomPadding));
    canvasLayout->addWidget(canvas_);
    column->addWidget(canvasArea, 1);

    canvas_->onPointsChanged = [this](const std::vector<CurvePoint>& points) { pointsEdited(points); };
    canvas_->onDraggedPointIdChanged = [this](std::optional<UUID> id) {
        if (onDraggedPointIdChanged) onDraggedPointIdChanged(id);
    };
    canvas_->onDragStart = [this] {
        if (onDragStart) onDragStart();
    };
    canvas_->onDragEnd = [this] {
        if (onDragEnd) onDragEnd();
    };
    showSelectedChannel();
}

QAbstractButton* ColorCurvesView::channelButton(CurveChannel channel) const {
    return channelButtons_[static_cast<std::size_t>(channel)];
}

void ColorCurvesView::setSelectedChannel(CurveChannel channel) {
    selectedChannel_ = channel;
    showSelectedChannel();
}

void ColorCurvesView::setCurves(CurvePointsByChannel curves) {
    curves_ = std::move(curves);
    showSelectedChannel();
}

void ColorCurvesView::setColorHistogram(std::optional<ColorHistogram> histogram) {
    canvas_->setColorHistogram(std::move(histogram));
}

void ColorCurvesView::setDraggedPointId(std::optional<UUID> id) { canvas_->setDraggedPointId(id); }

void ColorCurvesView::showSelectedChannel() {
    for (CurveChannel channel : allCurveChannels())
        static_cast<ChannelButton*>(channelButton(channel))->setRinged(channel == selectedChannel_);
    auto found = curves_.find(selectedChannel_);
    canvas_->setChannel(selectedChannel_);
    canvas_->setAllCurves(curves_);
    canvas_->setPoints(found == curves_.end() ? std::vector<CurvePoint>{} : found->second);
}

void ColorCurvesView::pointsEdited(const std::vector<CurvePoint>& points) {
    curves_[selectedChannel_] = points;
    canvas_->setAllCurves(curves_);
    if (onCurvesChanged) onCurvesChanged(curves_);
}

} // namespace tw
