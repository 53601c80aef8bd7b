#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class RemoteConfigFetchStatus { noFetchYet, success, failure, throttled };

std::string_view name(RemoteConfigFetchStatus status);

struct RemoteConfigSettings {
    // A fetch sooner than this after a successful one answers from the values
    // already fetched instead of reading the source again.
    std::chrono::seconds minimumFetchInterval{43200};
};

// A remote-configuration store: registered defaults, the values last fetched,
// the values made active, and the outcome of the last fetch. Fetched values
// change nothing that readers see until they are activated, so a launch can
// fetch in the background and start using the values at the next launch.
// Implementations are safe to call from several threads at once.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    virtual void applySettings(RemoteConfigSettings settings) = 0;
    virtual RemoteConfigFetchStatus lastFetchStatus() const = 0;
    // Blocks until the fetch has ended; true when it succeeded.
    virtual bool fetch() = 0;
    // Makes the fetched values the active ones; true when anything changed.
    virtual bool activate() = 0;
    // The activated fetched value of the key, else its default, else empty text.
    virtual std::string activeValue(std::string_view key) const = 0;
    virtual std::optional<std::string> defaultValue(std::string_view key) const = 0;
};

} // namespace tw
