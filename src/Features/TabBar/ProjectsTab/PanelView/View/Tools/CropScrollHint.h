#pragma once

#include <QWidget>

namespace tw {

// The small track under the aspect strip whose thumb shows how far the row is
// scrolled. It takes no pointer events and is not announced.
class CropScrollHint : public QWidget {
public:
    explicit CropScrollHint(QWidget* parent = nullptr);

    QWidget* thumb() const { return thumb_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* thumb_;
};

} // namespace tw
