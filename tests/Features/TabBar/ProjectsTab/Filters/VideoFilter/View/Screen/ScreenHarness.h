#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "../../Domain/VideoTestSupport.h"
#include "../../../../PanelView/Domain/State/PanelTestSupport.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Support/TemporaryDirectory.h"

#include <memory>
#include <string>
#include <vector>

namespace tw::test {

namespace va = video_action;
namespace pa = PanelActions;
using Video = VideoReducerState;
using Panel = PanelReducerState;

// Filmstrip tiles without decoding: plain frames at once.
class StubFrames final : public FilmstripFrameSource {
public:
    std::expected<SharedImage, MediaError> frame(const MediaTime&, const MediaTime&, const MediaSize&,
                                                 const VideoComposition*) const override {
        return std::make_shared<const PixelBuffer>(4, 3);
    }
};

// The video editor screen over a store whose reducer only records what it is
// sent and applies bindings (the editor's own and the panel's), so a test sets
// any state and sees every action the screen sends. Time runs on the kit's
// test clock; the store runs when the test settles it.
struct ScreenHarness {
    ScreenHarness() { kitApplication(); }
    ~ScreenHarness() {
        screen.reset();
        KitClock::flush();
    }

    TemporaryDirectory home{"tintwell-video-screen"};
    UserDefaults defaults{home.path() / "defaults.json"};
    PanelTestLoader loader;
    KitClock kit;
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    std::shared_ptr<MadeObjects> made = std::make_shared<MadeObjects>();
    std::shared_ptr<std::vector<VideoReducerAction>> sent = std::make_shared<std::vector<VideoReducerAction>>();
    std::shared_ptr<int> impacts = std::make_shared<int>(0);
    StabilizationScanFeed feed;
    // Set before open: the clip, how the editor makes its players and where
    // the screen takes its frames from (stand-ins by default).
    std::filesystem::path clip = sampleClip();
    VideoPlayerEnvironment environment = fakeEnvironment(made);
    TrimBandView::SourceFactory frames = [](std::shared_ptr<const Asset>) { return std::make_shared<const StubFrames>(); };
    std::optional<VideoFilterViewController::VideoStore> store;
    std::unique_ptr<VideoFilterViewController> screen;

    void open(VideoFilterViewController::Options options = {}, QSize size = {390, 844}) {
        Video state(clip, videoProject(), environment, loader.loader(), defaults);
        state.modify(Video::panelStateKey, [](Panel& p) { p.set(Panel::videoFileDurationKey, MediaTime::make(10, 1)); });
        Reducer<Video, VideoReducerAction> recording([sent = sent](Video& s, const VideoReducerAction& a) {
            sent->push_back(a);
            if (const auto* binding = tw::get_if<va::binding>(&a)) binding->apply(s);
            if (const auto* panel = tw::get_if<va::panel>(&a))
                if (const auto* binding = tw::get_if<pa::binding>(&panel->action))
                    s.modify(Video::panelStateKey, [&](Panel& p) { binding->apply(p); });
            return Effect<VideoReducerAction>::none();
        });
        store.emplace(std::move(state), std::move(recording), StoreOptions{.executor = main});
        options.scheduler = kit.scheduler;
        options.scanFeed = &feed;
        options.filmstripSource = frames;
        options.haptics.generateFeedback = [impacts = impacts](ImpactFeedbackStyle) { ++*impacts; };
        if (!options.background) options.background = [](std::function<void()> job) { job(); };
        screen = std::make_unique<VideoFilterViewController>(*store, nullptr, std::move(options));
        screen->resize(size);
        screen->show();
        settle();
    }

    template <class Key>
    void set(Key key, typename Key::Value value) {
        store->send(va::binding::set(key, std::move(value)));
        settle();
    }
    template <class Key>
    void setPanel(Key key, typename Key::Value value) {
        store->send(va::panel{pa::binding::set(key, std::move(value))});
        settle();
    }

    // Runs the store and the Qt loop until both are idle.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            main->runUntilIdle();
            KitClock::flush();
        }
    }
    void advance(double seconds) {
        kit.advance(std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds)));
        settle();
    }

    // The cases sent since the last call, bindings left out.
    std::vector<std::string> takeSent() {
        std::vector<std::string> names;
        for (const auto& a : *sent) {
            if (tw::holds_alternative<va::binding>(a)) continue;
            if (const auto* panel = tw::get_if<va::panel>(&a)) {
                if (tw::holds_alternative<pa::binding>(panel->action)) continue;
                names.push_back("panel." + std::string(caseNameOf(panel->action)));
                continue;
            }
            names.emplace_back(caseNameOf(a));
        }
        sent->clear();
        return names;
    }
    template <class Case>
    const Case* last() const {
        for (auto it = sent->rbegin(); it != sent->rend(); ++it)
            if (const auto* found = tw::get_if<Case>(&*it)) return found;
        return nullptr;
    }
};

using Names = std::vector<std::string>;

} // namespace tw::test
