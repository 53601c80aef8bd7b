/*
 * Wraps a crop in a versioned JSON document and unwraps it again, leaving the crop's own fields to
 * cropStateJson and cropStateFromJson. A crop not worth storing is encoded as no bytes, which
 * decode turns back into the identity crop.
 */
#include "Persistence/Codecs/CropCodec.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Persistence/Codecs/CropStateJson.h"
#include "Platform/Foundation/Json.h"

namespace tw {

// An identity crop with an aspect chosen is still stored, or the choice would be lost.
bool CropCodec::isStored(const CropState& crop) { return !crop.isIdentity() || crop.aspect != CropAspect::free; }

Json CropCodec::makeDocument(const CropState& crop) {
    Json document = Json::object();
    document["version"] = 1;
    document["crop"] = cropStateJson(crop);
    return document;
}

json::Result<CropState> CropCodec::readDocument(const Json& document) {
    if (auto version = codecjson::readVersion(document); !version) return std::unexpected(version.error());
    auto slot = json::member(document, "crop");
    if (!slot) return std::unexpected(slot.error());
    return codecjson::underKey(cropStateFromJson(**slot), "crop");
}

json::Result<std::optional<Bytes>> CropCodec::encode(const CropState& crop) const {
    // An empty optional is a success with nothing to store; a failure to encode comes back as the
    // error instead.
    if (!isStored(crop)) return std::optional<Bytes>{};
    auto bytes = encoder.encode(makeDocument(crop));
    if (!bytes) return std::unexpected(bytes.error());
    return std::optional<Bytes>{std::move(*bytes)};
}

json::Result<CropState> CropCodec::decode(const std::optional<Bytes>& bytes) const {
    return codecjson::decodeOr(decoder, bytes, CropState::identity(), readDocument);
}

} // namespace tw
