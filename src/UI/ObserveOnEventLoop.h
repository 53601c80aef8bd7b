#pragma once

#include "Platform/Architecture/ObservationTracking.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace tw {

// How a screen redraws from its store: `render` runs now, inside observation
// tracking; when a field it read changes, `again` runs on the Qt loop, after the
// reducer has finished the action that changed it, and only while `owner` lives.
// `again` usually tracks anew (the screen's own observe or render).
[[nodiscard]] inline ObservationSubscription observeOnEventLoop(QObject* owner, const std::function<void()>& render,
                                                                std::function<void()> again) {
    return ObservationTracking::track(render, [owner = QPointer<QObject>(owner), again = std::move(again)] {
        QMetaObject::invokeMethod(
            owner.data(),
            [owner, again] {
                if (owner) again();
            },
            Qt::QueuedConnection);
    });
}

} // namespace tw
