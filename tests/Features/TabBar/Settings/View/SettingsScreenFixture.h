#pragma once

#include "Features/TabBar/Settings/View/SettingsStore.h"
#include "KitApplication.h"
#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "SettingsFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace tw::test {

// A live settings store on a hand-stepped loop that notes every action it reduces.
struct SettingsScreenFixture : SettingsFixture {
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<std::vector<std::string>> actions = std::make_shared<std::vector<std::string>>();
    SettingsStore store = makeStore();

    SettingsScreenFixture() { kitApplication(); }

    SettingsStore makeStore() {
        kitApplication();
        Reducer<State, Action> noting = [log = actions, inner = SettingsReducer::body()](State& s, const Action& a) {
            log->emplace_back(caseNameOf(a));
            return inner.reduce(s, a);
        };
        return SettingsStore(state(), std::move(noting),
                             {.executor = main, .dependencies = [this](DependencyValues& d) {
                                  d.set<URLOpenerKey>(opener);
                                  d.set<SettingsClientKey>(client());
                                  d.set<ProductLinksKey>(links);
                              }});
    }

    // Runs what the screens sent, then what the screens do in answer.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            QCoreApplication::processEvents();
        }
    }

    void click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    std::vector<std::string> takeActions() {
        auto taken = *actions;
        actions->clear();
        return taken;
    }
};

} // namespace tw::test
