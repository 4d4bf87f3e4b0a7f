/*
 * Publishes a PlayPressedEvent with the currently held bundle on each press.
 */
#include "gameplay/PlayControl.h"

#include "shared/GarageEvents.h"
#include "platform/core/Engine.h"

void PlayControl::OnPressed() { engine::Engine::current().notifications().publish(PlayPressedEvent{bundle}); }
