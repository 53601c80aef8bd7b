/*
 * Turns an optional trim into JSON bytes and back, with makeDocument and readDocument as the two
 * halves that agree on the keys "version" and "trim". Results have two layers: the outer one
 * carries a failure, the inner optional says whether there is a trim at all, so no trim is a
 * success and not an error.
 */
#include "Persistence/Codecs/TrimCodec.h"

#include "Persistence/Codecs/CodecJson.h"
#include "Platform/Foundation/Json.h"

namespace tw {

Json TrimCodec::makeDocument(const TrimRange& trim) {
    Json document = Json::object();
    document["version"] = 1;
    document["trim"] = trim.toJson();
    return document;
}

// Stops at the first part that fails, with the version read before the trim, so a document wrong
// in both reports the version.
json::Result<TrimCodec::Document> TrimCodec::readDocument(const Json& document) {
    auto version = codecjson::readVersion(document);
    if (!version) return std::unexpected(version.error());
    auto slot = json::member(document, "trim");
    if (!slot) return std::unexpected(slot.error());
    auto trim = codecjson::underKey(TrimRange::fromJson(**slot), "trim");
    if (!trim) return std::unexpected(trim.error());
    return Document{*version, *trim};
}

json::Result<std::optional<Bytes>> TrimCodec::encode(const std::optional<TrimRange>& trim) const {
    if (!trim) return std::optional<Bytes>{};
    auto bytes = encoder.encode(makeDocument(*trim));
    if (!bytes) return std::unexpected(bytes.error());
    return std::optional<Bytes>{std::move(*bytes)};
}

json::Result<std::optional<TrimRange>> TrimCodec::decode(const std::optional<Bytes>& bytes) const {
    return codecjson::decodeOr(decoder, bytes, std::optional<TrimRange>{},
                               [](const Json& document) -> json::Result<std::optional<TrimRange>> {
                                   // The version has served its purpose once the document is read;
                                   // callers of decode get the trim alone.
                                   auto read = readDocument(document);
                                   if (!read) return std::unexpected(read.error());
                                   return std::optional<TrimRange>{read->trim};
                               });
}

} // namespace tw
