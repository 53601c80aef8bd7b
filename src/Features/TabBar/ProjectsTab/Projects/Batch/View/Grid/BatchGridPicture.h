#pragma once

#include "Persistence/Records/SharedImage.h"

#include <QImage>
#include <QWidget>

namespace tw {

// A picture scaled to fill the view and cropped at its edges; a dark grey
// stands in while there is none.
class BatchGridPicture : public QWidget {
public:
    explicit BatchGridPicture(QWidget* parent);

    // Converts only when the picture object changed.
    void setImage(const SharedImage& image);
    const SharedImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SharedImage image_;
    QImage shown_;
};

} // namespace tw
