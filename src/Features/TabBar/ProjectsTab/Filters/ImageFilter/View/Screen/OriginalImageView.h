#pragma once

#include "UI/Core/BitmapImage.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace tw {

// The ungraded picture, aspect-fitted and clipped to the view: what the photo
// editor shows while the user holds the picture.
class OriginalImageView : public QWidget {
public:
    explicit OriginalImageView(QWidget* parent = nullptr);

    void setImage(std::optional<BitmapImage> image);
    const std::optional<BitmapImage>& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<BitmapImage> image_;
    QImage shown_;
};

} // namespace tw
