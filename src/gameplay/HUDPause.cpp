/*
 * Each opening switches the map's pause view through the minimap and returns the reference frame
 * to local zero, 1416 by 782 units.
 */
#include "gameplay/HUDPause.h"

#include "navigation/VXMinimap.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

void HUDPause::onEnable() {
    if (VXMinimap* m = vxMinimap.get()) m->openGPSonPause(false);
    if (engine::GameObject* r = reference.get()) {
        r->transform().setLocalPosition(engine::vec3(0.0f));
        if (auto* rt = r->getComponent<engine::RectTransform>()) rt->setSizeDelta({1416.0f, 782.0f});
    }
}
