#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tw {

// A current-value channel of look names: a new subscriber hears the current
// value at once, then every value sent. Sends come from the render thread, so
// a subscriber that touches widgets moves to the GUI thread itself.
class PreviewReadySubject {
public:
    using Value = std::optional<std::string>;
    using Handler = std::function<void(const Value&)>;

    // Unsubscribes when the last copy goes; safe from any thread.
    using Subscription = std::shared_ptr<void>;

    [[nodiscard]] Subscription subscribe(Handler handler);
    void send(Value value);
    Value value() const;

private:
    struct Shared {
        std::mutex mutex;
        Value value;
        std::map<int, std::shared_ptr<Handler>> handlers;
        int nextId = 0;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace tw
