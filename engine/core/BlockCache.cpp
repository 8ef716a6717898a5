#include "engine/core/BlockCache.h"

#include <new>
#include <vector>

namespace engine::detail {

namespace {

// Blocks are kept in classes of kStep bytes up to kClasses * kStep; larger ones go to the heap.
constexpr std::size_t kStep = 32;
constexpr std::size_t kClasses = 128;

// Set once this thread's cache is gone: what a static runtime frees after it goes to the heap.
thread_local bool t_cacheGone = false;

struct Cache {
    std::vector<void*> free[kClasses];
    ~Cache() {
        t_cacheGone = true;
        for (auto& list : free) {
            for (void* block : list) ::operator delete(block);
        }
    }
};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

// The free list of a class; null when that class is not kept.
std::vector<void*>* FreeList(std::size_t sizeClass) {
    if (!kKeepsBlocks || sizeClass >= kClasses || t_cacheGone) return nullptr;
    thread_local Cache cache;
    return &cache.free[sizeClass];
}

}  // namespace

// Every block of a class is allocated at the class's full size, so any of them fits.
void* CachedAllocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    std::vector<void*>* list = FreeList(c);
    if (!list || list->empty()) return ::operator new(c* kStep);
    void* block = list->back();
    list->pop_back();
    return block;
}

void CachedFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (std::vector<void*>* list = FreeList(ClassOf(size))) {
        try {
            list->push_back(block);
            return;
        } catch (...) {}
    }
    ::operator delete(block);
}

std::size_t CachedBlocks() {
    std::size_t n = 0;
    for (std::size_t c = 0; c < kClasses; ++c) {
        if (const std::vector<void*>* list = FreeList(c)) n += list->size();
    }
    return n;
}

}  // namespace engine::detail
