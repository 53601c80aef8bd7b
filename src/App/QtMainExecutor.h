#pragma once

#include "Platform/Architecture/MainExecutor.h"

#include <QObject>
#include <QPointer>

namespace tw {

// Stores handle their actions on the Qt event loop: each posted task becomes a
// queued call on an object that lives on the main thread, so tasks run in the
// order they were posted, after the current event.
class QtMainExecutor final : public MainExecutor {
public:
    explicit QtMainExecutor(QObject* mainThreadObject);
    void post(std::function<void()> task) override;

private:
    QPointer<QObject> target_;
};

} // namespace tw
