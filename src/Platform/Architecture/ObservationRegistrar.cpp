/*
 * Keeps the observers of one state value and calls those whose keys match a write. The registrar
 * owns the observer list and tokens refer to it weakly, so either may go first. An announced write
 * renews the identity, then runs `willSet`, the store and `didSet`; both calls walk a snapshot
 * from `matching`. Copies take over the identity but start with an empty list.
 */
#include "Platform/Architecture/ObservationRegistrar.h"

#include "Platform/Architecture/ObservationTracking.h"

#include <algorithm>

namespace tw {

const ObservationKey& ObservationKey::wholeState() {
    // Matching compares addresses, so only this one object counts as the whole state; another key
    // with the same text would not.
    static const ObservationKey key("(whole state)");
    return key;
}

struct ObservationToken::Observers {
    struct Entry {
        std::uint64_t id;
        std::vector<const ObservationKey*> keys;
        ObservationRegistrar::Callback willSet;
        ObservationRegistrar::Callback didSet;
        bool active = true;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    std::uint64_t nextId = 1;

    void remove(std::uint64_t id) {
        // Clear the flag before erasing: if observer A cancels B during a notification, the
        // running snapshot still owns B's entry, and only the flag keeps B from being called.
        for (auto& e : entries)
            if (e->id == id) e->active = false;
        std::erase_if(entries, [id](const auto& e) { return e->id == id; });
    }

    // A snapshot, so an observer may remove itself (or others) while being called.
    std::vector<std::shared_ptr<Entry>> matching(const ObservationKey& key) const {
        std::vector<std::shared_ptr<Entry>> out;
        // The whole-state key selects every entry whatever its keys; otherwise an entry matches
        // when it lists the key or lists none.
        for (const auto& e : entries)
            if (&key == &ObservationKey::wholeState() || e->keys.empty() ||
                std::find(e->keys.begin(), e->keys.end(), &key) != e->keys.end())
                out.push_back(e);
        return out;
    }
};

ObservationToken& ObservationToken::operator=(ObservationToken&& other) noexcept {
    if (this != &other) {
        // Unregister the current observer first; once `observers_` is overwritten, no token could
        // remove it.
        cancel();
        observers_ = std::move(other.observers_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

ObservationToken::~ObservationToken() { cancel(); }

void ObservationToken::cancel() {
    // The lock fails when the registrar is gone or the token was already cancelled, and then there
    // is nothing to remove.
    if (auto observers = observers_.lock()) observers->remove(id_);
    observers_.reset();
}

ObservationRegistrar::ObservationRegistrar()
    : identity_(UUID::random()), observers_(std::make_shared<Observers>()) {}

ObservationRegistrar::ObservationRegistrar(const ObservationRegistrar& other)
    : identity_(other.identity_), observers_(std::make_shared<Observers>()) {}

ObservationRegistrar& ObservationRegistrar::operator=(const ObservationRegistrar& other) {
    if (this == &other) return *this;
    // Compare before overwriting. Assigning back a copy that still has the same identity notifies
    // nobody.
    const bool replaced = identity_ != other.identity_;
    identity_ = other.identity_;
    // `observers_` stays with this place. As the registrar is the state's last member, memberwise
    // assignment has already stored the new fields when observers run.
    if (replaced) didSet(ObservationKey::wholeState());
    return *this;
}

// Moving acts as copying: the source keeps its observers and its identity.
ObservationRegistrar::ObservationRegistrar(ObservationRegistrar&& other) noexcept
    : identity_(other.identity_), observers_(std::make_shared<Observers>()) {}

ObservationRegistrar& ObservationRegistrar::operator=(ObservationRegistrar&& other) noexcept {
    return *this = static_cast<const ObservationRegistrar&>(other);
}

ObservationRegistrar::~ObservationRegistrar() = default;

void ObservationRegistrar::access(const ObservationKey& key) const { ObservationTracking::record(observers_, key); }

void ObservationRegistrar::renewIdentity() { identity_ = UUID::random(); }

ObservationToken ObservationRegistrar::observe(std::vector<const ObservationKey*> keys, Callback willSetCallback,
                                               Callback didSetCallback) {
    return subscribe(observers_, std::move(keys), std::move(willSetCallback), std::move(didSetCallback));
}

ObservationToken ObservationRegistrar::subscribe(const std::shared_ptr<Observers>& observers,
                                                 std::vector<const ObservationKey*> keys, Callback willSetCallback,
                                                 Callback didSetCallback) {
    // Ids start at 1, so the 0 of an empty token matches no entry.
    const auto id = observers->nextId++;
    observers->entries.push_back(std::make_shared<Observers::Entry>(
        Observers::Entry{id, std::move(keys), std::move(willSetCallback), std::move(didSetCallback)}));
    return ObservationToken(observers, id);
}

bool ObservationRegistrar::hasWillSetObserver(const ObservationKey& key) const {
    return std::ranges::any_of(observers_->entries, [&](const auto& e) {
        return e->active && e->willSet && (e->keys.empty() || std::ranges::find(e->keys, &key) != e->keys.end());
    });
}

void ObservationRegistrar::willSet(const ObservationKey& key) {
    for (const auto& e : observers_->matching(key))
        if (e->active && e->willSet) e->willSet(key);
}

void ObservationRegistrar::didSet(const ObservationKey& key) {
    for (const auto& e : observers_->matching(key))
        if (e->active && e->didSet) e->didSet(key);
}

} // namespace tw
