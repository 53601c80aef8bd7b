#pragma once

#include <QWidget>

namespace tw {

// The rounded plate behind a player control: light glass in the newer look,
// the panel colour before it, where it also lets touches through to the
// button laid over it. Its corner radius grows with the fullscreen layout.
class ControlPlate : public QWidget {
public:
    ControlPlate(QWidget* parent, bool glass);

    void setCornerRadius(double radius);
    double cornerRadius() const { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool glass_;
    double radius_ = 20;
};

} // namespace tw
