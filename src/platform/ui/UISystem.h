#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UILayout.h"

namespace engine {

class Engine;
class GameObject;
class Input;
class TextLayoutEngine;

// Drives the UI from the frame loop: at frame start it routes the queued pointer input through the
// event system (before any component updates); after lateUpdate it advances fades, lays out every
// canvas and rebuilds the draw list that the renderer draws.
class UISystem final : public EngineSystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem* current();

    void setScreenSize(vec2 pixels) { screen_ = pixels; }
    vec2 screenSize() const { return screen_; }
    // Monospace boxes until a font engine is set.
    void setTextEngine(std::unique_ptr<TextLayoutEngine> engine);
    TextLayoutEngine& textEngine() { return *text_; }
    // When set, the event system is fed from this input every frame.
    void setInput(const Input* input) { input_ = input; }

    void frameStart() override;
    void render() override;
    // Lays out and rebuilds the draw list now, without advancing time (objects built this frame).
    void layoutNow() { build(0.0f, 0.0f); }

    // Off when nothing draws the UI (a headless game): the frame pass still runs fades, lays out
    // the screen canvases and collects pointer targets, but builds no quads and leaves the draw
    // list empty; world-space canvases are laid out only while they are drawn.
    void setBuildsDrawList(bool on) { buildsDrawList_ = on; }
    bool buildsDrawList() const { return buildsDrawList_; }
    const UIDrawList& drawList() const { return list_; }
    // The topmost element under the pixel that catches pointers, or null.
    GameObject* raycast(vec2 pixel) const;

private:
    // One screen canvas's share of what the pointer targets were gathered from.
    struct HitsStamp {
        const Canvas* canvas;
        std::uint64_t lists, clips;
        bool operator==(const HitsStamp&) const = default;
    };

    void build(float deltaTime, float unscaledDeltaTime);
    // Without quads a frame's draw pass only ticks fades and gathers pointer targets: with no
    // fade running and nothing the targets depend on changed, the ones kept are those it would
    // gather.
    bool hitsStillHold();

    Engine& engine_;
    UISystem* previous_ = nullptr;
    vec2 screen_{1280.0f, 720.0f};
    std::unique_ptr<TextLayoutEngine> text_;
    const Input* input_ = nullptr;
    UIDrawList list_;
    std::vector<UIHitTarget> hits_;
    std::vector<HitsStamp> hitsFrom_, stamps_;
    std::uint64_t hitsRaycastVersion_ = 0;
    bool hitsKept_ = false;
    std::vector<class Canvas*> order_;
    bool buildsDrawList_ = true;
};

}  // namespace engine
