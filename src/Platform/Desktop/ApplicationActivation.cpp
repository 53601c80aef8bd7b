#include "Platform/Desktop/ApplicationActivation.h"

#include "Platform/Desktop/NotificationCenter.h"

#include <QGuiApplication>

#include <mutex>

namespace tw {

bool observeApplicationActivation() {
    static std::mutex mutex;
    static bool observing = false;
    std::lock_guard lock(mutex);
    if (observing) return true;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr) return false;
    // The application object as context: the post runs on the main thread.
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) NotificationCenter::defaultCenter().post(applicationDidBecomeActiveNotification);
    });
    observing = true;
    return true;
}

} // namespace tw
