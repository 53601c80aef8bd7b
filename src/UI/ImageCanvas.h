#pragma once

#include "Platform/Image/Image.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

// Why a picture could not be drawn; reaches the caller's completion.
enum class ImageDrawError { renderFailed };

// The inner view that draws a lazy image, aspect-fitted into its frame. It
// renders the image when handed one and reports through the completion.
class ImageCanvas : public QWidget {
public:
    using Completion = std::function<void(std::optional<ImageDrawError>)>;
    explicit ImageCanvas(QWidget* parent);

    void setImage(std::optional<Image> image, Completion completion);
    void setFrame(const QRectF& frame);
    QSizeF boundsSize() const { return frame_.size(); }
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF frame_;
    QImage picture_;
};

} // namespace tw
