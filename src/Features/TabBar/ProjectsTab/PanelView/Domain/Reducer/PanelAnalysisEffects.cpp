#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelAnalysisEffects.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaClient.h"
#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "UI/Core/ImageRedraw.h"

namespace tw::panel_effects {

namespace A = PanelActions;
using Action = PanelReducer::Action;

SharedImage fittedThumbnail(const SharedImage& image) {
    const BitmapImage bitmap{image, 1.0, ImageOrientation::up, true};
    return aspectFitted(bitmap, kMediaThumbnailSide, kMediaThumbnailSide).pixels;
}

PanelEffect panelOpening(const ProjectData& project, SharedImage original, SharedImage resized) {
    if (project.type.isVideo()) {
        SharedImage stored = project.originalImage, storedResized = project.resizedImage;
        auto unreadOriginal = project.unreadOriginal, unreadResized = project.unreadResized;
        return PanelEffect::run([stored, storedResized, unreadOriginal, unreadResized](Send<Action> send,
                                                                                       std::stop_token) mutable {
            send(Action{A::loadPresets{}});
            // The stills a launch left on disk, read now the editor shows them.
            if (!stored && unreadOriginal) stored = readStoredStill(*unreadOriginal);
            if (!storedResized && unreadResized) storedResized = readStoredStill(*unreadResized);
            if (stored && storedResized)
                send(Action{A::imagesCreated{stored, storedResized}});
            else
                send(Action{A::createOriginalImage{}});
        });
    }
    return PanelEffect::run([original, resized](Send<Action> send, std::stop_token) {
        send(Action{A::loadPresets{}});
        if (!original || !resized) return;
        send(Action{A::imagesCreated{original, resized}});
        send(Action{A::filter{}});
    });
}

PanelEffect logDetection(std::shared_ptr<const Asset> asset) {
    if (!asset) return PanelEffect::none();
    auto detect = dependency<PanelMediaClientKey>().detectBaseLog;
    return PanelEffect::run([asset, detect](Send<Action> send, std::stop_token) {
        const auto profile = detect(*asset);
        if (!profile || *profile == CurrentBaseLog::regular) return;
        send(Action{A::logVideoDetected{*profile}});
    });
}

PanelEffect firstStill(std::shared_ptr<const ImageGenerator> generator, MediaTime time) {
    if (!generator) return PanelEffect::none();
    auto copyImage = dependency<PanelMediaClientKey>().copyImage;
    return PanelEffect::run([generator, time, copyImage](Send<Action> send, std::stop_token) {
        auto image = copyImage(*generator, time);
        if (!image || !*image) return;
        send(Action{A::imagesCreated{*image, fittedThumbnail(*image)}});
    });
}

PanelEffect trimPoster(std::shared_ptr<const Asset> asset, MediaTime time) {
    if (!asset) return PanelEffect::none();
    auto copyImage = dependency<PanelMediaClientKey>().copyImage;
    return PanelEffect::run([asset, time, copyImage](Send<Action> send, std::stop_token) {
        ImageGenerator generator(*asset);
        generator.appliesPreferredTrackTransform = true;
        // The poster is the first frame of the trimmed clip, not the nearest keyframe.
        generator.requestedTimeToleranceBefore = MediaTime::zero;
        generator.requestedTimeToleranceAfter = MediaTime::zero;
        auto image = copyImage(generator, time);
        if (!image || !*image) {
            send(Action{A::save{}});
            return;
        }
        send(Action{A::trimPosterCreated{*image, fittedThumbnail(*image)}});
    });
}

PanelEffect saveHandOver(ProjectData project) {
    return PanelEffect::run([project = std::move(project)](Send<Action> send, std::stop_token) {
        send(Action{A::saveProject{project}});
    });
}

PanelEffect stabilizationAnalysis(std::shared_ptr<const Asset> asset, std::optional<MediaTimeRange> timeRange) {
    if (!asset) return PanelEffect::none();
    const PanelMediaClient client = dependency<PanelMediaClientKey>();
    return PanelEffect::run([asset, timeRange, client](Send<Action> send, std::stop_token stop) {
        StabilizationScanFeed& feed = *client.scanFeed;
        feed.reset();
        const auto progress = [&send](double fraction) { send(Action{A::stabilizeProgress{fraction}}); };
        const auto scan = [&feed](StabilizationScanFrame frame) { feed.push(std::move(frame)); };
        auto result = client.analyzeStabilization(*asset, timeRange, progress, scan, stop);
        if (result) {
            send(Action{A::stabilizeAnalysisFinished{*result}});
        } else if (!result.error().isCancellation()) {
            client.recordAnalysisFailure(result.error());
            send(Action{A::stabilizeAnalysisFailed{}});
        }
        // A new run, or the overlay after this one, must not see this run's frames.
        feed.reset();
    });
}

} // namespace tw::panel_effects
