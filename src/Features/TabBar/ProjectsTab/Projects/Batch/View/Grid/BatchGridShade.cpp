/*
 * Paints a single colour over its whole area and ignores the mouse, so a cell underneath still
 * gets its presses.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridShade.h"

#include <QPainter>

#include <algorithm>

namespace tw {

BatchGridShade::BatchGridShade(QColor color, QWidget* parent) : QWidget(parent), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BatchGridShade::setAlpha(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    update();
}

void BatchGridShade::paintEvent(QPaintEvent*) {
    if (alpha_ <= 0) return;
    QColor shown = color_;
    // The two alphas multiply: a colour at 30% with a fade of 0.5 is drawn at 15%.
    shown.setAlphaF(float(color_.alphaF() * alpha_));
    QPainter(this).fillRect(rect(), shown);
}

} // namespace tw
