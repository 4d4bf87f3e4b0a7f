#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Handle.h"

class SkyWeather;

// On a road mesh: every half second the wetness its material should have is worked out from the
// rain kind and handed to the material's "_WetDry". The material is shared, so every road with it
// darkens and shines together.
class ControlShadersDryWet : public engine::Component {
public:
    static constexpr const char* kWetShader = "VexanGames/Floor Dry Wet";

    engine::MaterialHandle roadMaterial;
    bool doUpdate = false;
    float dryValueTarget = 0.0f;
    float dryValue = 0.0f;
    float timeToExecute = 0.0f;
    engine::Ref<SkyWeather> weatherManager;

    static float wetnessFor(int rainKind);
    void DryWetSnow();
    void DoChange();

    void start() override;
    void update() override;
};
