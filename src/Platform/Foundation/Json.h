#pragma once

// The program's JSON value type with the JSON library behind it: for files
// that build, read or copy values. Declarations need only JsonFwd.h.

#include "Platform/Foundation/JsonFwd.h"

#include <nlohmann/json.hpp>
