#pragma once

#include "Persistence/Codecs/JsonEncoder.h"

namespace tw {

// The reading half of a codec's coder pair.
struct JsonDecoder {
    DateCodingStrategy dateDecodingStrategy = DateCodingStrategy::millisecondsSince1970;

    json::Result<Date> decodeDate(const Json& value) const;

    // The whole of the bytes as one JSON value; anything else (empty bytes,
    // trailing text, ill-formed UTF-8) fails with the position.
    json::Result<Json> decode(const Bytes& bytes) const;
};

} // namespace tw
