#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportAction.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportClient.h"
#include "Platform/Architecture/Effect.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace tw {

struct SavePhotoInputs {
    BitmapImage image;
    std::optional<std::filesystem::path> sourceURL;
    // As read when the save started.
    bool reviewAsked = false;
};

struct SaveVideoInputs {
    VideoRenderJob job;
    std::optional<ProExportSettings> proSettings;
    // Read for the cancel flag; the render itself holds the loader weakly.
    std::shared_ptr<LutLoader> loader;
    // What the loader's cancel reaches: the standard render's stop or the pro
    // render's handle. The effect's own stop reaches them too, and only them: by
    // then the loader may already hold a newer save's.
    std::stop_source renderStop;
    std::shared_ptr<ProExportHandle> proHandle;
    bool reviewAsked = false;
};

// The export flow's asynchronous work. Each effect captures copies and reaches
// the engine and the library only through the `exportClient`,
// `exportSystemClient` and `clock` dependencies, resolved when it is made (in
// the reducer). An effect that is cancelled sends nothing more. A video save
// that is stopped stops its render and never saves the movie; a library save
// already under way is never cut in half.
struct ExportEffects {
    static constexpr std::chrono::milliseconds kPhotoTick{50};
    static constexpr int kPhotoTicks = 8;
    static constexpr std::chrono::milliseconds kRateUsDelay{500};

    // The video path when there is a clip, else the photo path, else nothing.
    static Effect<ExportAction> saveSession(const std::optional<std::filesystem::path>& videoURL,
                                            const std::optional<BitmapImage>& image);
    // Progress 0, then 0.1 to 0.8 every 50 ms, then the save, then 1.
    static Effect<ExportAction> savePhoto(SavePhotoInputs inputs);
    // Keeps the screen awake, renders, checks and saves the movie, and reports.
    static Effect<ExportAction> saveVideo(SaveVideoInputs inputs);
    // The permission alert when the library refuses, else what failed in the
    // user's words (the error's own text, which names files and libraries, goes
    // to the log). The flow is not complete: nothing was saved, so no success
    // screen follows, and answering the alert leaves the export.
    static Effect<ExportAction> savingError(std::string title, ExportError error);
    // What the alert says of a failed save.
    static std::string userMessage(const ExportError& error);
};

} // namespace tw
