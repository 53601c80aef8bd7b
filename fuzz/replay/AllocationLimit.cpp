// One allocation larger than any input of the fuzz targets really needs is a
// finding: a few bytes of header must not reserve gigabytes. libFuzzer has
// -malloc_limit_mb for this; the replay driver and the AFL++ build set their
// own limit here, and AddressSanitizer (which owns malloc in its builds) is
// given the same through its options.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr std::size_t kLimitMiB = 512;
constexpr std::size_t kLimit = kLimitMiB << 20;

} // namespace

#if defined(__SANITIZE_ADDRESS__)

extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=512:allocator_may_return_null=0";
}

#else

// glibc lets a program replace malloc and its relatives; these check the size
// and hand the work to glibc's own allocator.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

namespace {
void checked(std::size_t size) {
    if (size <= kLimit) return;
    char text[160];
    const int n = std::snprintf(text, sizeof text, "allocation of %zu bytes is past the %zu MiB an input may need\n",
                                size, kLimitMiB);
    [[maybe_unused]] auto written = ::write(2, text, n > 0 ? static_cast<std::size_t>(n) : 0);
    std::abort();
}
} // namespace

void* malloc(std::size_t size) {
    checked(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > static_cast<std::size_t>(-1) / size) return nullptr;
    checked(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    checked(size);
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    checked(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    checked(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    checked(size);
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
}

#endif
