#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

// A small value id for something owned by a pool. A stale handle (its slot was freed and reused)
// is detected by the generation and reads as absent, never as somebody else's object.
template <typename Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Handle, Handle) = default;
};

// Slots of T with free-list reuse; get() returns nullptr for a stale or empty handle.
template <typename T, typename Tag>
class HandlePool {
public:
    using HandleType = Handle<Tag>;

    HandleType add(T value) {
        std::uint32_t index;
        if (!freeList_.empty()) {
            index = freeList_.back();
            freeList_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        slot.alive = true;
        ++live_;
        return {index, slot.generation};
    }

    bool remove(HandleType h) {
        if (!get(h)) return false;
        Slot& slot = slots_[h.index];
        slot.alive = false;
        slot.value = T{};
        // Skip 0 on wrap-around so a default handle never matches.
        if (++slot.generation == 0) slot.generation = 1;
        freeList_.push_back(h.index);
        --live_;
        return true;
    }

    T* get(HandleType h) {
        if (h.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[h.index];
        return (slot.alive && slot.generation == h.generation) ? &slot.value : nullptr;
    }
    const T* get(HandleType h) const { return const_cast<HandlePool*>(this)->get(h); }

    std::size_t size() const { return live_; }

    // Visits live entries as (handle, value&).
    template <typename F>
    void forEach(F&& f) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].alive) f(HandleType{i, slots_[i].generation}, slots_[i].value);
    }
    template <typename F>
    void forEach(F&& f) const {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].alive) f(HandleType{i, slots_[i].generation}, slots_[i].value);
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeList_;
    std::size_t live_ = 0;
};

struct MeshTag;
struct MaterialTag;
struct TextureTag;
struct InstanceTag;
struct CameraTag;
struct LineTag;
struct EmitterTag;
struct PointLightTag;
struct WorldQuadTag;

using MeshHandle = Handle<MeshTag>;
using MaterialHandle = Handle<MaterialTag>;
using TextureHandle = Handle<TextureTag>;
using InstanceHandle = Handle<InstanceTag>;
using CameraHandle = Handle<CameraTag>;
using LineHandle = Handle<LineTag>;
using EmitterHandle = Handle<EmitterTag>;
using PointLightHandle = Handle<PointLightTag>;
using WorldQuadHandle = Handle<WorldQuadTag>;

}  // namespace engine
