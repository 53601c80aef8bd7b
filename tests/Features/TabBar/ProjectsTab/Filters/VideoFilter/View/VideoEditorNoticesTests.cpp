#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoEditorNotices.h"

#include "../../../PanelView/Domain/State/PanelTestSupport.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerAction.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Architecture/Store.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/LogConversionNotice.h"
#include "UI/ToastView.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using namespace std::chrono_literals;
namespace pa = PanelActions;
using Panel = PanelReducerState;
using Ack = VideoEditorNotices::Acknowledgement;

// The panel's flags drive the block; the video editor's prompt flag, which the
// panel does not have, stands on the panel's `isStabilizing` here.
struct NoticesHarness {
    NoticesHarness() {
        Reducer<Panel, PanelReducerAction> bindings([](Panel& s, const PanelReducerAction& a) {
            if (auto* binding = tw::get_if<pa::binding>(&a)) binding->apply(s);
            return Effect<PanelReducerAction>::none();
        });
        store.emplace(videoState(loader.loader()), std::move(bindings), StoreOptions{.executor = main});
        screen.resize(390, 700);
        screen.setContentsMargins(0, 47, 0, 0);
        screen.show();
        notices = new VideoEditorNotices(&screen, wiring(), kit.scheduler);
        settle();
    }

    VideoEditorNotices::Screen wiring() {
        VideoEditorNotices::Screen s;
        s.read = [this] {
            const Panel& p = store->state();
            return VideoEditorNotices::Flags{p.isStabilizing(), p.showSavePresetSheet(), p.showPresetSavedToast(),
                                             p.showsLogConversionNotice(), p.showsStabilizationTrimNotice()};
        };
        // What the reducers do with each acknowledgement: lower the flag.
        s.send = [this](Ack ack) {
            acks.push_back(ack);
            if (ack == Ack::presetSavedToast) set(Panel::showPresetSavedToastKey, false);
            if (ack == Ack::logConversionNotice) set(Panel::showsLogConversionNoticeKey, false);
            if (ack == Ack::stabilizationTrimNotice) set(Panel::showsStabilizationTrimNoticeKey, false);
        };
        s.updateSavePresetButtonState = [this] { ++buttonUpdates; };
        s.presentSavePresetPrompt = [this] {
            ++prompts;
            prompt = new QWidget(&screen);
            return prompt;
        };
        s.presentSavePresetSheet = [this] { ++sheets; };
        s.toastHost = [this] { return &screen; };
        s.noticeHost = [this] { return &screen; };
        s.navigationBar = [this] { return bar; };
        s.backButton = [] { return nullptr; };
        return s;
    }

    template <class Key>
    void set(Key key, typename Key::Value value) {
        store->send(PanelReducerAction{pa::binding::set(key, std::move(value))});
    }
    template <class Key>
    void raise(Key key, typename Key::Value value = true) {
        set(key, std::move(value));
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            KitClock::flush();
        }
    }
    // ToastView has no meta-object of its own, so findChildren cannot tell it apart.
    std::vector<ToastView*> toasts() const {
        std::vector<ToastView*> found;
        for (QObject* child : screen.children())
            if (auto* toast = dynamic_cast<ToastView*>(child)) found.push_back(toast);
        return found;
    }
    QString noticeText() const { return notices->notice() ? notices->notice()->label()->text() : QString(); }

    struct Application {
        Application() { kitApplication(); }
    } application;
    PanelTestLoader loader;
    KitClock kit;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::optional<Store<Panel, PanelReducerAction>> store;
    QWidget screen;
    QWidget* bar = nullptr;
    QWidget* prompt = nullptr;
    VideoEditorNotices* notices = nullptr;
    std::vector<Ack> acks;
    int buttonUpdates = 0, prompts = 0, sheets = 0;
};

TEST(VideoEditorNotices, TheSheetAndThePromptArePresentedOnceWhileTheirFlagsStayUp) {
    NoticesHarness h;
    EXPECT_EQ(h.buttonUpdates, 1);
    h.raise(Panel::showSavePresetSheetKey);
    h.raise(Panel::isStabilizingKey); // the prompt's flag; the block runs again
    h.raise(Panel::showsStabilizationTrimNoticeKey);
    EXPECT_EQ(h.sheets, 1);
    EXPECT_EQ(h.prompts, 1);
    EXPECT_TRUE(h.notices->isPresetSheetPresented());
    EXPECT_GE(h.buttonUpdates, 3);

    h.raise(Panel::showSavePresetSheetKey, false);
    EXPECT_FALSE(h.notices->isPresetSheetPresented());
    h.raise(Panel::showSavePresetSheetKey);
    EXPECT_EQ(h.sheets, 2) << "a sheet that was put away comes again";

    delete h.prompt;
    h.raise(Panel::showSavePresetSheetKey, false);
    EXPECT_EQ(h.prompts, 2) << "the flag still up once the prompt is gone";
}

TEST(VideoEditorNotices, TheToastStaysItsTimeWhileItsFlagDropsAfterHalfASecond) {
    NoticesHarness h;
    h.raise(Panel::showPresetSavedToastKey);
    const auto toasts = h.toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.front()->messageLabel()->text(), QString::fromStdString(localized("preset.saved_toast")));
    h.kit.advance(450ms);
    EXPECT_TRUE(h.acks.empty());
    h.kit.advance(100ms);
    h.settle();
    EXPECT_EQ(h.acks, std::vector<Ack>{Ack::presetSavedToast});
    EXPECT_FALSE(h.store->state().showPresetSavedToast());
    EXPECT_EQ(h.toasts().size(), 1u) << "the toast itself is still up";
}

TEST(VideoEditorNotices, ALogNoticeOffScreenWaitsForTheScreenAndASecondNoticeIsDropped) {
    NoticesHarness h;
    h.raise(Panel::showsLogConversionNoticeKey);
    EXPECT_EQ(h.acks, std::vector<Ack>{Ack::logConversionNotice}) << "cleared on the next turn either way";
    EXPECT_TRUE(h.notices->isLogNoticePending());
    EXPECT_FALSE(h.notices->notice());

    h.notices->setOnScreen(true);
    EXPECT_FALSE(h.notices->isLogNoticePending());
    EXPECT_EQ(h.noticeText(), QString::fromStdString(localized("edit.log_converted_notice")));

    h.raise(Panel::showsStabilizationTrimNoticeKey);
    EXPECT_EQ(h.acks, (std::vector<Ack>{Ack::logConversionNotice, Ack::stabilizationTrimNotice}));
    EXPECT_EQ(h.noticeText(), QString::fromStdString(localized("edit.log_converted_notice")));
    EXPECT_FALSE(h.store->state().showsStabilizationTrimNotice());
}

TEST(VideoEditorNotices, TheNoticeCentresOnTheBarOrSitsBelowTheSafeArea) {
    struct Case {
        const char* name;
        bool withBar, barHidden;
        double y;
    };
    for (const Case& c : {Case{"bar", true, false, 10 + 22}, Case{"hidden bar", true, true, 47 + 22},
                          Case{"no bar", false, false, 47 + 22}}) {
        NoticesHarness h;
        if (c.withBar) {
            h.bar = new QWidget(&h.screen);
            h.bar->setGeometry(0, 10, 390, 44);
            h.bar->setVisible(!c.barHidden);
        }
        h.notices->setOnScreen(true);
        h.raise(Panel::showsStabilizationTrimNoticeKey);
        ASSERT_TRUE(h.notices->notice()) << c.name;
        EXPECT_EQ(h.noticeText(), QString::fromStdString(localized("edit.stabilize.trim_changed"))) << c.name;
        EXPECT_DOUBLE_EQ(QRectF(h.notices->notice()->label()->geometry()).center().y(), c.y) << c.name;
    }
}

} // namespace
} // namespace tw::test
