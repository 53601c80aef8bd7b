#pragma once

#include "Platform/Foundation/FileError.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/JsonFwd.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Small settings in one JSON object file, rewritten atomically on every change
// and safe to use from any thread.
//
// Getters are strict: a value stored with another type reads as no value (an
// integral double reads as an integer, an integer as a double). Registered
// defaults answer for keys that hold nothing; they are never written.
//
// A file that cannot be parsed is renamed aside ("<name>.corrupt-<UTC time>")
// and the settings start empty. If it cannot be moved (or could not be read at
// all) the store does not overwrite it: every change then fails with the error.
class UserDefaults {
public:
    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();

    // Over AppPaths::shared().userDefaultsFile(), made on first use.
    static UserDefaults& standard();

    std::optional<bool> boolValue(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<double> doubleValue(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    std::optional<std::vector<std::string>> stringArray(std::string_view key) const;
    std::optional<Bytes> data(std::string_view key) const;
    std::optional<Json> object(std::string_view key) const;

    std::expected<void, FileError> setBool(std::string_view key, bool value);
    std::expected<void, FileError> setInteger(std::string_view key, std::int64_t value);
    std::expected<void, FileError> setDouble(std::string_view key, double value);
    std::expected<void, FileError> setString(std::string_view key, std::string_view value);
    std::expected<void, FileError> setStringArray(std::string_view key, const std::vector<std::string>& value);
    std::expected<void, FileError> setData(std::string_view key, const Bytes& value);
    std::expected<void, FileError> setObject(std::string_view key, Json value);
    std::expected<void, FileError> remove(std::string_view key);

    // Keys that hold a stored value, sorted.
    std::vector<std::string> keys() const;
    // A JSON object of fallback values.
    void registerDefaults(const Json& defaults);

    const std::filesystem::path& file() const { return file_; }
    // Where a corrupt file was moved at load, if that happened.
    std::optional<std::filesystem::path> setAsidePath() const;

private:
    void load();
    std::optional<Json> lookup(std::string_view key) const;
    std::expected<void, FileError> store(std::string_view key, std::optional<Json> value);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    // The stored and registered objects, behind a pointer so that the many
    // files that read a setting need not see the JSON library.
    struct Documents;
    std::unique_ptr<Documents> documents_;
    std::optional<std::filesystem::path> setAside_;
    std::optional<FileError> blocked_; // the file on disk must not be overwritten
};

} // namespace tw
