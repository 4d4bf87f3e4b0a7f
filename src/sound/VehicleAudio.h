#pragma once

#include "platform/core/Component.h"

class VXSoundManager;
class VehicleStandardInput;
namespace engine {
class VehicleController;
}

// The truck's vehicle audio: switched on (enabled) when a mission starts. At its first physics
// steps it finds the input reader, makes the sound manager from "TruckSounds" as a child at the
// truck's origin with this truck's own engine clips, and from then on feeds it every step with the
// physics throttle and brake and the reader's reverse input.
class VehicleAudio : public engine::Component {
public:
    bool engineRunning() const { return isActiveAndEnabled(); }
    VXSoundManager* soundManager() const;

    void fixedUpdate() override;

private:
    engine::Ref<VehicleStandardInput> reader_;
    engine::Ref<VXSoundManager> manager_;
    engine::Ref<engine::VehicleController> vehicle_;
};
