#pragma once

#include "UI/ObserveOnEventLoop.h"

#include <QObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

// A screen's subscription to one value of its store: the current value at
// once, then, on the Qt loop after the action that changed it, each value
// that differs from the last one delivered (equal consecutive values are
// dropped). The handler runs outside observation tracking, so what it reads
// does not widen the subscription. Lives as long as the returned handle and
// its owner both do.
class StoreFieldObserver {
public:
    using Handle = std::shared_ptr<void>;
    using Handles = std::vector<Handle>;

    template <class Value, class Read, class Handler, class Equal = std::equal_to<Value>>
    [[nodiscard]] static Handle observe(QObject* owner, Read read, Handler handler, Equal equal = {}) {
        auto follower = std::make_shared<Follower<Value, Read, Handler, Equal>>(owner, std::move(read),
                                                                                std::move(handler), std::move(equal));
        follower->start();
        return follower;
    }

private:
    template <class Value, class Read, class Handler, class Equal>
    struct Follower : std::enable_shared_from_this<Follower<Value, Read, Handler, Equal>> {
        Follower(QObject* o, Read r, Handler h, Equal e)
            : owner(o), read(std::move(r)), handler(std::move(h)), equal(std::move(e)) {}

        void start() {
            track();
            last = std::move(fresh);
            handler(last);
        }
        void track() {
            std::weak_ptr<Follower> weak = this->shared_from_this();
            subscription = observeOnEventLoop(owner, [this] { fresh = read(); }, [weak] {
                if (auto self = weak.lock()) self->changed();
            });
        }
        void changed() {
            track();
            if (equal(fresh, last)) return;
            last = fresh;
            handler(last);
        }

        QObject* owner;
        Read read;
        Handler handler;
        Equal equal;
        Value last{};
        Value fresh{};
        ObservationSubscription subscription;
    };
};

} // namespace tw
