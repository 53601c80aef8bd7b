#pragma once

#include <QPainterPath>
#include <QWidget>

namespace tw {

// The progress of an export drawn round the edge of the picture beneath it:
// a rounded outline in the brand colour, trimmed to the progress and started
// half way round, each step drawn at once (no easing between values).
class ExportProgressStroke : public QWidget {
public:
    static constexpr double cornerRadius = 12;
    static constexpr double lineWidth = 4;

    explicit ExportProgressStroke(QWidget* parent = nullptr);

    void setProgress(float progress);
    float progress() const { return progress_; }

    // The trimmed outline for a box; empty at 0, the whole outline at 1.
    static QPainterPath trimmedOutline(const QRectF& box, double progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float progress_ = 0;
};

} // namespace tw
