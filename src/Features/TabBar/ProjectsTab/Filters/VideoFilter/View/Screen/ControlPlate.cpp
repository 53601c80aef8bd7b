#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ControlPlate.h"

#include "UI/KitColors.h"

#include <QPainter>

namespace tw {

ControlPlate::ControlPlate(QWidget* parent, bool glass) : QWidget(parent), glass_(glass) {
    if (!glass_) setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void ControlPlate::setCornerRadius(double radius) {
    if (radius == radius_) return;
    radius_ = radius;
    update();
}

void ControlPlate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(glass_ ? QColor(255, 255, 255, 36) : assetColor(AssetColor::background));
    p.drawRoundedRect(rect(), radius_, radius_);
}

} // namespace tw
