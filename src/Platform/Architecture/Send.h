#pragma once

#include <functional>
#include <utility>

namespace tw {

// What a run effect is given to send actions back to its store. Safe to call
// from the effect's thread; sends from a cancelled effect are dropped.
template <class Action>
class Send {
public:
    explicit Send(std::function<void(Action)> deliver) : deliver_(std::move(deliver)) {}
    void operator()(Action action) const { deliver_(std::move(action)); }

private:
    std::function<void(Action)> deliver_;
};

} // namespace tw
