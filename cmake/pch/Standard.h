// The standard headers most of the project's files include, parsed once per
// build instead of once per file (cmake/TintwellTargets.cmake,
// tw_precompiled_headers). Every file still includes what it uses: builds
// without these headers (the sanitizer builds) fail on a missing include.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <expected>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>
