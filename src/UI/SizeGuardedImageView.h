#pragma once

#include "Platform/Image/Image.h"
#include "UI/ImageCanvas.h"

#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

// Hosts the image canvas and hands it a picture only once its own bounds are
// at least 16 x 16 points and the canvas has taken the same size; until then
// the picture waits and is applied at the next layout. Tiny or half-laid-out
// views would otherwise make the renderer draw into an empty or stale surface.
//
// Bounds are in points and may be fractional: a host laying out in floating
// point sets them with setBounds; ordinary resizes set them too.
class SizeGuardedImageView : public QWidget {
public:
    using Completion = ImageCanvas::Completion;
    static constexpr double minimumSide = 16;

    explicit SizeGuardedImageView(QWidget* parent = nullptr);

    void applyImage(std::optional<Image> image, Completion completion = {});

    void setBounds(QSizeF size);
    QSizeF bounds() const { return bounds_; }
    bool hasPendingImage() const { return hasPendingImage_; }
    const ImageCanvas* imageView() const { return imageView_; }

    // What a layout pass does; also run from the event loop after setNeedsLayout.
    void layoutSubviews();
    void setNeedsLayout();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isUsable(QSizeF size) const { return size.width() >= minimumSide && size.height() >= minimumSide; }

    ImageCanvas* imageView_;
    QSizeF bounds_;
    bool hasPendingImage_ = false;
    std::optional<Image> pendingImage_;
    Completion pendingCompletion_;
    bool layoutPosted_ = false;
};

} // namespace tw
