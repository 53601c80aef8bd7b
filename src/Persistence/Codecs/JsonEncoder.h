#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"

namespace tw {

enum class DateCodingStrategy {
    millisecondsSince1970,
    secondsSince2001,
};

// The writing half of a codec's coder pair. Each codec owns its own, so a
// mapper can set one document's format without touching another's.
struct JsonEncoder {
    DateCodingStrategy dateEncodingStrategy = DateCodingStrategy::millisecondsSince1970;
    bool prettyPrinted = true; // keys keep their insertion order either way

    Json encodeDate(Date date) const;

    // Refuses a document holding a NaN or an infinity (JSON has no text for
    // them, and writing null would lose the value); the error names the key.
    json::Result<Bytes> encode(const Json& document) const;
};

} // namespace tw
