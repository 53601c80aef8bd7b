#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace tw {

void setViewAlpha(QWidget* view, double alpha) {
    if (!view) return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        if (alpha >= 1) return;
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
    effect->setEnabled(alpha < 1);
}

double viewAlpha(const QWidget* view) {
    const auto* effect = view ? qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect && effect->isEnabled() ? effect->opacity() : 1.0;
}

} // namespace tw
