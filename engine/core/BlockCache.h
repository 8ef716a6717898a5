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

namespace engine::detail {

void* CachedAllocate(std::size_t size);
// `size` must be the size given to CachedAllocate for this block.
void CachedFree(void* block, std::size_t size) noexcept;
// How many blocks this thread holds for reuse (tests check that freed blocks are kept).
std::size_t CachedBlocks();

}  // namespace engine::detail
