#include "navigation/VXMinimap.h"

#include "platform/core/GameObject.h"
#include "toolkit/VXTools.h"

void VXMinimap::openGPSonPause(bool open) {
    largeMap = !open;
    if (engine::GameObject* small = MenuBottomLeft.get()) small->setActive(open);
    VXTools::PauseGame(!open);
}
