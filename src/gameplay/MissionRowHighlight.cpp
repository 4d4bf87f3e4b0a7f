/*
 * Every update gives the row image the picked colour while its panel is active, otherwise the
 * plain one.
 */
#include "gameplay/MissionRowHighlight.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIImage.h"

using namespace engine;

void MissionRowHighlight::update() {
    UIImage* image = row.get();
    if (!image) return;
    const GameObject* panel = description.get();
    image->setColour(panel && panel->activeSelf() ? picked : plain);
}
