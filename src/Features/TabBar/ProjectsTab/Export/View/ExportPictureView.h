#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace tw {

class ExportProgressStroke;

// The graded picture of the export screen, filling its box with rounded
// corners, with the percentage over it while exporting and the finished mark
// once saved; the progress stroke runs round its edge while an export runs.
class ExportPictureView : public QWidget {
public:
    static constexpr double cornerRadius = 10;
    static constexpr int markSize = 80;

    explicit ExportPictureView(QWidget* parent = nullptr);

    void setPicture(QImage picture);
    void setPhase(bool exported, QString percentText);
    void setStroke(bool shown, float progress);

    // The picture's own size; empty before there is one.
    QSize imageSize() const { return picture_.size(); }
    bool showsFinishedMark() const { return exported_; }
    const QString& percentText() const { return percentText_; }
    ExportProgressStroke* stroke() const { return stroke_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage picture_;
    bool exported_ = false;
    QString percentText_;
    ExportProgressStroke* stroke_;
};

} // namespace tw
