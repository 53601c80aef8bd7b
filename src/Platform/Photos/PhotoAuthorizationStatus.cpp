/*
 * Turns authorization statuses into fixed names and back by searching one table, so the two
 * directions agree.
 */
#include "Platform/Photos/PhotoAuthorizationStatus.h"

#include <array>
#include <utility>

namespace tw {

namespace {

// A status without a row here would be named "notDetermined" and could not be read back.
constexpr std::array<std::pair<PhotoAuthorizationStatus, std::string_view>, 5> names{{
    {PhotoAuthorizationStatus::notDetermined, "notDetermined"},
    {PhotoAuthorizationStatus::restricted, "restricted"},
    {PhotoAuthorizationStatus::denied, "denied"},
    {PhotoAuthorizationStatus::authorized, "authorized"},
    {PhotoAuthorizationStatus::limited, "limited"},
}};

} // namespace

std::string_view photoAuthorizationStatusName(PhotoAuthorizationStatus status) {
    for (const auto& [s, name] : names)
        if (s == status) return name;
    return "notDetermined";
}

// The match is exact, including case; an unknown name gives nullopt, which callers can tell from
// notDetermined.
std::optional<PhotoAuthorizationStatus> photoAuthorizationStatusNamed(std::string_view name) {
    for (const auto& [s, n] : names)
        if (n == name) return s;
    return std::nullopt;
}

} // namespace tw
