#pragma once

#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/UserDefaults.h"

#include <concepts>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace tw {

// How a value type is read from and written to the user defaults. Booleans,
// integers, doubles and text come built in; an enumeration opts in with a
// specialisation that stores its raw value, so a stored value that names no case
// reads as nothing (and the UserDefault falls back to its default).
template <class T>
struct UserDefaultsValue;

template <>
struct UserDefaultsValue<bool> {
    static std::optional<bool> read(const UserDefaults& d, std::string_view key) { return d.boolValue(key); }
    static std::expected<void, FileError> write(UserDefaults& d, std::string_view key, bool v) { return d.setBool(key, v); }
};

template <std::integral T>
    requires(!std::same_as<T, bool>)
struct UserDefaultsValue<T> {
    static std::optional<T> read(const UserDefaults& d, std::string_view key) {
        const auto stored = d.integer(key);
        if (!stored || !std::in_range<T>(*stored)) return std::nullopt;
        return static_cast<T>(*stored);
    }
    static std::expected<void, FileError> write(UserDefaults& d, std::string_view key, T v) {
        if (!std::in_range<std::int64_t>(v))
            return std::unexpected(FileError::make(FileErrorCode::ioFailure, "store", d.file(),
                                                   "the value does not fit a stored integer"));
        return d.setInteger(key, static_cast<std::int64_t>(v));
    }
};

template <>
struct UserDefaultsValue<double> {
    static std::optional<double> read(const UserDefaults& d, std::string_view key) { return d.doubleValue(key); }
    static std::expected<void, FileError> write(UserDefaults& d, std::string_view key, double v) {
        return d.setDouble(key, v);
    }
};

template <>
struct UserDefaultsValue<std::string> {
    static std::optional<std::string> read(const UserDefaults& d, std::string_view key) { return d.string(key); }
    static std::expected<void, FileError> write(UserDefaults& d, std::string_view key, const std::string& v) {
        return d.setString(key, v);
    }
};

// One user-defaults value that a feature state keeps as a field. Reading gives
// the stored value when it has the value type, else the default. Two of them
// compare equal when their values read now are equal; key and default do not
// take part, so a state compares by what the user sees.
template <class Value>
class UserDefault {
public:
    using Getter = std::function<Value()>;
    using Setter = std::function<std::expected<void, FileError>(const Value&)>;

    UserDefault(std::string key, Value defaultValue, Getter getter, Setter setter)
        : key_(std::move(key)), defaultValue_(std::move(defaultValue)), getter_(std::move(getter)),
          setter_(std::move(setter)) {}

    // Over the given defaults, which must outlive the value.
    static UserDefault stored(UserDefaults& defaults, std::string key, Value defaultValue) {
        UserDefaults* store = &defaults;
        Getter getter = [store, key, defaultValue] {
            return UserDefaultsValue<Value>::read(*store, key).value_or(defaultValue);
        };
        Setter setter = [store, key](const Value& value) { return UserDefaultsValue<Value>::write(*store, key, value); };
        return UserDefault(key, defaultValue, std::move(getter), std::move(setter));
    }
    // Over UserDefaults::standard().
    static UserDefault standard(std::string key, Value defaultValue) {
        return stored(UserDefaults::standard(), std::move(key), std::move(defaultValue));
    }

    const std::string& key() const { return key_; }
    const Value& defaultValue() const { return defaultValue_; }

    Value wrappedValue() const { return getter_(); }
    // A value that could not be stored is reported, never taken as kept.
    std::expected<void, FileError> setWrappedValue(const Value& value) const { return setter_(value); }

    friend bool operator==(const UserDefault& lhs, const UserDefault& rhs) {
        return lhs.wrappedValue() == rhs.wrappedValue();
    }

private:
    std::string key_;
    Value defaultValue_;
    Getter getter_;
    Setter setter_;
};

} // namespace tw
