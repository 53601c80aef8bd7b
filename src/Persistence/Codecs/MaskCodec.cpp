/*
 * Wraps the list of masks in a versioned JSON document and unwraps it again, leaving each mask's
 * own object to maskJson and maskFromJson. An empty list and absent bytes stand for each other.
 */
#include "Persistence/Codecs/MaskCodec.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Persistence/Codecs/MaskJson.h"
#include "Platform/Foundation/Json.h"

namespace tw {

Json MaskCodec::makeDocument(const std::vector<Mask>& masks) {
    Json list = Json::array();
    for (const Mask& mask : masks) list.push_back(maskJson(mask));
    Json document = Json::object();
    document["version"] = 1;
    document["masks"] = std::move(list);
    return document;
}

json::Result<std::vector<Mask>> MaskCodec::readDocument(const Json& document) {
    // Read first, so a document whose version is refused fails before any mask is parsed.
    if (auto version = codecjson::readVersion(document); !version) return std::unexpected(version.error());
    auto slot = json::member(document, "masks");
    if (!slot) return std::unexpected(slot.error());
    return codecjson::underKey(json::asArrayOf<Mask>(**slot, maskFromJson), "masks");
}

json::Result<std::optional<Bytes>> MaskCodec::encode(const std::vector<Mask>& masks) const {
    // Only encode drops an empty list; makeDocument still gives a full document with an empty
    // "masks" array, which readDocument needs because it requires that key.
    if (masks.empty()) return std::optional<Bytes>{};
    auto bytes = encoder.encode(makeDocument(masks));
    if (!bytes) return std::unexpected(bytes.error());
    return std::optional<Bytes>{std::move(*bytes)};
}

json::Result<std::vector<Mask>> MaskCodec::decode(const std::optional<Bytes>& bytes) const {
    return codecjson::decodeOr(decoder, bytes, std::vector<Mask>{}, readDocument);
}

} // namespace tw
