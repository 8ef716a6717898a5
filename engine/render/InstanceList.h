#pragma once
// Live instances of one component type in creation order, for the few types the renderer
// must find every frame (cameras, rigs, renderers) without a scene walk. Instances add
// themselves when made and remove themselves when freed; removal leaves a hole that a later
// compaction closes, so the order stays the creation order.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class InstanceList {
public:
    void Add(T* item) { items_.push_back(item); }
    void Remove(T* item) {
        // Short-lived things (bullets, effects) are the ones freed most: look from the back.
        auto it = std::find(items_.rbegin(), items_.rend(), item);
        if (it == items_.rend()) return;
        *it = nullptr;
        if (++holes_ > 32 && holes_ * 2 > items_.size()) Compact();
    }
    // May hold nulls: skip them.
    const std::vector<T*>& items() const { return items_; }
    std::size_t size() const { return items_.size() - holes_; }

private:
    void Compact() {
        items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
        holes_ = 0;
    }
    std::vector<T*> items_;
    std::size_t holes_ = 0;
};

}  // namespace engine
