#include "ImageFilterTestSupport.h"

#include "App/Analytics/IAnalyticsService.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Foundation/Json.h"

namespace tw::test {

namespace {

// The exhaustive store sees a panel change only through the fields listed here, so a new panel
// field that the editor writes has to be added. The project's crop and edits are compared on their
// own as well, so a difference in them counts whatever the project's own equality covers.
bool samePanel(const PanelReducerState& a, const PanelReducerState& b) {
    const auto samePreview = [](const std::optional<Image>& x, const std::optional<Image>& y) {
        // Presence is compared first, so y is dereferenced only when both hold an image; two empty
        // values are equal.
        return x.has_value() == y.has_value() && (!x || x->isSameImage(*y));
    };
    return a.id == b.id && a.project() == b.project() && a.project().crop == b.project().crop &&
           a.project().editCollection == b.project().editCollection && a.undoStack() == b.undoStack() &&
           a.redoStack() == b.redoStack() && a.originalImage() == b.originalImage() &&
           a.resizedImage() == b.resizedImage() && samePreview(a.currentFilteredPreview, b.currentFilteredPreview) &&
           a.editingMode() == b.editingMode() && a.selectedEditOption() == b.selectedEditOption() &&
           a.editCollection() == b.editCollection() && a.selectedFilter() == b.selectedFilter();
}

bool sameSession(const std::optional<BatchSession>& a, const std::optional<BatchSession>& b) {
    // After these two checks both sessions exist, which the dereferences below rely on.
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->projects.elements() == b->projects.elements() && a->currentID == b->currentID &&
           a->syncLook == b->syncLook && a->histories == b->histories && a->coverID == b->coverID &&
           a->ownLookIDs == b->ownLookIDs;
}

// Keeps events in a log shared with the fixture, so a test can still read them after the store
// that reported them is gone. Configuration and user properties are dropped.
class RecordingAnalytics : public IAnalyticsService {
public:
    explicit RecordingAnalytics(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}
    void configure(std::string_view) override {}
    void logEvent(std::string_view name, const std::optional<Json>& parameters) override {
        // Whoever reads the events has to take the same mutex, as events may be reported from
        // another thread.
        std::lock_guard lock(log_->mutex);
        // An event without parameters is stored with an empty object, so log entries can be
        // compared as Json without a check for absence.
        log_->events.emplace_back(std::string(name), parameters.value_or(Json::object()));
    }
    void setUserProperty(AnalyticsUserProperty, const std::optional<std::string>&) override {}
    void setUserId(std::string_view) override {}

private:
    std::shared_ptr<AnalyticsLog> log_;
};

} // namespace

// Images are compared with isSameImage, not by size, so replacing a picture with another of the
// same dimensions counts as a change that a test has to declare.
bool sameEditor(const ImageReducerState& a, const ImageReducerState& b) {
    const auto sameLazy = [](const std::optional<Image>& x, const std::optional<Image>& y) {
        return x.has_value() == y.has_value() && (!x || x->isSameImage(*y));
    };
    const auto sameBitmap = [](const std::optional<BitmapImage>& x, const std::optional<BitmapImage>& y) {
        return x.has_value() == y.has_value() && (!x || x->isSameImage(*y));
    };
    return samePanel(a.panelStateStorage_.value, b.panelStateStorage_.value) && a.alertStorage_ == b.alertStorage_ &&
           a.didShowSavePresetPrompt == b.didShowSavePresetPrompt && a.exportsStartedCount == b.exportsStartedCount &&
           a.exportsAfterPresetSheetStorage_ == b.exportsAfterPresetSheetStorage_ &&
           a.showsSavePresetPromptStorage_ == b.showsSavePresetPromptStorage_ &&
           a.imageStorage_.value.isSameImage(b.imageStorage_.value) &&
           sameLazy(a.previewImageStorage_.value, b.previewImageStorage_.value) &&
           sameBitmap(a.originalImageStorage_.value, b.originalImageStorage_.value) &&
           a.showOriginalImageStorage_ == b.showOriginalImageStorage_ &&
           sameSession(a.batchSessionStorage_.value, b.batchSessionStorage_.value) &&
           a.batchSwitchFailuresStorage_ == b.batchSwitchFailuresStorage_;
}

BitmapImage ImageFixture::photo(int width, int height) const {
    return BitmapImage::make(PixelBuffer(width, height), 1.0, ImageOrientation::up, false);
}

// The save counters are read from the fixture's defaults, so tests write those before asking for a
// state.
ImageReducerState ImageFixture::state(ProjectData project) {
    return ImageReducerState(photo(), photoState(loader.loader(), std::move(project)), defaults);
}

// Needs at least one member, because front() on an empty vector is undefined. The first member is
// both the project in the panel and the session's current one, and the session keeps the order
// given.
ImageReducerState ImageFixture::batchState(const std::vector<ProjectData>& members) {
    ImageReducerState editor = state(members.front());
    BatchSession session;
    for (const ProjectData& member : members) session.projects.append(member);
    session.currentID = members.front().id;
    editor.set(ImageReducerState::batchSessionKey, std::move(session));
    return editor;
}

ImageFilterClient ImageFixture::client() {
    // Each closure captures a copy, so changing the fixture's permission, photos or render
    // afterwards does not reach a client already made.
    return {.requestAddAuthorization = [status = authorization] { return status; },
            .decodeBatchPhoto = [decoded = photos, clock = clock, takes = decodeTakes](
                                    const std::filesystem::path& url) -> std::optional<DecodedBatchPhoto> {
                // Blocks the decoding thread until the test clock has advanced far enough. The
                // empty stop token can never be triggered, so cancelling the effect does not wake
                // it; only the clock does.
                if (takes.count() > 0) (void)clock->sleep(takes, std::stop_token{});
                const auto found = decoded.find(url.filename().string());
                if (found == decoded.end()) return std::nullopt;
                return found->second;
            },
            .renderExport = [image = rendered](const PhotoExportInput&) { return image; }};
}

// Leaves the panel state alone and returns no effect. Any panel change or follow-up action seen
// with it therefore comes from the editor. Only the case name is logged, not the payload.
ImageReducer ImageFixture::loggingPanel() const {
    return ImageReducer(ImageReducer::PanelBody(
        [log = panelLog](PanelReducer::State&, const PanelReducer::Action& action) {
            std::lock_guard lock(log->mutex);
            log->cases.emplace_back(caseNameOf(action));
            return Effect<PanelReducer::Action>::none();
        }));
}

// The closure captures the fixture itself, so the fixture has to be alive whenever the closure
// runs. client() is called at that point and takes the fixture's values as they are then.
TestStoreOptions<ImageReducerState> ImageFixture::options() {
    return {.dependencies =
                [this](DependencyValues& d) {
                    d.set<DateKey>(DateGenerator([] { return fixedDate(); }));
                    d.set<ClockKey>(clock);
                    d.set<UUIDKey>(UUIDGenerator::incrementing());
                    d.set<ImageFilterClientKey>(client());
                    AnalyticsAggregator aggregator;
                    aggregator.services[AnalyticsServiceType::firebase] = std::make_shared<RecordingAnalytics>(analytics);
                    d.set<AnalyticsAggregator>(aggregator);
                },
            .equal = sameEditor};
}

// The path is not meant to exist, so nothing can be read from it. The id is random, so two
// projects of the same name still differ, while the date is fixed and can be compared exactly.
ProjectData photoProject(const std::string& name) {
    return ProjectData::make(ProjectType::image("/nonexistent/" + name + ".jpg"), UUID::random(),
                             ImageFixture::fixedDate());
}

ProjectData clipProject(const std::string& name) {
    return ProjectData::make(ProjectType::video("/nonexistent/" + name + ".mov"), UUID::random(),
                             ImageFixture::fixedDate());
}

} // namespace tw::test
