#pragma once

#include "../../../PanelView/Domain/State/PanelTestSupport.h"
#include "App/Analytics/AnalyticsAggregator.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageFilterClient.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducer.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Dependencies/TestClock.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Support/TemporaryDirectory.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tw::test {

using ImageStore = TestStore<ImageReducerState, ImageReducerAction>;

// Names of what reached a stand-in panel, in order.
struct PanelLog {
    std::mutex mutex;
    std::vector<std::string> cases;
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex);
        return std::exchange(cases, {});
    }
};

// Analytics events reported, as name and parameters.
struct AnalyticsLog {
    std::mutex mutex;
    std::vector<std::pair<std::string, Json>> events;
};

// The editor's state fields and the panel fields the editor writes: what the
// exhaustive store compares (the state itself has no equality).
bool sameEditor(const ImageReducerState& a, const ImageReducerState& b);

struct ImageFixture {
    TemporaryDirectory folder{"tintwell-image-editor"};
    UserDefaults defaults{folder / "UserDefaults.json"};
    PanelTestLoader loader;
    std::shared_ptr<PanelLog> panelLog = std::make_shared<PanelLog>();
    std::shared_ptr<AnalyticsLog> analytics = std::make_shared<AnalyticsLog>();
    std::shared_ptr<std::atomic<int>> uuids = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    PhotoAuthorizationStatus authorization = PhotoAuthorizationStatus::authorized;
    BitmapImage rendered = BitmapImage::make(PixelBuffer(8, 6), 1.0, ImageOrientation::up, false);
    // Decoded stills by file name; a missing name fails to decode.
    std::map<std::string, DecodedBatchPhoto> photos;
    // How long each decode takes on the test clock; the clock must pass it
    // before the test ends.
    std::chrono::milliseconds decodeTakes{0};

    static Date fixedDate() { return Date::fromSecondsSince1970(1735600000); }

    BitmapImage photo(int width = 40, int height = 30) const;
    ImageReducerState state(ProjectData project = imageProject());
    // A batch of photo projects (and a video when asked), the first on screen.
    ImageReducerState batchState(const std::vector<ProjectData>& members);

    ImageFilterClient client();
    // The real panel reducer, or a stand-in that logs what reaches it.
    ImageReducer realPanel() const { return ImageReducer(); }
    ImageReducer loggingPanel() const;
    TestStoreOptions<ImageReducerState> options();
};

ProjectData photoProject(const std::string& name);
ProjectData clipProject(const std::string& name);

} // namespace tw::test
