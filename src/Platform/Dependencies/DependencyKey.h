#pragma once

// A dependency is named by a key type: the value type it provides, a name for
// messages, and its live value; optionally a test value and a preview value.
//
//   struct PresetsRepositoryKey {
//       using Value = std::shared_ptr<PresetsRepository>;
//       static constexpr std::string_view name = "presetsRepository";
//       static Value liveValue();
//       static Value testValue();      // leave it out to make tests override it explicitly
//   };
//
// A key without a test value fails loudly when a test resolves it, naming the
// key, so no test silently reaches a live service.

#include <concepts>
#include <string_view>

namespace tw {

enum class DependencyContext { live, test, preview };

template <class K>
concept DependencyKey = requires {
    typename K::Value;
    { K::name } -> std::convertible_to<std::string_view>;
    { K::liveValue() } -> std::convertible_to<typename K::Value>;
};

template <class K>
concept HasTestValue = requires {
    { K::testValue() } -> std::convertible_to<typename K::Value>;
};

template <class K>
concept HasPreviewValue = requires {
    { K::previewValue() } -> std::convertible_to<typename K::Value>;
};

} // namespace tw
