#pragma once

#include <QScrollArea>

namespace tw {

// A vertical scroll view whose content stands in the vertical middle, at its
// own height and without scrolling, while it is shorter than the view; taller
// content fills the height and scrolls. Indicators stay hidden.
class VerticallyCentredScrollArea : public QScrollArea {
public:
    // The area takes ownership of `content`; `margins` pad it inside the scrolled box.
    explicit VerticallyCentredScrollArea(QWidget* content, QMargins margins = {}, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    bool fits() const;

private:
    QWidget* content_;
};

} // namespace tw
