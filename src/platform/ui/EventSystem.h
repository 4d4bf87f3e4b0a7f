#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class Input;
class UISystem;

// One pointer report from the input layer, in screen pixels (origin bottom-left, y up).
struct UIPointerInput {
    enum class Phase { Down, Move, Up, Cancel };
    int pointerId = PointerEventData::kMouse;
    vec2 position{0.0f};
    Phase phase = Phase::Move;
};

// Routes pointer and touch reports to the UI: hover (enter, exit), down, up, click, drags. Each
// finger is its own pointer, so two pedals can be held at once. The UI system drains the queue at
// the start of every frame, before any component updates.
class EventSystem : public Component {
public:
    static constexpr int kAnyPointer = -100;

    static EventSystem* current();

    // Pixels a pressed pointer must move before a drag begins (a shaky tap stays a tap).
    float dragThreshold = 10.0f;

    void queue(UIPointerInput input) { queue_.push_back(input); }
    // Queues this frame's touches and mouse button 0 from the engine input.
    void feed(const Input& input);
    void process(const UISystem& ui);

    // The pointer is over a UI element that catches pointers.
    bool isPointerOverUI(int pointerId = kAnyPointer) const;
    const PointerEventData* pointer(int pointerId) const;
    const std::vector<PointerEventData>& pointers() const { return pointers_; }

    void onEnable() override;
    void onDisable() override;

private:
    PointerEventData& pointerFor(int id, vec2 position);
    void updateHover(PointerEventData& p, GameObject* hit);
    void pressed(PointerEventData& p, GameObject* hit);
    void moved(PointerEventData& p);
    void released(PointerEventData& p, GameObject* hit, bool allowClick);

    std::vector<UIPointerInput> queue_;
    std::vector<UIPointerInput> processing_;
    std::vector<PointerEventData> pointers_;
    vec2 lastMouse_{-1.0f};
};

}  // namespace engine
