#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/PreviewReadySubject.h"

#include <utility>
#include <vector>

namespace tw {

PreviewReadySubject::Subscription PreviewReadySubject::subscribe(Handler handler) {
    auto callback = std::make_shared<Handler>(std::move(handler));
    Value current;
    int id = 0;
    {
        std::lock_guard lock(shared_->mutex);
        id = shared_->nextId++;
        shared_->handlers.emplace(id, callback);
        current = shared_->value;
    }
    (*callback)(current);
    std::weak_ptr<Shared> weak = shared_;
    return Subscription(nullptr, [weak, id](void*) {
        if (auto shared = weak.lock()) {
            std::lock_guard lock(shared->mutex);
            shared->handlers.erase(id);
        }
    });
}

void PreviewReadySubject::send(Value value) {
    std::vector<std::shared_ptr<Handler>> handlers;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->value = value;
        for (const auto& [id, handler] : shared_->handlers) handlers.push_back(handler);
    }
    // Called outside the lock, so a handler may subscribe or unsubscribe.
    for (const auto& handler : handlers) (*handler)(value);
}

PreviewReadySubject::Value PreviewReadySubject::value() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->value;
}

} // namespace tw
