#pragma once

#include "platform/core/Component.h"

// The HUD minimap. For now it knows its pause button and switches between the small GPS map and the
// large pause map, pausing the game while the large map is up; drawing the map comes with the map.
class VXMinimap : public engine::Component {
public:
    engine::Ref<engine::GameObject> PauseBtn;
    engine::Ref<engine::GameObject> MenuPause;
    engine::Ref<engine::GameObject> MenuBottomLeft;
    bool largeMap = false;

    // false: the large map over the pause panel, game paused; true: back to the small map, resumed.
    void openGPSonPause(bool open);
};
