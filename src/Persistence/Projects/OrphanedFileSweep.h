#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tw {

// The launch sweep of the app's Documents folder: files the store made or
// imported that no record names any more.
struct OrphanedFileSweep {
    using Time = std::filesystem::file_time_type;

    std::set<std::string, std::less<>> referencedNames;
    Time now = Time::clock::now();
    std::chrono::seconds gracePeriod{600};

    // Whether a top-level file of that name goes. Kept: preset thumbnails,
    // referenced names and anything modified within the grace period (a date
    // in the future counts as recent). Removed: only names this program gives
    // the files it puts there (imported media "<ID>.<ext>", the stills
    // "preview_<ID>.jpg" and its kin, the export screens'
    // "filtered_video_<seconds>.mov"), since the folder may be a link to one
    // that holds the user's own photos and clips. A file with no modification
    // date is judged by its name alone.
    bool removes(std::string_view name, std::optional<Time> modified) const;

    // Applies `removes` to the top level of the folder; folders are passed
    // over, and a removal or a listing that fails is passed over too.
    void run(const std::filesystem::path& documents) const;
};

// Whether the top level of the folder holds media: a file named as this
// program names its media and stills, or any photo or clip by extension, so
// that an emptied store beside a library is never taken for a new one.
// A folder that cannot be listed counts as holding media.
bool folderHoldsMedia(const std::filesystem::path& folder);

// The user's own documents folder ($HOME/Documents) or the home folder
// itself, which the sweep refuses to touch whatever it is configured with.
bool isUsersOwnDocumentsFolder(const std::filesystem::path& folder);

} // namespace tw
