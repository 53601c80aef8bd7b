#include "App/QtMainExecutor.h"

#include <QMetaObject>

namespace tw {

QtMainExecutor::QtMainExecutor(QObject* mainThreadObject) : target_(mainThreadObject) {}

void QtMainExecutor::post(std::function<void()> task) {
    // After the loop's object is gone (the app is quitting) there is no main thread
    // left to run on; the task is dropped, as the stores are going away too.
    if (!target_) return;
    QMetaObject::invokeMethod(target_.data(), std::move(task), Qt::QueuedConnection);
}

} // namespace tw
