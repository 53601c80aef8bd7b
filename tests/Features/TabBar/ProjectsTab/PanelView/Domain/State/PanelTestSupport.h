#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"
#include "Rendering/LutLoader.h"
#include "Support/TemporaryDirectory.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

// A render chain over an empty look library in a temporary folder.
class PanelTestLoader {
public:
    PanelTestLoader();
    LutLoader& loader() { return *loader_; }

private:
    TemporaryDirectory folder_{"tintwell-panel"};
    std::unique_ptr<LutLoader> loader_;
};

// Installs a look catalogue for the test's lifetime and empties it after.
class ScopedLookCatalogue {
public:
    explicit ScopedLookCatalogue(std::map<DirectoryName, std::vector<FilterData>> folders);
    ~ScopedLookCatalogue();
    ScopedLookCatalogue(const ScopedLookCatalogue&) = delete;
    ScopedLookCatalogue& operator=(const ScopedLookCatalogue&) = delete;
};

FilterData namedLook(std::string name);
SharedImage solidImage(int width, int height, float value = 0.5f);
ProjectData videoProject();
ProjectData imageProject();
PreparedPhoto preparedPhoto(int width, int height);

// A photo state with a prepared photo, or a video state without media.
PanelReducerState photoState(LutLoader& loader, ProjectData project = imageProject(), int width = 40, int height = 30);
PanelReducerState videoState(LutLoader& loader, ProjectData project = videoProject());

} // namespace tw::test
