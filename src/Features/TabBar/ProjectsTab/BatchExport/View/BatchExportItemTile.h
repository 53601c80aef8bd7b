#pragma once

#include "Persistence/Records/SharedImage.h"

#include <QAbstractButton>
#include <QImage>

namespace tw {

// One photo or clip of the batch in the item strip: its thumbnail (or a
// faint plate without one) with a border and a badge that tell whether it is
// included; a left-out item is drawn faded with an empty badge.
class BatchExportItemTile : public QAbstractButton {
public:
    static constexpr int tileWidth = 44;
    static constexpr int tileHeight = 56;
    static constexpr double includedOpacity = 1.0;
    static constexpr double excludedOpacity = 0.3;

    explicit BatchExportItemTile(QWidget* parent = nullptr);

    void setIncluded(bool included);
    bool isIncluded() const { return included_; }
    // Converted once per picture: the strip redraws on every change of the batch.
    void setPreview(const SharedImage& preview);
    bool hasPreview() const { return !preview_.isNull(); }

    double contentOpacity() const { return included_ ? includedOpacity : excludedOpacity; }
    double borderOpacity() const { return included_ ? 0.8 : 0.25; }

    QSize sizeHint() const override { return {tileWidth, tileHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void paintBadge(QPainter& painter) const;

    bool included_ = true;
    SharedImage shownPreview_;
    QImage preview_;
};

} // namespace tw
