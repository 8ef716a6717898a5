#pragma once
// Lists that work repeated every frame (building and destroying objects) borrows and gives
// back with their capacity, so a steady frame allocates none. Each borrower gets a list of its
// own, so work that re-enters itself (a callback that builds or destroys) stays safe.
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ScratchLists {
public:
    class Lease {
    public:
        Lease(ScratchLists& owner, std::vector<T> list) : owner_(&owner), list_(std::move(list)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            list_.clear();
            owner_->spare_.push_back(std::move(list_));
        }
        std::vector<T>& operator*() { return list_; }
        std::vector<T>* operator->() { return &list_; }

    private:
        ScratchLists* owner_;
        std::vector<T> list_;
    };

    // An empty list, with the capacity of one given back earlier.
    Lease Take() {
        if (spare_.empty()) return Lease(*this, {});
        std::vector<T> list = std::move(spare_.back());
        spare_.pop_back();
        return Lease(*this, std::move(list));
    }

private:
    std::vector<std::vector<T>> spare_;
};

}  // namespace engine
