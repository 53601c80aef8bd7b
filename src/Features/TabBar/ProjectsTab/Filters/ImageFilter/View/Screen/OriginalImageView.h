#pragma once

#include "UI/Core/BitmapImage.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

// The ungraded picture, aspect-fitted and clipped to the view: what the photo
// editor shows while the user holds the picture. The picture is made for the
// screen when the view first paints, at the view's size: converting a 24 MP
// photo whole on opening the editor held the first graded preview back by
// seconds, for a view that is hidden until a hold.
//
// The editor holds a large photo only at the size it draws it. Zoomed past
// that, the view asks its detail reader for the photo at the size it needs,
// off the main thread, and shows the copy it has until that arrives.
class OriginalImageView : public QWidget {
public:
    // The photo read again with its longer side at most this many pixels; none
    // when its file holds no more than the image given. Called off the main thread.
    using DetailReader = std::function<std::optional<BitmapImage>(int side)>;
    using Background = std::function<void(std::function<void()>)>;

    // Without a background the view shows the image it is given and reads no more.
    explicit OriginalImageView(QWidget* parent = nullptr, Background background = {});

    void setImage(std::optional<BitmapImage> image, DetailReader detail = {});
    const std::optional<BitmapImage>& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // shown_, made again when the view needs more pixels than it has.
    const QImage& shown();
    // True while a reading for at least `side` pixels is under way or has been made.
    bool readDetail(int side);

    Background background_;
    std::optional<BitmapImage> image_;
    DetailReader detail_;
    QImage shown_;
    double shownSide_ = 0;  // the longer side shown_ was made for, in device pixels
    int requestedSide_ = 0; // the largest detail asked of detail_ for this image
    int generation_ = 0;    // counts setImage calls, so a late reading of an older image is dropped
};

} // namespace tw
