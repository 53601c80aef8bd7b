#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImportClient.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>

namespace tw {

// Writes the data of a library resource into Documents as "<UUID>.<ext>" (the
// extension of its original file name, "mov" without one), chunk by chunk so
// the clip is never held whole in memory. The data goes to a hidden partial
// file first and takes its final name only once complete, and never over an
// existing file; on any failure, including a stop request, nothing is left
// behind and the result is none (the caller falls back to the picker).
std::optional<std::filesystem::path> fetchOriginalVideo(const PhotoLibraryImportClient& library,
                                                        const AssetResource& resource, bool allowsNetworkAccess,
                                                        const std::function<void(double)>& progress,
                                                        std::stop_token stop);

// The extension a fetched original is written with: that of its original
// file name, lower-cased, when it is a plain one; "mov" otherwise.
std::string fetchedOriginalExtension(const std::string& originalFilename);

} // namespace tw
