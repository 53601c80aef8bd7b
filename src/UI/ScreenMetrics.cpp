#include "UI/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace tw {

double mainScreenHeight() {
    static const double height = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? static_cast<double>(screen->geometry().height()) : 0.0;
    }();
    return height;
}

} // namespace tw
