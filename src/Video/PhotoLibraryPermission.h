#pragma once

#include "Platform/Photos/PhotoLibrary.h"

namespace tw {

// Whether the savers may add to the library: an add-only grant (authorised or
// limited) as it stands, or as a request answers while it is undetermined.
bool hasAddPermission(PhotoLibrary& library);

} // namespace tw
