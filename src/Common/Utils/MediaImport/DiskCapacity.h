#pragma once

#include <cstdint>
#include <filesystem>

namespace tw {

// Room kept free beyond any copy, so an import never fills the volume.
inline constexpr std::int64_t kImportFreeSpaceReserve = 262'144'000;

// The one free-space test of media imports: a copy of `bytes` may go ahead when
// the volume holding `folder` has more than `bytes` plus the reserve available
// to this user, or when that cannot be read (the copy itself then reports a
// full volume).
bool availableDiskCapacity(std::int64_t bytes, const std::filesystem::path& folder);

} // namespace tw
