#pragma once

#include "../../Domain/State/PanelTestSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "PanelViewTesting.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Architecture/Store.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

using PanelState = PanelReducer::State;
using PanelAction = PanelReducer::Action;
using PanelStore = Store<PanelState, PanelAction>;
using Strings = std::vector<std::string>;

// A real panel store over the panel reducer, stepped by hand. The panels get
// a view of it that records every action they send, in order.
class PanelStoreHarness {
public:
    explicit PanelStoreHarness(const std::function<void(PanelState&)>& prepare = {}) {
        kitApplication();
        PanelState state = videoState(loader_.loader());
        if (prepare) prepare(state);
        root_.emplace(std::move(state), PanelReducer{}, StoreOptions{.executor = main_});
    }

    PanelStore panelStore() const {
        return root_->scope<PanelState, PanelAction>([](const PanelState& s) -> const PanelState& { return s; },
                                                     [sent = sent_](PanelAction a) {
                                                         sent->push_back(a);
                                                         return a;
                                                     });
    }
    const PanelState& state() const { return root_->state(); }
    // An action from outside the panel (another screen, an undo): not recorded.
    void send(PanelAction action) {
        root_->send(std::move(action));
        settle();
    }

    // Handles what was sent and what effects send back, then lets the screens redraw.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            main_->runUntil([this] { return !root_->hasEffectsInFlight(); });
            KitClock::flush();
        }
    }

    const std::vector<PanelAction>& sent() const { return *sent_; }
    void clearSent() { sent_->clear(); }
    // One line per sent action: its case, with the payload of the cases the panels send.
    Strings sentLines() const {
        Strings lines;
        for (const PanelAction& a : *sent_) lines.push_back(describe(a));
        return lines;
    }

    static std::string describe(const PanelAction& action);

    KitClock clock;
    HapticsRecorder haptics;

private:
    PanelTestLoader loader_;
    std::shared_ptr<ManualExecutor> main_ = std::make_shared<ManualExecutor>();
    std::shared_ptr<std::vector<PanelAction>> sent_ = std::make_shared<std::vector<PanelAction>>();
    std::optional<PanelStore> root_;
};

inline std::string wholeText(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

inline std::string PanelStoreHarness::describe(const PanelAction& action) {
    namespace A = PanelActions;
    std::string line(caseNameOf(action));
    if (const auto* b = tw::get_if<A::binding>(&action)) {
        line += " " + std::string(b->key().name());
    } else if (const auto* e = tw::get_if<A::sliderFilterIntensityChanged>(&action)) {
        line += e->editing ? " on" : " off";
    } else if (const auto* w = tw::get_if<A::colorWheelChanged>(&action)) {
        line += " " + wholeText(w->hue) + " " + wholeText(w->strength);
    } else if (const auto* r = tw::get_if<A::setBlurRadius>(&action)) {
        line += " " + wholeText(r->value);
    }
    return line;
}

// Panels draw on the dark panel background of their host; grabs show them on it.
inline void darkBackground(QWidget& window) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(17, 17, 17));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

// The brightest grey level a widget draws: white text shows near 255.
inline int brightest(QWidget* widget) {
    const QImage picture = widget->grab().toImage();
    int most = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) most = std::max(most, qGray(picture.pixel(x, y)));
    return most;
}

// The value a recorded binding carries, when it binds `Key`.
template <class Key>
std::optional<typename Key::Value> boundValue(const PanelAction& action, Key key) {
    if (const auto* b = tw::get_if<PanelActions::binding>(&action))
        if (const auto* v = b->value(key)) return *v;
    return std::nullopt;
}

} // namespace tw::test
