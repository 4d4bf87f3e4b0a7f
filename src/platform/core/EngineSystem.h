#pragma once

namespace engine {

// A backend or service the loop drives (input, physics, audio, renderer). Hooks run in this order
// within a frame: frameStart, then per fixed step physicsStep (after the components' fixedUpdate),
// then render after lateUpdate, then frameEnd.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void frameStart() {}
    virtual void physicsStep(float /*dt*/) {}
    virtual void render() {}
    virtual void frameEnd() {}
};

}  // namespace engine
