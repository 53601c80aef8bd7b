#include "App/RootView/DarkAppearance.h"

#include <QApplication>
#include <QStyleFactory>

namespace tw {

QPalette darkPalette() {
    QPalette palette;
    const QColor window(0x10, 0x10, 0x10), base(0x1C, 0x1C, 0x1E), text(Qt::white), dim(0x8E, 0x8E, 0x93);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dim);
    palette.setColor(QPalette::BrightText, Qt::red);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dim);
    return palette;
}

void applyDarkAppearance(QApplication& app) {
    // The native styles draw from the desktop's theme; Fusion draws from the palette alone.
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    app.setPalette(darkPalette());
}

} // namespace tw
