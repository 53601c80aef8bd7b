#pragma once

#include "UI/Core/BitmapImage.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace tw {

// The ungraded picture, aspect-fitted and clipped to the view: what the photo
// editor shows while the user holds the picture. The picture is made for the
// screen when the view first paints, at the view's size: converting a 24 MP
// photo whole on opening the editor held the first graded preview back by
// seconds, for a view that is hidden until a hold.
class OriginalImageView : public QWidget {
public:
    explicit OriginalImageView(QWidget* parent = nullptr);

    void setImage(std::optional<BitmapImage> image);
    const std::optional<BitmapImage>& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // shown_, made again when the view needs more pixels than it has.
    const QImage& shown();

    std::optional<BitmapImage> image_;
    QImage shown_;
    double shownSide_ = 0;  // the longer side shown_ was made for, in device pixels
};

} // namespace tw
