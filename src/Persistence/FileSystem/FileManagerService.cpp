/*
 * Maps each directory to a folder below one documents path and lists, fills and clears those
 * folders. The service keeps no record of their contents, so every call asks the file system
 * again. File system calls take an error code instead of throwing, and each failure becomes a
 * return value, a line on the error stream, or both.
 */
#include "Persistence/FileSystem/FileManagerService.h"

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/FileName.h"

#include <iostream>
#include <string>

namespace tw {

namespace {

// The operation brings its own trailing space, since the subject follows it directly: "saving cube
// data to " and "Warm.cube" join into one phrase.
void printError(std::string_view operation, std::string_view subject, std::string_view reason) {
    std::cerr << "FileManagerService: Error " << operation << subject << ": " << reason << '\n';
}

bool isDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// The name may come with or without its extension: both "Warm.cube" and "Warm" match the file
// Warm.cube, while "warm" does not.
bool namesLook(const std::filesystem::path& entry, std::string_view name) {
    return entry.filename().string() == name || entry.stem().string() == name;
}

struct Listing {
    std::vector<std::filesystem::path> entries;
    std::error_code error;
};

// An error may come from opening the folder or from any later step. Either way the entries
// gathered so far are dropped, so a caller never takes half a listing for a whole one.
Listing list(const std::filesystem::path& folder) {
    Listing listing;
    std::filesystem::directory_iterator it(folder, listing.error);
    for (; !listing.error && it != std::filesystem::directory_iterator(); it.increment(listing.error)) {
        listing.entries.push_back(it->path());
    }
    if (listing.error) listing.entries.clear();
    return listing;
}

} // namespace

FileManagerService::FileManagerService(std::filesystem::path documentsURL) : documentsURL_(std::move(documentsURL)) {}

FileManagerService& FileManagerService::shared() {
    // Made once, even when several threads ask first, and never destroyed, so it can still be used
    // while other static objects are torn down at exit.
    static FileManagerService* service = [] {
        auto* made = new FileManagerService(AppPaths::shared().documents());
        made->createDirectoryIfNeeded(DirectoryName::imported);
        return made;
    }();
    return *service;
}

std::filesystem::path FileManagerService::url(DirectoryName directory) const {
    return documentsURL_ / std::string(rawValue(directory));
}

void FileManagerService::createDirectoryIfNeeded(DirectoryName directory) const {
    const std::filesystem::path folder = url(directory);
    if (isDirectory(folder)) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Looks at the folder again instead of relying on the error code alone, since something other
    // than a folder may hold the name.
    if (ec || !isDirectory(folder)) {
        printError("creating directory ", rawValue(directory), ec ? ec.message() : "a file of that name is in the way");
    }
}

std::vector<std::filesystem::path> FileManagerService::contentsOfDirectory(DirectoryName directory) const {
    // One way to list a folder; this caller only cannot tell a failure from an empty folder.
    return listDirectory(directory).value_or(std::vector<std::filesystem::path>{});
}

std::expected<std::vector<std::filesystem::path>, std::error_code> FileManagerService::listDirectory(
    DirectoryName directory) const {
    const std::filesystem::path folder = url(directory);
    std::error_code ec;
    const auto status = std::filesystem::status(folder, ec);
    // This test has to come before the one on ec: a missing path may set ec as well, and would
    // then be reported as an error instead of an empty folder.
    if (status.type() == std::filesystem::file_type::not_found) return std::vector<std::filesystem::path>{};
    if (ec) return std::unexpected(ec);
    if (status.type() != std::filesystem::file_type::directory) {
        return std::unexpected(std::make_error_code(std::errc::not_a_directory));
    }
    Listing listing = list(folder);
    if (listing.error) {
        printError("listing contents of ", rawValue(directory), listing.error.message());
        return std::unexpected(listing.error);
    }
    return std::move(listing.entries);
}

CubeFileSaveResult FileManagerService::saveCubeFile(const std::filesystem::path& source, DirectoryName directory) const {
    const std::string fileName = source.filename().string();
    // The name becomes the last part of the destination, so it must be a plain file name; a source
    // path that ends in a separator, for example, has an empty one.
    if (!isBareFileName(fileName)) {
        printError("saving cube data to ", fileName, "not a file name");
        return CubeFileSaveResult::notStored;
    }
    const std::filesystem::path destination = url(directory) / fileName;
    // A failure here does not end the save; without the folder the write below fails and gives the
    // result.
    createDirectoryIfNeeded(directory);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(source, ec);
    // The size is checked before reading, so an oversized file never reaches memory. Exactly 128
    // MiB still passes. If the size cannot be read, the file goes on to readFile, which has its
    // own error path.
    if (!ec && size > kMaximumCubeFileBytes) {
        printError("saving cube data to ", fileName, "the file is larger than 128 MiB");
        return CubeFileSaveResult::notStored;
    }
    auto bytes = readFile(source);
    if (!bytes) {
        printError("saving cube data to ", fileName, bytes.error().message);
        return CubeFileSaveResult::notStored;
    }
    if (auto written = writeFileAtomically(destination, *bytes); !written) {
        printError("saving cube data to ", fileName, written.error().message);
        return CubeFileSaveResult::notStored;
    }
    return CubeFileSaveResult::stored;
}

bool FileManagerService::deleteCubeFile(std::string_view name, DirectoryName directory) const {
    const std::filesystem::path folder = url(directory);
    // Without a folder there is no file to delete, which counts as success.
    if (!isDirectory(folder)) return true;
    const Listing listing = list(folder);
    if (listing.error) {
        printError("deleting cube file ", name, listing.error.message());
        return false;
    }
    for (const std::filesystem::path& entry : listing.entries) {
        if (!namesLook(entry, name)) continue;
        std::error_code ec;
        std::filesystem::remove(entry, ec);
        if (ec) printError("deleting cube file ", name, ec.message());
        return !ec;
    }
    return true;
}

} // namespace tw
