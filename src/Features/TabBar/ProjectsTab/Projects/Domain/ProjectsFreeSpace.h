#pragma once

#include <cstdint>

namespace tw {

// The free-space test of every media import into the projects: a copy of
// `bytes` may go ahead when the volume of the app's Documents keeps more than
// the reserve free afterwards, or when its capacity cannot be read. Stateless;
// callable from any thread.
bool availableDiskCapacity(std::int64_t bytes);

} // namespace tw
