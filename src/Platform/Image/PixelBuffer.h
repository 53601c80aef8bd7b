#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw {

// std::allocator, except that an element made without a value is left as the
// memory holds it: a vector sized without a value is not zero-filled.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() noexcept = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using PixelFloats = std::vector<float, UnfilledAllocator<float>>;

// Float RGBA pixels, row-major, tightly packed (4 floats per pixel), non-premultiplied,
// in extended linear sRGB unless a caller says otherwise.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    PixelFloats rgba;

    PixelBuffer() = default;
    // Transparent black.
    PixelBuffer(int w, int h) : width(w), height(h), rgba(floatCount(w, h), 0.0f) {}

    // Pixels left as the memory holds them, for a render that writes every one:
    // zero-filling a 4K frame's intermediates first cost a still export's first
    // frame a third of a second on one thread, and the kernels' own writes then
    // take the pages in parallel.
    static PixelBuffer unfilled(int w, int h) {
        PixelBuffer buffer;
        buffer.width = w;
        buffer.height = h;
        buffer.rgba.resize(floatCount(w, h));
        return buffer;
    }

    float* pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
    const float* pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; }
    std::size_t pixelCount() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

private:
    static std::size_t floatCount(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }
};

} // namespace tw
