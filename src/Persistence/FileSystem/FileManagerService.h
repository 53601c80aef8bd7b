#pragma once

#include "Persistence/FileSystem/DirectoryName.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace tw {

enum class CubeFileSaveResult { stored, notStored };

// Owns the user's Imported folder of LUT files in the app's Documents directory.
// No operation throws: failures print "FileManagerService: Error <operation>: <reason>"
// and fall back (empty list, nothing stored, nothing deleted).
class FileManagerService {
public:
    // A copied LUT is read whole into memory; larger files are refused.
    static constexpr std::uintmax_t kMaximumCubeFileBytes = 128ull * 1024 * 1024;

    explicit FileManagerService(std::filesystem::path documentsURL);

    // The process-wide service over the app's Documents directory, with the Imported
    // folder created on first use.
    static FileManagerService& shared();

    const std::filesystem::path& documentsURL() const { return documentsURL_; }
    std::filesystem::path url(DirectoryName directory) const;
    void createDirectoryIfNeeded(DirectoryName directory) const;
    // Every entry (hidden files included) in the order the system lists them; empty
    // when the folder is missing or unreadable.
    std::vector<std::filesystem::path> contentsOfDirectory(DirectoryName directory) const;
    // The same listing, but a folder that is there and cannot be read (a file in its
    // place, no permission) is an error rather than an empty folder, so a caller
    // that keeps a copy of the listing does not replace it with nothing. A missing
    // folder is an empty one: nothing has been imported yet.
    std::expected<std::vector<std::filesystem::path>, std::error_code> listDirectory(DirectoryName directory) const;
    // Copies the file into the folder under its own name. The edit panel has already
    // refused a name that is in use, so an existing file of that name is replaced,
    // atomically, to keep the file in step with the look in memory and in the cache.
    CubeFileSaveResult saveCubeFile(const std::filesystem::path& source, DirectoryName directory) const;
    // Removes the entry whose file name, or name without extension, equals `name`
    // exactly. Letter case counts: looks are named by their file's base name, and
    // on this file system "Warm" and "warm" are two looks with two files. False
    // when such an entry is there and stays (it could not be removed, or the
    // folder could not be read); true when none is left, also when none was there.
    [[nodiscard]] bool deleteCubeFile(std::string_view name, DirectoryName directory) const;

private:
    std::filesystem::path documentsURL_;
};

} // namespace tw
