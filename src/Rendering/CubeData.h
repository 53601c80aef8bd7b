#pragma once

#include "Platform/Foundation/JsonFwd.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace tw {

// A parsed cube table: the values as read, four floats (red, green, blue, alpha)
// per lattice entry, red varying fastest. The table is a shared immutable box, so
// copies of a look (undo snapshots, library copies) never copy the floats.
struct CubeData {
    std::string name;
    std::shared_ptr<const std::vector<float>> data = std::make_shared<const std::vector<float>>();
    std::int64_t dimension = 0;

    std::size_t byteCount() const { return data ? data->size() * sizeof(float) : 0; }

    // Equal when name, dimension and every table value agree (bit for bit, so NaNs compare too).
    friend bool operator==(const CubeData& a, const CubeData& b);
};

enum class CubeDataDecodeError {
    notAnObject,
    missingKey,
    typeMismatch,
    invalidBase64,   // "data" is not Base64, or its byte count is not a whole number of floats
};

struct CubeDataError {
    CubeDataDecodeError code = CubeDataDecodeError::notAnObject;
    std::string message;
};

// {"name", "data" (the table's little-endian float bytes as Base64), "dimension"}, keys in that order.
nlohmann::ordered_json encodeCubeData(const CubeData& cube);
// All three keys are required.
std::expected<CubeData, CubeDataError> decodeCubeData(const Json& object);

} // namespace tw
