#include "Platform/Desktop/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace tw {

NotificationCenter::Observation& NotificationCenter::Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        release();
        center_ = std::move(other.center_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

NotificationCenter::Observation::~Observation() { release(); }

void NotificationCenter::Observation::release() {
    if (const auto center = center_.lock(); center && id_ != 0) (*center)->remove(id_);
    center_.reset();
    id_ = 0;
}

NotificationCenter::NotificationCenter() : self_(std::make_shared<NotificationCenter*>(this)) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers in other statics may outlive any destruction order.
    static auto* center = new NotificationCenter;
    return *center;
}

NotificationCenter::Observation NotificationCenter::addObserver(std::string name, Observer observer) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextID_++;
    entries_.push_back({id, std::move(name), std::make_shared<const Observer>(std::move(observer))});
    return Observation(self_, id);
}

void NotificationCenter::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

void NotificationCenter::post(std::string_view name) {
    std::vector<std::shared_ptr<const Observer>> observers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_)
            if (entry.name == name) observers.push_back(entry.observer);
    }
    // Called unlocked, so an observer may add or remove observers, or post.
    for (const auto& observer : observers) (*observer)();
}

} // namespace tw
