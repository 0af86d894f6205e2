#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

// Memory for large images and buffers. Blocks of 2 MiB or more are mapped each by itself, in
// small pages, and the one freed last is kept for the next of its length; smaller blocks come
// from operator new. Throws std::bad_alloc when no memory is left.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes) noexcept;
// Faults in a block of this size (2 MiB or more) and keeps it for the next AllocateLarge of the
// same size, unless a block of that size is already kept: the first image then finds its pages
// in memory. Throws std::bad_alloc when no memory is left.
void PrepareLarge(std::size_t bytes);

// A standard allocator over AllocateLarge. Elements made without a value are left
// uninitialised, so that resizing a buffer that is written in full before it is read costs
// nothing.
template <typename T>
class LargePageAllocator {
public:
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocateLarge(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { FreeLarge(block, n * sizeof(T)); }

    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        std::construct_at(place, std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform
