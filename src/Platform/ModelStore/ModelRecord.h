#pragma once

#include "Platform/ModelStore/ModelValue.h"

#include <functional>
#include <map>
#include <string>

namespace tw {

// One row of an entity by attribute name. A fetched record holds every
// attribute; a record to insert may leave optional attributes out (absent).
using ModelRecord = std::map<std::string, ModelValue, std::less<>>;

} // namespace tw
