/*
 * Tints a button through its palette: two colour roles change on a copy, which is then handed back
 * to the button.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProminentGreenButton.h"

#include "UI/KitColors.h"

#include <QAbstractButton>
#include <QPalette>

namespace tw {

void applyProminentGreenButton(QAbstractButton& button) {
    QPalette palette = button.palette();
    const QColor tint = assetColor(AssetColor::main);
    palette.setColor(QPalette::Button, tint);
    palette.setColor(QPalette::Highlight, tint);
    button.setPalette(palette);
}

} // namespace tw
