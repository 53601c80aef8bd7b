/*
 * Keeps two small caches behind one mutex: encoded bytes found by the parts of a state that
 * identify it, and decoded states found by their exact bytes. Storing an encoding fills both, so
 * bytes just produced can be decoded from memory. Look-ups return their result by value, built
 * while the lock is still held.
 */
#include "Persistence/Codecs/StabilizationCodecMemo.h"

#include <algorithm>

namespace tw {

// A state without an analysis leaves the id empty, so it has a key of its own for each strength
// and lock setting.
StabilizationCodecMemo::Key StabilizationCodecMemo::Key::of(const StabilizationState& state) {
    Key key;
    if (state.analysis) key.analysis = state.analysis->id();
    key.strength = state.strength;
    key.lock = state.lockCamera;
    return key;
}

StabilizationCodecMemo& StabilizationCodecMemo::shared() {
    static StabilizationCodecMemo memo;
    return memo;
}

std::optional<Bytes> StabilizationCodecMemo::encoding(const Key& key) const {
    std::lock_guard guard(lock_);
    const auto hit = std::find_if(encodings_.begin(), encodings_.end(), [&](const auto& e) { return e.first == key; });
    if (hit == encodings_.end()) return std::nullopt;
    return hit->second;
}

void StabilizationCodecMemo::storeEncoding(const Key& key, const Bytes& data, const StabilizationState& state) {
    std::lock_guard guard(lock_);
    std::erase_if(encodings_, [&](const auto& e) { return e.first == key; });
    const bool wasFull = encodings_.size() >= kEncodingLimit;
    encodings_.emplace_back(key, data);
    if (wasFull) encodings_.erase(encodings_.begin());
    storeDecodingLocked(data, state);
}

std::optional<StabilizationState> StabilizationCodecMemo::decoding(const Bytes& data) const {
    std::lock_guard guard(lock_);
    const auto hit = decodings_.find(data);
    if (hit == decodings_.end()) return std::nullopt;
    return hit->second;
}

void StabilizationCodecMemo::storeDecoding(const Bytes& data, const StabilizationState& state) {
    std::lock_guard guard(lock_);
    storeDecodingLocked(data, state);
}

// The caller must hold lock_, which is not recursive: storeEncoding calls this rather than
// storeDecoding, which would lock it a second time.
void StabilizationCodecMemo::storeDecodingLocked(const Bytes& data, const StabilizationState& state) {
    if (decodings_.size() >= kDecodingLimit) decodings_.clear();
    decodings_.insert_or_assign(data, state);
}

std::vector<StabilizationCodecMemo::Key> StabilizationCodecMemo::encodingKeys() const {
    std::lock_guard guard(lock_);
    std::vector<Key> keys;
    for (const auto& entry : encodings_) keys.push_back(entry.first);
    return keys;
}

std::size_t StabilizationCodecMemo::decodingCount() const {
    std::lock_guard guard(lock_);
    return decodings_.size();
}

void StabilizationCodecMemo::removeAll() {
    std::lock_guard guard(lock_);
    encodings_.clear();
    decodings_.clear();
}

} // namespace tw
