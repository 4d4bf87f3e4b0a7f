#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A small value id for something kept in a HandlePool: its slot and the generation the slot had
// when the handle was issued. A stale handle (its slot freed, perhaps reused) reads as absent,
// never as somebody else's value. The zero handle names nothing: slot 0 is never issued.
template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    friend bool operator==(Handle, Handle) = default;
};

// Slots of T with free-list reuse. A freed slot's value is reset at once (what it owns is released
// then, not at reuse) and its generation moves on, skipping 0.
template <class T, class Tag>
class HandlePool {
public:
    using HandleType = Handle<Tag>;

    HandlePool() : slots_(1) {}

    HandleType add(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        slot.alive = true;
        ++live_;
        return {index, slot.generation};
    }

    // False for a handle that names nothing.
    bool remove(HandleType h) {
        if (!get(h)) return false;
        Slot& slot = slots_[h.index];
        slot.alive = false;
        slot.value = T{};
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(h.index);
        --live_;
        return true;
    }

    T* get(HandleType h) {
        if (h.index == 0 || h.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[h.index];
        return slot.alive && slot.generation == h.generation ? &slot.value : nullptr;
    }
    const T* get(HandleType h) const { return const_cast<HandlePool*>(this)->get(h); }
    bool contains(HandleType h) const { return get(h) != nullptr; }

    std::size_t size() const { return live_; }

    // Walking by slot (1 ... capacity() - 1), and the slot behind an index stored elsewhere
    // (a physics object's user index).
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }
    T* atIndex(std::uint32_t index) {
        return index < slots_.size() && slots_[index].alive ? &slots_[index].value : nullptr;
    }
    const T* atIndex(std::uint32_t index) const { return const_cast<HandlePool*>(this)->atIndex(index); }
    HandleType handleAt(std::uint32_t index) const {
        return index < slots_.size() && slots_[index].alive ? HandleType{index, slots_[index].generation} : HandleType{};
    }

    // Visits live entries as (handle, value&).
    template <class F>
    void forEach(F&& f) {
        for (std::uint32_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].alive) f(HandleType{i, slots_[i].generation}, slots_[i].value);
    }
    template <class F>
    void forEach(F&& f) const {
        for (std::uint32_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].alive) f(HandleType{i, slots_[i].generation}, slots_[i].value);
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine
