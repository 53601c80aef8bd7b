/*
 * Builds the title and message pairs shown when one of the program's files cannot be read. The
 * notices that name a place go through one helper; the photo notice carries fixed text, with no
 * path to fill in.
 */
#include "Features/TabBar/ProjectsTab/Projects/Domain/UnreadableFileNotices.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

namespace tw {

namespace {

// `title` and `message` are localization keys, not text to show. The message is localized before
// the path goes in, so each translation decides where the path stands.
BatchNotice notice(std::string_view title, std::string_view message, const std::filesystem::path& place) {
    return {localized(title), formatLocalized(localized(message), {place.string()})};
}

} // namespace

BatchNotice unreadableSettingsNotice(const std::filesystem::path& keptAs) {
    return notice("projects.unreadable_settings.title", "projects.unreadable_settings.message", keptAs);
}

BatchNotice unreadableBatchesNotice(const std::filesystem::path& folder) {
    return notice("projects.unreadable_batches.title", "projects.unreadable_batches.message", folder);
}

BatchNotice unreadablePresetsNotice(const std::filesystem::path& file) {
    return notice("projects.unreadable_presets.title", "projects.unreadable_presets.message", file);
}

BatchNotice unreadablePhotoNotice() {
    return {localized("projects.unreadable_photo.title"), localized("projects.unreadable_photo.message")};
}

} // namespace tw
