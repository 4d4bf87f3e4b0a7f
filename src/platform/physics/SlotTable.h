/*
 * Stores values in a growing array and hands out handles that stop matching once their value is
 * removed. Freed places are reused, and the generation tells a new value from the one that was
 * there before. Pointers from get() and atIndex() hold only until an add() that grows the array,
 * so keep handles instead.
 */
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsHandle.h"

namespace engine {

// Slots addressed by index+generation. A freed slot bumps its generation so old handles miss.
template <class T, class Handle>
class SlotTable {
public:
    template <class... Args>
    Handle add(Args&&... args) {
        std::uint32_t index;
        if (!free_.empty()) {
            // Last freed, first reused: after {0, 1} is removed, the next add returns {0, 2}, and
            // the old handle misses.
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value = T(std::forward<Args>(args)...);
        s.alive = true;
        return Handle{index, s.generation};
    }
    // The handle must be live, because the slot is changed without any test beyond the assert.
    void remove(Handle h) {
        assert(get(h));
        Slot& s = slots_[h.index];
        s.alive = false;
        // Assigning an empty value releases what the old one held now, not at the slot's reuse.
        s.value = T();
        ++s.generation;
        free_.push_back(h.index);
    }
    T* get(Handle h) {
        if (h.index >= slots_.size()) return nullptr;
        Slot& s = slots_[h.index];
        return s.alive && s.generation == h.generation ? &s.value : nullptr;
    }
    const T* get(Handle h) const { return const_cast<SlotTable*>(this)->get(h); }
    // Slot access by raw index, for walking the table and for Bullet user indices.
    T* atIndex(std::uint32_t index) {
        return index < slots_.size() && slots_[index].alive ? &slots_[index].value : nullptr;
    }
    const T* atIndex(std::uint32_t index) const { return const_cast<SlotTable*>(this)->atIndex(index); }
    // Needs an index below capacity(), which counts freed slots too.
    Handle handleAt(std::uint32_t index) const { return Handle{index, slots_[index].generation}; }
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
