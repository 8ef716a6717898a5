#pragma once
// A case's set-up, kept for its repetitions and dropped as soon as another case keeps its own
// or builds a runtime of its own. The game runs one runtime at a time: a scene left alive in an
// earlier case's runtime (its registry, its statics) would be taken for the new case's, and the
// new case would measure an empty screen.
#include <memory>
#include <typeinfo>

namespace bench {

struct KeptSlot {
    std::shared_ptr<void> value;
    const std::type_info* type = nullptr;
};

inline KeptSlot& Slot() {
    static KeptSlot slot;
    return slot;
}

// Drops whatever an earlier case kept.
inline void DropKept() {
    Slot().value.reset();
    Slot().type = nullptr;
}

// As a case's first member: the case's runtime is made after whatever was kept is dropped.
struct FreshCase {
    FreshCase() { DropKept(); }
};

// The kept T, made on first use after any other case's set-up is dropped.
template <class T>
T& Kept() {
    KeptSlot& slot = Slot();
    if (slot.type != &typeid(T) || !slot.value) {
        DropKept();
        slot.value = std::make_shared<T>();
        slot.type = &typeid(T);
    }
    return *static_cast<T*>(slot.value.get());
}

}  // namespace bench
