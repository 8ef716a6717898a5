#pragma once
// Every engine object (game objects and components) has a slot in one table; a Ref<T>
// remembers the slot and its generation, so a reference to a destroyed object reads as
// empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// Thrown when code reaches through an empty or stale reference. The engine catches it
// around every entry point, routine step, tween callback and listener, logs it and goes on.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string DemangledName(const std::type_info& type);

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint32_t slot() const { return slot_; }
    virtual const std::string& name() const = 0;

    // Storage comes from the block cache (BlockCache.h): what spawns takes the blocks of what
    // died, and is built afresh in them.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept;

private:
    std::uint32_t slot_;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// The table lives for the whole program; slots are reused with a new generation.
class ObjectTable {
public:
    static std::uint32_t Add(Object* object);
    static void Remove(std::uint32_t slot);
    static std::uint32_t Generation(std::uint32_t slot) { return slots_[slot].generation; }
    static Object* At(std::uint32_t slot, std::uint32_t generation) {
        const ObjectSlot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    static inline std::vector<ObjectSlot> slots_{ObjectSlot{}};  // slot 0 is never used
    static inline std::vector<std::uint32_t> free_;
};
[[noreturn]] void ThrowMissing(const char* label, const std::type_info& type);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // A label (usually the field's name) makes the error message name what is missing.
    explicit Ref(const char* label) : label_(label) {}
    Ref(T* target) { Assign(target); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) { Assign(other.Get()); }
    Ref(const Ref& other)
        : slot_(other.slot_), generation_(other.generation_), ptr_(other.ptr_), label_(other.label_) {}
    // Assigning keeps this reference's label when the source has none.
    Ref& operator=(const Ref& other) {
        slot_ = other.slot_;
        generation_ = other.generation_;
        ptr_ = other.ptr_;
        if (other.label_) label_ = other.label_;
        return *this;
    }
    Ref& operator=(T* target) {
        Assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        slot_ = 0;
        generation_ = 0;
        ptr_ = nullptr;
        return *this;
    }

    bool IsAlive() const { return ptr_ != nullptr && detail::ObjectTable::Generation(slot_) == generation_; }
    explicit operator bool() const { return IsAlive(); }
    // The target, or null when it is gone.
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    T& Checked() const {
        if (!IsAlive()) detail::ThrowMissing(label_, typeid(T));
        return *ptr_;
    }
    const char* label() const { return label_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Assign(T* target) {
        ptr_ = target;
        if (!target) {
            slot_ = 0;
            generation_ = 0;
            return;
        }
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (!object) {
            ptr_ = nullptr;
            slot_ = 0;
            generation_ = 0;
            return;
        }
        slot_ = object->slot();
        generation_ = detail::ObjectTable::Generation(slot_);
    }

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    T* ptr_ = nullptr;
    const char* label_ = nullptr;
};

}  // namespace engine
