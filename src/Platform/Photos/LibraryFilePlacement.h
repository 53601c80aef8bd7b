#pragma once

#include "Platform/Foundation/FileWrites.h"
#include "Platform/Photos/PhotoLibraryError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string_view>

namespace tw {

// Puts content into `folder` under `name`, or "<stem> 2<ext>", "<stem> 3<ext>",
// ... when that is taken, and returns the path used. The content is first made
// complete under a hidden temporary name; the final name is claimed with an
// exclusive create, so nothing already there is ever replaced. The content
// reaches the disk through `writes`; a refusal of the folder or the disk
// carries its cause.
std::expected<std::filesystem::path, PhotoLibraryError> placeCopy(const std::filesystem::path& source,
                                                                  const std::filesystem::path& folder,
                                                                  std::string_view name, bool moveSource,
                                                                  const FileWrites& writes = FileWrites::system());
std::expected<std::filesystem::path, PhotoLibraryError> placeBytes(std::span<const std::uint8_t> bytes,
                                                                   const std::filesystem::path& folder,
                                                                   std::string_view name,
                                                                   const FileWrites& writes = FileWrites::system());

} // namespace tw
