#pragma once

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"
#include "Stabilization/State/StabilizationState.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tw {

// Recent results of the stabilisation codec. The project mapping converts the
// same state over and over while a clip is edited, and an analysis carries
// long per-frame arrays; both caches stay small. Safe from any thread; the
// lock is held only around look-ups and stores, never while JSON is coded.
class StabilizationCodecMemo {
public:
    // An analysis enters by its id alone: analyses are immutable, one id each.
    struct Key {
        std::optional<UUID> analysis;
        StabilizationStrength strength = StabilizationStrength::off;
        bool lock = false;

        static Key of(const StabilizationState& state);
        friend bool operator==(const Key&, const Key&) = default;
    };

    static constexpr std::size_t kEncodingLimit = 8;
    // The decode cache is emptied whole when it reaches this size.
    static constexpr std::size_t kDecodingLimit = 64;

    // The one instance every codec shares, made on first use.
    static StabilizationCodecMemo& shared();

    std::optional<Bytes> encoding(const Key& key) const;
    // Replaces any entry of the same key, drops the oldest beyond the limit,
    // and remembers `state` as what `data` decodes to.
    void storeEncoding(const Key& key, const Bytes& data, const StabilizationState& state);

    std::optional<StabilizationState> decoding(const Bytes& data) const;
    void storeDecoding(const Bytes& data, const StabilizationState& state);

    // Oldest first.
    std::vector<Key> encodingKeys() const;
    std::size_t decodingCount() const;
    void removeAll();

private:
    void storeDecodingLocked(const Bytes& data, const StabilizationState& state);

    mutable std::mutex lock_;
    std::vector<std::pair<Key, Bytes>> encodings_;
    std::map<Bytes, StabilizationState> decodings_;
};

} // namespace tw
