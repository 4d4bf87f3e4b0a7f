#include "gameplay/PlayControl.h"

#include "gameplay/GarageEvents.h"
#include "platform/core/Engine.h"

void PlayControl::OnPressed() { engine::Engine::current().notifications().publish(PlayPressedEvent{bundle}); }
