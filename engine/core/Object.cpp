/*
 * Gives each engine object its storage and its slot in the table that references check.
 * Construction takes a slot and destruction bumps that slot's generation before freeing it for
 * reuse, which is what turns old references empty. Reaching through such a reference ends in the
 * throw at the bottom, with a readable type name.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/BlockCache.h"

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void* Object::operator new(std::size_t size) { return detail::CachedAllocate(size); }
// The virtual destructor makes `size` that of the complete object, matching what operator new
// received.
void Object::operator delete(void* block, std::size_t size) noexcept { detail::CachedFree(block, size); }
// Over-aligned kinds are rare: they take the heap's aligned blocks.
void* Object::operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void Object::operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);
}

Object::Object() : slot_(detail::ObjectTable::Add(this)) {}
// Runs after the derived destructors, so references still read as alive while those run.
Object::~Object() { detail::ObjectTable::Remove(slot_); }

namespace detail {

std::uint32_t ObjectTable::Add(Object* object) {
    if (!free_.empty()) {
        std::uint32_t slot = free_.back();
        free_.pop_back();
        // The generation is left alone because Remove has already raised it.
        slots_[slot].object = object;
        return slot;
    }
    slots_.push_back(ObjectSlot{object, 1});
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

void ObjectTable::Remove(std::uint32_t slot) {
    slots_[slot].object = nullptr;
    // A reference holding slot 5, generation 1 stops matching once this makes it 2, even after a
    // new object moves into slot 5.
    ++slots_[slot].generation;
    free_.push_back(slot);
}

void ThrowMissing(const char* label, const std::type_info& type) {
    std::string what = "MissingReferenceError: ";
    if (label) {
        what += "the reference '" + std::string(label) + "' (" + DemangledName(type) +
                ") is not set or its object was destroyed";
    } else {
        what += "a reference of type " + DemangledName(type) + " is not set or its object was destroyed";
    }
    throw MissingReferenceError(what);
}

}  // namespace detail
}  // namespace engine
