#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tw {

// A column that fills its width, or, given a cap, holds its padded content to
// that width and keeps it centred however wide it grows.
class CappedColumn : public QWidget {
public:
    CappedColumn(QMargins margins, std::optional<int> maximumWidth, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMargins margins_;
    std::optional<int> maximumWidth_;
    QVBoxLayout* column_;
};

} // namespace tw
