#pragma once

#include <QFont>
#include <QWidget>

#include <optional>
#include <string>

namespace tw {

// The time above the trim bar while something is dragged. Each character
// sits in a fixed cell, so the digits do not shift while the time changes.
class TrimTimeBubble : public QWidget {
public:
    explicit TrimTimeBubble(QWidget* parent = nullptr);

    // Redraws only when the text changed.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    // The widest digit in the bubble's font, rounded up, plus 0.6.
    double digitWidth() const;
    QSize bubbleSize() const;
    QSize sizeHint() const override { return bubbleSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font_;
    std::string text_;
    mutable std::optional<double> digitWidth_;
};

} // namespace tw
