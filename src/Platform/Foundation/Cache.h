#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/JsonWriter.h"

#include <cstddef>
#include <expected>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw {

// An in-memory cache whose entries expire. An entry is handed out only while
// the clock is strictly before its expirationDate; asked for at or after that
// instant it is removed, key and all. When more than maximumEntryCount entries
// are held the oldest insertion is evicted (0 means no limit). The cache is a
// shared object (not copyable) and may be used from several threads.
//
// JSON form (when Key and Value convert to and from Json): an array of
// {"key", "value", "expirationDate"} objects, one per live key, dates as
// milliseconds since 1970, in no particular order. Encoding drops the entries
// that have expired. Decoding makes a cache with the default clock, lifetime
// and count limit (none of them is part of the coded form) and inserts every
// entry with its stored expirationDate, expired or not.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class Cache {
public:
    struct Entry {
        Key key;
        Value value;
        Date expirationDate;
    };

    using DateProvider = std::function<Date()>;

    static constexpr double defaultEntryLifetime = 43200; // 12 hours
    static constexpr std::size_t defaultMaximumEntryCount = 100;

    explicit Cache(DateProvider dateProvider = Date::now, double entryLifetime = defaultEntryLifetime,
                   std::size_t maximumEntryCount = defaultMaximumEntryCount)
        : dateProvider_(std::move(dateProvider)), entryLifetime_(entryLifetime), countLimit_(maximumEntryCount) {}

    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    double entryLifetime() const { return entryLifetime_; }
    std::size_t maximumEntryCount() const { return countLimit_; }

    // Stores the entry under its key, replacing any entry of that key.
    void insert(Entry entry) {
        std::lock_guard lock(mutex_);
        if (auto it = slots_.find(entry.key); it != slots_.end()) {
            order_.erase(it->second.order);
            slots_.erase(it);
        }
        order_.push_back(entry.key);
        Key key = entry.key;
        slots_.emplace(std::move(key), Slot{std::move(entry), std::prev(order_.end())});
        while (countLimit_ != 0 && slots_.size() > countLimit_) evictOldest();
    }

    // Expires entryLifetime seconds after the clock's current date.
    void insert(Value value, const Key& forKey) {
        insert(Entry{forKey, std::move(value), dateProvider_().addingSeconds(entryLifetime_)});
    }

    std::optional<Entry> entry(const Key& key) {
        const Date now = dateProvider_();
        std::lock_guard lock(mutex_);
        auto it = slots_.find(key);
        if (it == slots_.end()) return std::nullopt;
        if (now < it->second.entry.expirationDate) return it->second.entry;
        order_.erase(it->second.order);
        slots_.erase(it);
        return std::nullopt;
    }

    std::optional<Value> value(const Key& key) {
        auto found = entry(key);
        if (!found) return std::nullopt;
        return std::move(found->value);
    }

    void removeValue(const Key& key) {
        std::lock_guard lock(mutex_);
        auto it = slots_.find(key);
        if (it == slots_.end()) return;
        order_.erase(it->second.order);
        slots_.erase(it);
    }

    // Drops every entry, as memory pressure would.
    void removeAll() {
        std::lock_guard lock(mutex_);
        slots_.clear();
        order_.clear();
    }

    // The keys held now, expired or not (expiry is noticed only on lookup).
    std::vector<Key> keys() const {
        std::lock_guard lock(mutex_);
        return {order_.begin(), order_.end()};
    }

    // The JSON form's functions are templates over the JSON type, defaulted,
    // so that their bodies are checked only where they are used (with Json.h
    // included): every file that keeps a cache need not see the JSON library.
    template <typename J = Json>
    J toJson() {
        J array = J::array();
        for (const Key& key : keys()) {
            if (auto live = entry(key)) {
                array.push_back(J{{"key", live->key},
                                     {"value", live->value},
                                     {"expirationDate", json::fromDateMillisecondsSince1970(live->expirationDate)}});
            }
        }
        return array;
    }

    template <typename J = Json>
    static std::expected<std::unique_ptr<Cache>, JsonError> fromJson(const J& coded) {
        auto array = json::asArray(coded);
        if (!array) return std::unexpected(array.error());
        auto cache = std::make_unique<Cache>();
        for (std::size_t i = 0; i < coded.size(); ++i) {
            auto decoded = decodeEntry(coded[i]);
            if (!decoded) {
                return std::unexpected(
                    JsonError::make(decoded.error().code, "[" + std::to_string(i) + "]: " + decoded.error().message));
            }
            cache->insert(std::move(*decoded));
        }
        return cache;
    }

private:
    struct Slot {
        Entry entry;
        typename std::list<Key>::iterator order;
    };

    void evictOldest() {
        slots_.erase(order_.front());
        order_.pop_front();
    }

    template <typename J>
    static std::expected<Entry, JsonError> decodeEntry(const J& object) {
        auto key = json::member(object, "key");
        if (!key) return std::unexpected(key.error());
        auto value = json::member(object, "value");
        if (!value) return std::unexpected(value.error());
        auto expiry = json::readDateMillisecondsSince1970(object, "expirationDate");
        if (!expiry) return std::unexpected(expiry.error());
        try {
            return Entry{(*key)->template get<Key>(), (*value)->template get<Value>(), *expiry};
        } catch (const typename J::exception& e) {
            return std::unexpected(JsonError::make(JsonErrorCode::typeMismatch, e.what()));
        }
    }

    DateProvider dateProvider_;
    double entryLifetime_;
    std::size_t countLimit_;
    mutable std::mutex mutex_;
    std::unordered_map<Key, Slot, Hash> slots_;
    std::list<Key> order_; // insertion order, oldest first, for eviction
};

} // namespace tw
