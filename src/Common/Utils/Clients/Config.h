#pragma once

#include "Common/Utils/Clients/NotificationConfig.h"

#include <variant>

namespace tw {

// A decoded remote-configuration document of any kind.
using Config = std::variant<bool, NotificationConfig>;

} // namespace tw
