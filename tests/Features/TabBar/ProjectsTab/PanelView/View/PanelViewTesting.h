#pragma once

#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "UI/Core/HapticsClient.h"

#include <QPoint>
#include <QPointF>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace tw::test {

// Records the impacts that the controls ask for.
struct HapticsRecorder {
    std::shared_ptr<std::vector<ImpactFeedbackStyle>> impacts = std::make_shared<std::vector<ImpactFeedbackStyle>>();

    HapticsClient client() const {
        auto log = impacts;
        return {[log](ImpactFeedbackStyle style) { log->push_back(style); }, [](NotificationFeedbackType) {}};
    }
    std::size_t count() const { return impacts->size(); }
};

// Builds a control while the haptics dependency is the recorder's.
template <class Make>
auto withHaptics(const HapticsRecorder& recorder, Make&& make) {
    return withDependencies([&](DependencyValues& d) { d.set<HapticsClientKey>(recorder.client()); },
                            std::forward<Make>(make));
}

// A log of callback calls as short texts, so one expectation shows their order.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
};

inline QPoint pt(QPointF p) { return p.toPoint(); }

// Press, moves through the given points, release at the last one.
inline void dragThrough(QWidget* widget, QPoint from, std::initializer_list<QPoint> through) {
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QPoint last = from;
    for (QPoint p : through) {
        QTest::mouseMove(widget, p);
        last = p;
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, last);
}

} // namespace tw::test
