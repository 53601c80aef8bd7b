#include "PanelTestSupport.h"

#include "Persistence/FileSystem/FileManagerService.h"
#include "Rendering/LutLibraryState.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

namespace tw::test {

namespace {

// Every panel state reaches the process-wide file service, which makes its
// folder on first use: keep that inside a sandbox for the whole run.
class SandboxEnvironment : public ::testing::Environment {
public:
    void SetUp() override { home_ = std::make_unique<TestHome>(); }
    void TearDown() override { home_.reset(); }

private:
    std::unique_ptr<TestHome> home_;
};

[[maybe_unused]] const auto* const sandbox = ::testing::AddGlobalTestEnvironment(new SandboxEnvironment);

} // namespace

PanelTestLoader::PanelTestLoader()
    : loader_(std::make_unique<LutLoader>(LutLibraryEnvironment{
          Bundle(folder_ / "resources"), std::make_shared<FileManagerService>(folder_ / "Documents"),
          folder_ / "Caches", Date::now})) {}

ScopedLookCatalogue::ScopedLookCatalogue(std::map<DirectoryName, std::vector<FilterData>> folders) {
    LutLibraryState::shared().install(std::move(folders), {});
}

ScopedLookCatalogue::~ScopedLookCatalogue() { LutLibraryState::shared().install({}, {}); }

FilterData namedLook(std::string name) {
    FilterData look;
    look.id = UUID::random();
    look.name = std::move(name);
    return look;
}

SharedImage solidImage(int width, int height, float value) {
    PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = i % 4 == 3 ? 1.0f : value;
    return std::make_shared<const PixelBuffer>(std::move(pixels));
}

ProjectData videoProject() { return ProjectData::make(ProjectType::video("/nonexistent/clip.mov")); }
ProjectData imageProject() { return ProjectData::make(ProjectType::image("/nonexistent/photo.jpg")); }

PreparedPhoto preparedPhoto(int width, int height) {
    return PreparedPhoto{ImageOrientation::right, solidImage(width, height), solidImage(20, 15)};
}

PanelReducerState photoState(LutLoader& loader, ProjectData project, int width, int height) {
    return PanelReducerState(loader, nullptr, nullptr, nullptr, std::move(project), preparedPhoto(width, height));
}

PanelReducerState videoState(LutLoader& loader, ProjectData project) {
    return PanelReducerState(loader, nullptr, nullptr, nullptr, std::move(project));
}

} // namespace tw::test
