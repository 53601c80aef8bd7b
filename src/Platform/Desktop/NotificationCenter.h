#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Named process-wide signals with no payload ("internetConnectionRestored",
// the application becoming active): whoever posts does not know who listens.
// Observers run synchronously on the posting thread, in the order they were
// added; the posters of this program post on the main thread. An observer
// removed while a post is under way on another thread may still be called for
// that post, so observers capture what they use by value. Safe from any thread.
class NotificationCenter {
public:
    using Observer = std::function<void()>;

    // Removes its observer when destroyed.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&&) noexcept = default;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation();

    private:
        friend class NotificationCenter;
        Observation(std::weak_ptr<NotificationCenter*> center, std::uint64_t id) : center_(std::move(center)), id_(id) {}
        void release();

        std::weak_ptr<NotificationCenter*> center_;
        std::uint64_t id_ = 0;
    };

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    [[nodiscard]] Observation addObserver(std::string name, Observer observer);
    void post(std::string_view name);

private:
    struct Entry {
        std::uint64_t id;
        std::string name;
        std::shared_ptr<const Observer> observer;
    };
    void remove(std::uint64_t id);

    // Observations hold it weakly, so one outliving its centre does nothing.
    std::shared_ptr<NotificationCenter*> self_;
    std::mutex mutex_;
    std::uint64_t nextID_ = 1;
    std::vector<Entry> entries_;
};

} // namespace tw
