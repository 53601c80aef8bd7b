#pragma once

#include <optional>
#include <string_view>

namespace tw {

enum class PhotoAuthorizationStatus { notDetermined, restricted, denied, authorized, limited };

// Adding only, or reading the library as well; each has its own answer.
enum class PhotoAccessLevel { addOnly, readWrite };

std::string_view photoAuthorizationStatusName(PhotoAuthorizationStatus status);
std::optional<PhotoAuthorizationStatus> photoAuthorizationStatusNamed(std::string_view name);

// Authorised or limited: the two answers that let the program add to the library.
constexpr bool allowsAdding(PhotoAuthorizationStatus status) {
    return status == PhotoAuthorizationStatus::authorized || status == PhotoAuthorizationStatus::limited;
}

} // namespace tw
