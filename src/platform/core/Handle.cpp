#include "platform/core/Handle.h"

#include <cassert>
#include <vector>

namespace engine::handles {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{1};  // slot 0 is never issued
    std::vector<std::uint32_t> freeList;
    std::uint32_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

HandleId acquire(Object* object) {
    Table& t = table();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void release(HandleId id) {
    Table& t = table();
    assert(id.index > 0 && id.index < t.slots.size());
    Slot& slot = t.slots[id.index];
    assert(slot.generation == id.generation);
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(id.index);
    --t.live;
}

Object* resolve(HandleId id) {
    const Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::uint32_t liveCount() { return table().live; }

}  // namespace engine::handles
