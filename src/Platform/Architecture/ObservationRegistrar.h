#pragma once

// The observation registrar of one state value: records tracked reads for the
// current ObservationTracking, and brackets every announced write with will-set
// and did-set calls to the observers of the written key. Main thread only, like
// the state it belongs to.
//
// A copy keeps the state identity but has no observers (observers watch one
// place, not a value); assigning a state with another identity over this one
// tells this registrar's observers that everything changed.

#include "Platform/Architecture/ObservationKey.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tw {

class ObservationRegistrar;

// Keeps an observer registered; it is removed when the token goes.
class ObservationToken {
public:
    ObservationToken() = default;
    ObservationToken(ObservationToken&&) noexcept = default;
    ObservationToken& operator=(ObservationToken&& other) noexcept;
    ~ObservationToken();
    void cancel();

private:
    friend class ObservationRegistrar;
    friend class ObservationTracking;
    struct Observers;
    ObservationToken(std::weak_ptr<Observers> observers, std::uint64_t id) : observers_(std::move(observers)), id_(id) {}
    std::weak_ptr<Observers> observers_;
    std::uint64_t id_ = 0;
};

class ObservationRegistrar {
public:
    using Callback = std::function<void(const ObservationKey&)>;

    ObservationRegistrar();
    ObservationRegistrar(const ObservationRegistrar& other);
    ObservationRegistrar& operator=(const ObservationRegistrar& other);
    ObservationRegistrar(ObservationRegistrar&& other) noexcept;
    ObservationRegistrar& operator=(ObservationRegistrar&& other) noexcept;
    ~ObservationRegistrar();

    // Registrars never make two states unequal.
    friend bool operator==(const ObservationRegistrar&, const ObservationRegistrar&) { return true; }

    void access(const ObservationKey& key) const;

    // Renews the state identity, calls will-set observers, runs `store`, calls did-set observers.
    template <class Store>
    void withMutation(const ObservationKey& key, Store&& store) {
        renewIdentity();
        willSet(key);
        std::forward<Store>(store)();
        didSet(key);
    }

    // Someone would be told before a write of `key`, and would read the old value then.
    bool hasWillSetObserver(const ObservationKey& key) const;

    const UUID& identity() const { return identity_; }
    void renewIdentity();

    // Observes the writes of `keys` (all keys when empty). Either callback may be empty.
    [[nodiscard]] ObservationToken observe(std::vector<const ObservationKey*> keys, Callback willSet,
                                           Callback didSet = nullptr);

private:
    friend class ObservationTracking;
    using Observers = ObservationToken::Observers;

    static ObservationToken subscribe(const std::shared_ptr<Observers>& observers,
                                      std::vector<const ObservationKey*> keys, Callback willSet, Callback didSet);
    void willSet(const ObservationKey& key);
    void didSet(const ObservationKey& key);

    UUID identity_;
    std::shared_ptr<Observers> observers_;
};

} // namespace tw
