/*
 * Builds an empty, fully transparent label near the top of the HUD and gives it to the
 * VXHudWelcome on its holder.
 */
#include "content/ui/CityWelcomeBuilder.h"

#include "navigation/VXCityWelcome.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shared/UIBuild.h"

using namespace engine;

namespace content::ui {

void buildCityWelcome(GameObject& hud) {
    GameObject* holder = &shared::uibuild::rect(&hud, "VXHudWelcome", {0.5f, 1.0f}, {0, -150}, {900, 70})->gameObject();
    Text* label = shared::uibuild::label(holder, "WelcomeLabel", "", 44, {0.5f, 0.5f}, {0, 0}, {900, 70});
    label->setColour({1.0f, 0.92f, 0.55f, 0.0f});
    // The label is 900 wide and would otherwise be a target for clicks even while it is invisible.
    label->setRaycastTarget(false);
    label->gameObject().addComponent<VXWelcomeLabel>();
    holder->addComponent<VXHudWelcome>()->texto = Ref<Text>(label);
}

}  // namespace content::ui
