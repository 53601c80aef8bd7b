#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace tw {

// A plain container that places its children itself whenever it is resized
// (or asked to), and may fill a rounded background.
class AdjustLayoutHost : public QWidget {
public:
    explicit AdjustLayoutHost(QWidget* parent = nullptr) : QWidget(parent) {}

    std::function<void(QSize)> place;
    std::optional<QColor> background;
    double cornerRadius = 0;

    void relayout() {
        if (place) place(size());
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Every child of `host` covers it wholly.
void pinChildren(AdjustLayoutHost* host);

} // namespace tw
