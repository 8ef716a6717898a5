#pragma once
// Freed memory blocks kept by size for the next allocation of that size: objects, components
// and routine frames come and go with every spawn and kill, and a steady battle frame then
// takes its blocks from here instead of the heap. Memory only: whatever is built in a block
// is built afresh (its constructor runs, its object gets a new slot and generation), so a
// reference to what lived there before still reads as empty.
//
// Each thread keeps its own blocks. Under the address sanitizer nothing is kept, so that it
// still sees every use of freed memory.
#include <cstddef>
#include <vector>

namespace engine::detail {

// False under the address sanitizer, which must see every use of freed memory.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kKeepsBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kKeepsBlocks = false;
#else
inline constexpr bool kKeepsBlocks = true;
#endif
#else
inline constexpr bool kKeepsBlocks = true;
#endif

void* CachedAllocate(std::size_t size);
// `size` must be the size given to CachedAllocate for this block.
void CachedFree(void* block, std::size_t size) noexcept;
// How many blocks this thread holds for reuse (tests check that freed blocks are kept).
std::size_t CachedBlocks();

}  // namespace engine::detail

namespace engine {

// For the lists a component fills each life (a collider's fixtures, a particle system's
// particles): `std::vector<T, CachedAllocator<T>>` takes and gives back cached blocks.
template <class T>
struct CachedAllocator {
    using value_type = T;
    CachedAllocator() = default;
    template <class U>
    CachedAllocator(const CachedAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(detail::CachedAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { detail::CachedFree(p, n * sizeof(T)); }
    friend bool operator==(const CachedAllocator&, const CachedAllocator&) { return true; }
};
template <class T>
using CachedVector = std::vector<T, CachedAllocator<T>>;

}  // namespace engine
