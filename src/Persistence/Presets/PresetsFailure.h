#pragma once

#include "Persistence/Presets/PresetsRepositoryError.h"
#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/ModelStore/ModelStoreError.h"

#include <expected>
#include <string>
#include <variant>

namespace tw {

// What a presets operation can fail with: the store's own cases, or the error
// of the model store, the file system or a JSON document, passed on unchanged.
using PresetsFailure = std::variant<PresetsRepositoryError, ModelStoreError, FileError, JsonError>;

template <class T>
using PresetsResult = std::expected<T, PresetsFailure>;

// For logs and crash reports; never shown to the user as is.
std::string describe(const PresetsFailure& failure);

} // namespace tw
